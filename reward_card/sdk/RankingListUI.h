#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "reward_card/sdk/RankingListData.h"

namespace platform {
class Bitmap;
class Button;
class RawImage;
class ScrollRect;
class GameObject;
class Transform;
}  // namespace platform

namespace Plonq {

// The gift dialog's winners list: the reward server's recent cash-out winners (fetched once per
// run), and a login button that becomes the player's SDK balance and picture once logged in.
class RankingListUI : public platform::Behaviour {
 public:
  static constexpr std::size_t kTopNameLimit = 8;  // longer names are cut to 7 and "..."
  static constexpr const char* localPicName = "fbhead.png";

  platform::Ref<platform::Button> btn_close, btn_login;
  // The row template's name and the rows' parent (inside the scroll view).
  std::string pre_item = "RankingListItem";
  platform::Ref<platform::GameObject> pre_item_parent;
  platform::Ref<platform::ScrollRect> scroll;
  platform::Ref<platform::GameObject> topThree;
  platform::Ref<platform::RawImage> head;
  platform::Color me_login_text_color = platform::Color::white();
  platform::Color me_price_text_color = platform::Color::white();
  // The profile-picture address; "[userid]" stands for the user id.
  std::string picture;
  double pictureTimeoutSeconds = 10;

  // The cached picture, and the file naming the user it belongs to.
  static std::filesystem::path FullFBHeadPath();
  static std::filesystem::path FBHeadOwnerPath();
  // The picture address for a user: "[userid]" replaced by the id, percent-encoded.
  std::string PictureUrl(const std::string& userid) const;

  void RefreshFBLoginState();
  void FBLoginSurcces(const std::string& userid);
  platform::Routine DownLoadImage(std::string url, std::string userid);
  platform::Routine LoadLocalImage(std::string url);
  platform::Routine Init(Quenbrook::Sdk::Gift::RankingListData rld);

  // Shown on `head`; null before a picture arrived.
  const std::shared_ptr<platform::Bitmap>& headPicture() const { return headBitmap_; }

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetHead(std::shared_ptr<platform::Bitmap> bitmap);
  platform::RoutineHandle init_, picture_;
  std::shared_ptr<platform::Bitmap> headBitmap_;
  int textureId_ = -1;
};

}  // namespace Plonq
