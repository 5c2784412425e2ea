#include "board/MainGameUI.h"

#include <functional>
#include <string>

#include "ad_offers/BtnAdType.h"
#include "board/BallManager.h"
#include "board/EventTriggerListener.h"
#include "board/GameManager.h"
#include "helpers/event/M_Event.h"
#include "helpers/event/M_EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/localization/Localization.h"
#include "platform/render/Camera.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/LoadingUI.h"
#include "shell/M_AdController.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
using platform::Log;
using PDM = PlayerDataManager;

namespace {
bool PresentBallDay(int todayTimes) {
  return todayTimes == 1 || todayTimes == 2 || todayTimes == 4 || todayTimes == 6 || todayTimes == 8;
}
}  // namespace

platform::CanvasGroup* MainGameUI::Cg() {
  if (!cg) cg = GetComponent<platform::CanvasGroup>();
  return cg.get();
}

void MainGameUI::Show() {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = true;
  group->setAlpha(1);
}

void MainGameUI::Hide() {
  platform::CanvasGroup* group = Cg();
  if (!group) return;
  platform::Tweens::Kill(group);
  group->blocksRaycasts = false;
  group->setAlpha(1);
  platform::DOFade(group, 0, 0.3f);
}

void MainGameUI::Awake() {
  ins = this;
  for (auto& g : guide)
    if (platform::GameObject* go = g.get()) go->SetActive(false);
}

void MainGameUI::Start() {
  StartRoutine(FirstGuide());
  auto& bus = M_EventManager::Instance();
  bus.AddEventListener(M_EventID::ChangeAddBallCd,
                       M_EventManager::OnEventHandler(this, &MainGameUI::UpdateAddBallCd));
  bus.AddEventListener(M_EventID::ChangeBall, M_EventManager::OnEventHandler(this, &MainGameUI::UpdateBall));
  subscribed_ = true;
  WriteBall();
}

void MainGameUI::OnDestroy() {
  if (subscribed_) {
    auto& bus = M_EventManager::Instance();
    bus.RemoveEventListener(M_EventID::ChangeAddBallCd,
                            M_EventManager::OnEventHandler(this, &MainGameUI::UpdateAddBallCd));
    bus.RemoveEventListener(M_EventID::ChangeBall,
                            M_EventManager::OnEventHandler(this, &MainGameUI::UpdateBall));
  }
  if (ins == this) ins = nullptr;
}

void MainGameUI::WriteBall() {
  if (platform::Text* t = ball.get()) t->setText(std::to_string(PDM::Ball()));
}

void MainGameUI::UpdateBall(M_Event&) { WriteBall(); }

void MainGameUI::UpdateAddBallCd(M_Event& e) {
  platform::Text* t = ballCd.get();
  if (!t) return;
  const auto* p = e.m_eventParams.get();
  const int seconds = p ? p->int_param1 : 0;
  t->setText(platform::Localization::GetTranslation("Next in") + ":" + std::to_string(seconds) + "s");
}

float MainGameUI::PointerWorldX() {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return 0;
  // The pointer that pressed the board, where it is now (it may have moved while held).
  int id = 0;
  platform::Vec2 screen{};
  bool known = false;
  if (BallManager::ins) {
    for (auto* l : BallManager::ins->gameObject().scene().FindObjectsOfType<EventTriggerListener>()) {
      id = l->lastPointerId;
      screen = l->lastScreenPosition;
      known = true;
      break;
    }
  }
  if (platform::EventSystem* es = platform::EventSystem::current()) {
    if (const platform::PointerEventData* p = es->pointer(id)) {
      screen = p->position;
      known = true;
    }
  }
  return known ? cam->ScreenToWorldPoint(screen).x : cam->viewCenter().x;
}

MainGameUI::AddBallOffer MainGameUI::OfferForEmptyTap() {
  AddBallOffer offer;
  if (clickScreenTimes == 0) {
    offer.isSuperGift = true;
  } else {
    offer.sendsEvent = true;
    ++ShowAddBallTimes;
    if (ShowAddBallTimes % 3 == 0) {
      offer.isSuperGift = true;
    } else {
      const int today = PDM::TodayShowBuy30BallTimes() + 1;
      PDM::TodayShowBuy30BallTimes(today);
      offer.isPresentBall = PresentBallDay(today);
    }
  }
  ++clickScreenTimes;
  return offer;
}

void MainGameUI::DropBall() {
  if (PDM::MainGameGuideProgress() < static_cast<int>(guide.size())) return;
  if (PDM::Ball() <= 0) {
    Log::Error("MainGameUI: a drop with no balls left; offering balls");
    const AddBallOffer offer = OfferForEmptyTap();
    // The counters have moved even when the hub refuses the dialog.
    if (UIManager* hub = UIManager::ins)
      hub->ShowAdDialogUI(BtnAdType::AddBall, "freeBall_click_scene", offer.isSuperGift, offer.isPresentBall);
    if (offer.sendsEvent)
      M_SDK::TaEventLog("function_trigger", {{"trigger_from", "ClickDropBallBtn"},
                                             {"trigger_detall", "WithOutBall"},
                                             {"function_result", true}});
    return;
  }
  if (GameManager::ins) {
    GameManager::ins->AddBall(-1, false, "clickScreenDropBall", 0, {}, 0);
  } else {
    Log::Warning("MainGameUI: no GameManager; the ball is taken from the stock directly");
    PDM::Ball(PDM::Ball() - 1);
    M_EventManager::Instance().DispatchEvent(M_EventID::ChangeBall);
  }
  PDM::SlotMachineCostBallCount(PDM::SlotMachineCostBallCount() + 1);
  PDM::DlTotal_ball_count(PDM::DlTotal_ball_count() + 1);
  PDM::CoinTotal_ball_count(PDM::CoinTotal_ball_count() + 1);
  if (BallManager::ins)
    BallManager::ins->DropBall(PointerWorldX());
  else
    Log::Error("MainGameUI: no BallManager to drop the ball");
  PDM::RainBowStepCount(PDM::RainBowStepCount() + 1);
  isUseBall = true;
  CalTodayUseBallCount();
  PDM::DropBallCount(PDM::DropBallCount() + 1);
  PDM::CumulativeUseBallCount(PDM::CumulativeUseBallCount() + 1);
}

void MainGameUI::CalTodayUseBallCount() {
  const int today = PDM::TodayUseBallCount() + 1;
  PDM::TodayUseBallCount(today);
  if ((today == 30 || today == 90 || today == 150) && !PlayerStateHooks::IsRewardClosed() && UIManager::ins)
    UIManager::ins->ShowSmallCashOutTip();
}

platform::Routine MainGameUI::FirstGuide() {
  platform::Ref<MainGameUI> self(this);
  std::function<bool()> loaded = [] {
    UIManager* hub = UIManager::ins;
    LoadingUI* loading = hub ? hub->loadingUI.get() : nullptr;
    return !loading || !loading->gameObject().activeInHierarchy();
  };
  co_await platform::WaitUntil{loaded};
  if (PDM::MainGameGuideProgress() >= static_cast<int>(guide.size()) || guide.empty()) co_return;
  platform::GameObject* first = guide[0].get();
  if (first) {
    first->SetActive(true);
    platform::DOLocalMoveY(first->transform(), 20, 1)
        .SetRelative()
        .SetEase(platform::Ease::InOutCubic)
        .SetLoops(-1, platform::LoopType::Yoyo);
  }
  std::function<bool()> pressed = [] { return PDM::MainGameGuideProgress() > 0; };
  co_await platform::WaitUntil{pressed};
  if (platform::GameObject* g = guide[0].get()) {
    platform::Tweens::Kill(g);
    g->SetActive(false);
  }
  M_SDK::TaEventLog("Guide1", {{"step_id", "1"}, {"step_name", "Guide1"}, {"rewards_list", nullptr}});
}

void MainGameUI::OnApplicationQuit() {
  const bool adAsked = M_AdController::Instance() && M_AdController::Instance()->isAdAction;
  if (!isUseBall || adAsked)
    PDM::PlanBTimes(0);
  else
    PDM::PlanBTimes(PDM::PlanBTimes() + 1);
  if (adAsked && PDM::CurUserType() == "TypeB") {
    PDM::CurUserType("TypeA");
    M_SDK::TaSetUserProperties({{"UserType", "TypeA"}});
  }
}

}  // namespace Plonq
