/*
 * Runs the winners dialog. Each time it is enabled it asks the SDK for the list and refreshes the
 * login button; a successful reply starts a routine that rebuilds the rows over several frames.
 * For a logged-in player a second routine fetches the profile picture, from the disk cache if it
 * belongs to that user and otherwise over the network, and both ways end in SetHead. Starting
 * either routine first stops its predecessor, so the handles must be kept current.
 */
#include "reward_card/sdk/RankingListUI.h"

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/files/Files.h"
#include "platform/net/HttpFetch.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PngCodec.h"
#include "platform/render/TextureRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/RankingListItem.h"
#include "reward_card/sdk/RewardGiftSDK.h"

namespace Plonq {
namespace {

using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::LogSdk;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

// Searches depth first, the object's own component before its children, and passes a null
// transform through as null, so callers need not check whether a slot or label was found.
platform::Text* FirstText(platform::Transform* t) {
  if (!t) return nullptr;
  if (auto* own = t->gameObject().GetComponent<platform::Text>()) return own;
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* text = FirstText(t->GetChild(i))) return text;
  return nullptr;
}

std::string PercentEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, so a space becomes "%20" and each byte of a multi-byte character gets its own
  // escape. The unsigned type matters: a negative char would index outside `hex`.
  for (unsigned char c : s) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::filesystem::path RankingListUI::FullFBHeadPath() {
  return std::filesystem::path(platform::Application::temporaryCachePath()) / localPicName;
}

std::filesystem::path RankingListUI::FBHeadOwnerPath() {
  return std::filesystem::path(platform::Application::temporaryCachePath()) / "fbhead.user";
}

std::string RankingListUI::PictureUrl(const std::string& userid) const {
  std::string url = picture;
  const std::string mark = "[userid]";
  const std::string id = PercentEncode(userid);
  // The search resumes after the inserted id, so every mark is replaced and inserted text is not
  // scanned again.
  for (auto at = url.find(mark); at != std::string::npos; at = url.find(mark, at + id.size()))
    url.replace(at, mark.size(), id);
  return url;
}

void RankingListUI::Start() {
  if (btn_close) {
    // Clears the button first, so running this again does not stack handlers; listeners added
    // elsewhere before this point are lost too.
    btn_close->onClick.RemoveAllListeners();
    // The dialog is hidden, not destroyed, so opening it again goes through OnEnable.
    btn_close->onClick.AddListener([this] { gameObject().SetActive(false); });
  }
  if (btn_login) {
    btn_login->onClick.RemoveAllListeners();
    btn_login->onClick.AddListener([] {
      // Once logged in, the button only shows the balance and a tap does nothing.
      if (DataManager::FBIsLogin()) return;
      RewardGiftSDK* sdk = RewardGiftSDK::Ins();
      if (sdk && sdk->FBLoginEvent) sdk->FBLoginEvent();
    });
  }
}

void RankingListUI::OnEnable() {
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  // The reply may come after this object is gone, so the callback holds a reference it can test
  // instead of a bare `this`.
  platform::Ref<RankingListUI> self(this);
  if (sdk) {
    sdk->SyncGetRankingListData([self](int result) {
      RankingListUI* ui = self.get();
      if (!ui) return;
      if (result != 0) {
        LogSdk::Log("winners list: the request failed");
        return;
      }
      RewardGiftSDK* s = RewardGiftSDK::Current();
      // The dialog may have been closed while the request ran; the rows are then not built, and
      // the next OnEnable asks again.
      if (!s || !s->GetRankingListData() || !ui->gameObject().activeInHierarchy()) return;
      // Closing and reopening quickly can leave an earlier fill running, and two fills at once
      // would both add rows.
      ui->StopRoutine(ui->init_);
      ui->init_ = ui->StartRoutine(ui->Init(*s->GetRankingListData()));
    });
  }
  if (scroll) scroll->setVerticalNormalizedPosition(1);
  RefreshFBLoginState();
}

void RankingListUI::OnDestroy() {
  // Releases the registration made by SetHead; -1 means there is none.
  if (textureId_ >= 0) platform::TextureRegistry::Unregister(textureId_);
  textureId_ = -1;
}

// The list is taken by value because the routine outlives the call and still reads it many frames
// later.
platform::Routine RankingListUI::Init(Quenbrook::Sdk::Gift::RankingListData rld) {
  if (platform::GameObject* parentGo = pre_item_parent.get()) {
    platform::Transform* parent = &parentGo->transform();
    std::vector<platform::GameObject*> old;
    // The children are collected before any is destroyed, so the index walk does not depend on
    // when a destroyed child leaves its parent.
    for (int i = 0; i < parent->childCount(); ++i) old.push_back(&parent->GetChild(i)->gameObject());
    for (auto* go : old) gameObject().scene().Destroy(go);
  }
  if (rld.winning.empty()) co_return;
  // The first three winners go to fixed slots, children of `topThree` named "1" to "3"; with two
  // winners only "1" and "2" are written. A nine-character name such as "Alexander" becomes
  // "Alexand...".
  const std::size_t top = std::min<std::size_t>(rld.winning.size(), 3);
  for (std::size_t j = 0; j < top; ++j) {
    platform::Transform* slot = topThree ? topThree->transform().Find(std::to_string(j + 1)) : nullptr;
    if (platform::Text* text = FirstText(slot))
      text->setText(RankingListItem::Cut(rld.winning[j].name, kTopNameLimit, kTopNameLimit - 1));
  }
  co_await platform::NextFrame{};
  // Starts at 3 because the earlier winners already have their slots. Each pass creates one row
  // and then waits a frame, so a long list does not build up in a single frame.
  for (std::size_t i = 3; i < rld.winning.size(); ++i) {
    platform::GameObject* row =
        gameObject().scene().Instantiate(pre_item, pre_item_parent ? &pre_item_parent->transform() : nullptr);
    if (auto* item = row ? row->GetComponent<RankingListItem>() : nullptr) item->Init(rld.winning[i]);
    co_await platform::NextFrame{};
  }
}

void RankingListUI::RefreshFBLoginState() {
  // Nothing is lost by leaving early while hidden, as OnEnable calls this again.
  if (!gameObject().activeInHierarchy()) return;
  platform::Text* text = btn_login ? FirstText(&btn_login->transform()) : nullptr;
  if (DataManager::FBIsLogin()) {
    if (text) {
      text->setColor(me_price_text_color);
      text->setText("$ " + RewardGiftSDK::FormatMoney(DataManager::GoldCoin()));
    }
    FBLoginSurcces(DataManager::FBUserId());
  } else if (text) {
    text->setColor(me_login_text_color);
    text->setText("FB Login");
  }
}

void RankingListUI::FBLoginSurcces(const std::string& userid) {
  if (auto* prefs = platform::Context::Get<platform::PrefsStore>())
    prefs->SetString(DataManager::kWinnersFbUserId, userid);
  const std::string url = PictureUrl(userid);
  // Stops a load still running for an earlier call, which could otherwise finish late and put
  // another user's picture on `head`.
  StopRoutine(picture_);
  // A cached picture is only ever shown to the user it was fetched for.
  const auto owner = platform::Files::Exists(FBHeadOwnerPath()) ? platform::Files::ReadFile(FBHeadOwnerPath())
                                                                : std::nullopt;
  // The cache counts only when the picture exists and the owner file holds exactly this id; a
  // missing or different owner leads to a download.
  if (platform::Files::Exists(FullFBHeadPath()) && owner && *owner == userid) {
    picture_ = StartRoutine(LoadLocalImage(url));
  } else {
    picture_ = StartRoutine(DownLoadImage(url, userid));
  }
}

// Both strings are taken by value, since they are needed after the first suspension, when the
// caller's strings may be gone.
platform::Routine RankingListUI::DownLoadImage(std::string url, std::string userid) {
  if (picture.empty() || url.empty()) {
    LogSdk::Log("winners list: no picture address");
    co_return;
  }
  platform::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = pictureTimeoutSeconds;
  auto reply = std::make_shared<platform::HttpResponse>();
  co_await platform::HttpFetch(std::move(request), reply);
  if (!reply->Ok()) {
    // The placeholder stays.
    platform::Log::Warning("winners list: the profile picture did not come (" +
                           (reply->networkError ? reply->error : "status " + std::to_string(reply->status)) +
                           ")");
    co_return;
  }
  // Decoding comes before caching, so a reply that is not a readable picture leaves the cached
  // files untouched.
  auto bitmap = platform::PngCodec::Decode(reply->body);
  if (!bitmap) co_return;
  if (auto png = platform::PngCodec::Encode(*bitmap)) {
    // The owner goes first, so a picture is never left naming another user.
    platform::Files::Remove(FBHeadOwnerPath());
    // The owner is written only after the picture is in place. If either write fails there is no
    // matching owner, and the next login refresh downloads again; the picture is still shown this
    // time.
    if (platform::Files::AtomicWrite(FullFBHeadPath(), *png))
      platform::Files::AtomicWrite(FBHeadOwnerPath(), userid);
  }
  SetHead(std::move(bitmap));
}

platform::Routine RankingListUI::LoadLocalImage(std::string /*url*/) {
  co_await platform::NextFrame{};
  auto bytes = platform::Files::ReadFile(FullFBHeadPath());
  auto bitmap = bytes ? platform::PngCodec::Decode(*bytes) : nullptr;
  if (!bitmap) {
    platform::Log::Warning("winners list: the cached profile picture does not read");
    co_return;
  }
  SetHead(std::move(bitmap));
}

// Both picture routines end here. The old texture is unregistered before the new one is
// registered, so this object holds at most one registration.
void RankingListUI::SetHead(std::shared_ptr<platform::Bitmap> bitmap) {
  if (textureId_ >= 0) platform::TextureRegistry::Unregister(textureId_);
  headBitmap_ = std::move(bitmap);
  textureId_ = platform::TextureRegistry::Register(headBitmap_);
  if (head) head->textureId = textureId_;
}

}  // namespace Plonq
