/*
 * Keeps the cash features hidden until the rewards gate opens, then reveals them. Awake applies
 * the closed look and starts a coroutine that waits for the rewards service and then for its gate;
 * after that it rebuilds the board cells, re-rolls the holes and shows the features. The coroutine
 * ends there, so a gate that closes later hides nothing again.
 */
#include "board/CheckRewardCardStatus.h"

#include "board/BottomSlotsManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleManager.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/UIManager.h"

namespace Plonq {
using platform::Log;
using Quenbrook::Sdk::Gift::RewardGiftSDK;

namespace {
// Like the two helpers below, skips an unset reference, since some screens that own these objects
// may be absent.
void SetActive(const platform::Ref<platform::GameObject>& go, bool on) {
  if (platform::GameObject* g = go.get()) g->SetActive(on);
}

void SetRendered(const platform::Ref<platform::SpriteRenderer>& sr, bool on) {
  if (platform::SpriteRenderer* r = sr.get()) r->setEnabled(on);
}

void SetTitle(const platform::Ref<platform::Text>& title, const std::string& text) {
  if (platform::Text* t = title.get()) t->setText(text);
}

// The main screen's scratch-card entry.
platform::GameObject* ScratchCardEntry() {
  // The hub's main screen is preferred, with the singleton as fallback. Callers look the entry up
  // each time and must expect null.
  MainGameUI* main = UIManager::ins ? UIManager::ins->mainGameUI.get() : nullptr;
  if (!main) main = MainGameUI::ins;
  platform::Button* entry = main ? main->enterBtn.get() : nullptr;
  return entry ? &entry->gameObject() : nullptr;
}
}  // namespace

RewardGiftSDK* CheckRewardCardStatus::Service() {
  // Ins() logs whenever the scene has none, and the gate is asked every frame.
  return RewardGiftSDK::Current();
}

// No service counts as closed.
bool CheckRewardCardStatus::GateOpen() {
  RewardGiftSDK* sdk = Service();
  return sdk && !sdk->IsRewardClosed();
}

void CheckRewardCardStatus::Awake() {
  ins = this;
  SetTitle(blColorBallTitleText, blColorBallTitleTextCloseRcStr);
  SetRendered(blColorBallBigMoney, false);
  SetRendered(blColorBallBigMoneyStreamer, false);
  SetActive(blColorBallBtnInfo, false);
  SetActive(money, false);
  SetActive(loadingInfo, false);
  SetActive(ImageSlider, false);
  // Scaled to nothing instead of deactivated, so the object stays active while it is invisible.
  if (platform::GameObject* ad = adButton.get()) ad->transform().setLocalScale({0, 0, 0});
  if (platform::GameObject* entry = ScratchCardEntry()) entry->SetActive(false);
  // Started last, so the hiding above cannot undo what the routine shows, even if the gate is
  // already open.
  StartRoutine(WaitForGate());
}

platform::Routine CheckRewardCardStatus::WaitForGate() {
  platform::WaitUntil service{[] { return Service() != nullptr; }};
  co_await service;
  platform::WaitUntil open{[] { return GateOpen(); }};
  co_await open;

  // Done before the re-roll, so a check for a generator's cell on the board meets the new cells.
  // Without a cell manager the holes and features still go ahead.
  if (ObstacleManager* cells = ObstacleManager::ins)
    cells->CreateSceneObstacleForConfig();
  else
    Log::Warning("CheckRewardCardStatus: no board cells to rebuild when the rewards gate opened");
  // Also replaces an opening assignment that is still waiting.
  ReRollHoles();
  ShowFeatures();
}

void CheckRewardCardStatus::ShowFeatures() {
  shown_ = true;
  // The open title is a key to translate, while the closed one in Awake is set as it stands.
  SetTitle(blColorBallTitleText, platform::Localization::GetTranslation(blColorBallTitleTextOpenRcStr));
  SetRendered(blColorBallBigMoney, true);
  SetRendered(blColorBallBigMoneyStreamer, true);
  SetActive(money, true);
  SetActive(blColorBallBtnInfo, true);
  if (platform::GameObject* ad = adButton.get()) ad->transform().setLocalScale({1, 1, 1});
  SetActive(loadingInfo, true);
  SetActive(ImageSlider, true);
  if (platform::GameObject* entry = ScratchCardEntry()) entry->SetActive(true);

  // The scratch cards, under the hub's "ScratchCard" child and the hub itself.
  UIManager* hub = UIManager::ins;
  platform::Transform* root = hub ? &hub->transform() : nullptr;
  // Init comes before ShowEnter. Without a hub both arguments are null.
  ScrapingCardMgr::Instance().Init(root ? root->Find("ScratchCard") : nullptr, root);
  ScrapingCardMgr::Instance().ShowEnter();
}

void CheckRewardCardStatus::ReRollHoles() {
  if (BottomSlotsManager* holes = BottomSlotsManager::ins) holes->InitBottomType();
}

// Does nothing unless PLONQ_DEV_TOOLS is on; a set reRollKeyDown then replaces the keyboard.
void CheckRewardCardStatus::Update() {
#if PLONQ_DEV_TOOLS
  // A developer key: the release game has no way to redraw the holes at will.
  const bool down = reRollKeyDown ? reRollKeyDown() : platform::Keyboard::GetKeyDown('b');
  if (down) ReRollHoles();
#endif
}

void CheckRewardCardStatus::OnDestroy() {
  // Cleared only while it points here, so a late destruction does not wipe out a newer instance.
  if (ins == this) ins = nullptr;
}

}  // namespace Plonq
