/*
 * Runs the rating dialog: a star click stores the score and lights the stars, confirm or close
 * ends it. Show grows the panel in, Close shrinks it and then hands the object to AppraiseManager,
 * which releases and destroys it.
 */
#include "shell/Appraise.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/records/PingFenData.h"
#include "shell/AppraiseManager.h"
#include "shell/M_SDK.h"

namespace Appraise {

using Plonq::PlayerDataManager;

void Appraise::Awake() { ins = this; }

void Appraise::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void Appraise::Start() {
  if (platform::Button* b = closeBtn.get()) b->onClick.AddListener([this] { OnClickClose(); });
  if (platform::Button* b = determineBtn.get()) b->onClick.AddListener([this] { OnClickDetermineBtn(); });
}

void Appraise::Show() {
  gameObject().SetActive(true);
  transform().setLocalScale({1, 1, 1});
  if (Panrt) {
    // Stops a scale animation still running, which would otherwise compete with the opening one.
    platform::Tweens::Kill(*Panrt);
    Panrt->setLocalScale({0, 0, 0});
    platform::DOScale(*Panrt, 1.0f, 0.5f);
  }
  PlayerDataManager::UIGradeNum(0);
  Plonq::M_SDK::EventLog("RateUs_Trigger");
}

void Appraise::XingUpdate(int index) {
  for (size_t i = 0; i < starList.size(); ++i) {
    platform::GameObject* star = starList[i].get();
    if (!star || star->transform().childCount() == 0) continue;
    // The first child is the star's lit picture: index 2 lights stars 0 to 2 and turns the others
    // off.
    star->transform().GetChild(0)->gameObject().SetActive(static_cast<int>(i) <= index);
  }
}

void Appraise::OnClickDetermineBtn() {
  if (appraiseScore >= 4) {
    Plonq::M_SDK::EventLog("RateUs_4Stars");
    AppraiseManager::Instance().StartReview();
  }
  // Set whatever the score; from then on ShowAppraise returns early.
  PlayerDataManager::AppraiseFinished(true);
  Close();
}

void Appraise::OnClickClose() {
  Close();
  // Closing only switches the prompt off until the daily check enables it again, unlike
  // confirming.
  if (auto& data = AppraiseManager::Instance().PingFenData) data->IsStart.SetValue(false);
}

void Appraise::Close() {
  if (!gameObject().activeSelf()) return;
  appraiseScore = 0;
  platform::GameObject* self = &gameObject();
  if (!Panrt) {
    AppraiseManager::Instance().CloseAndReleasePopUI(self);
    return;
  }
  platform::Tweens::Kill(*Panrt);
  // The object may be destroyed before the animation ends; the reference then tests false and
  // nothing is released twice.
  platform::Ref<platform::GameObject> held(self);
  platform::DOScale(*Panrt, 0.0f, 0.2f).OnComplete([held] {
    if (held) AppraiseManager::Instance().CloseAndReleasePopUI(held.get());
  });
}

void XingItem::Start() {
  if (!MyBtn) MyBtn = GetComponent<platform::Button>();
  if (platform::Button* b = MyBtn.get()) b->onClick.AddListener([this] { MyBtnOnClick(); });
}

void XingItem::MyBtnOnClick() {
  Appraise* dialog = Appraise::Instance();
  if (!dialog) return;
  // The index counts from 0, so the star with index 3 gives 4, the lowest score that starts a
  // review.
  dialog->appraiseScore = static_cast<float>(index + 1);
  dialog->XingUpdate(index);
}

}  // namespace Appraise
