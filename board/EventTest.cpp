/*
 * Turns a press on the touch area into ball drops. Start hooks the object's EventTriggerListener;
 * a press starts the grow routine, which drops on a timer, and the release stops it and drops once
 * more.
 */
#include "board/EventTest.h"

#include <string>

#include "board/EventTriggerListener.h"
#include "board/MainGameUI.h"
#include "helpers/math/SafeSum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "player_state/PlayerDataManager.h"

namespace Plonq {

void EventTest::Start() {
  EventTriggerListener* l = EventTriggerListener::Get(&gameObject());
  l->onDown = [this](platform::GameObject* go) { OnClickDown(go); };
  l->onUp = [this](platform::GameObject* go) { OnClickUp(go); };
}

void EventTest::OnClickDown(platform::GameObject*) {
  // Must be lowered before grow starts, which ends at once while isUp is true.
  isUp = false;
  MainGameUI::IsClickBall = false;
  MainGameUI::upNum = 0;
  if (PlayerDataManager::MainGameGuideProgress() <= 0)
    PlayerDataManager::MainGameGuideProgress(
        Zorvy::Helper::SafeSum::Add(PlayerDataManager::MainGameGuideProgress(), 1));
  PlayerDataManager::ClickMainNum(Zorvy::Helper::SafeSum::Add(PlayerDataManager::ClickMainNum(), 1));
  StopRoutine(growHandle_);
  growHandle_ = StartRoutine(grow());
}

void EventTest::OnClickUp(platform::GameObject*) {
  isUp = true;
  StopRoutine(growHandle_);
  if (MainGameUI::ins) MainGameUI::ins->DropBall();
}

platform::Routine EventTest::grow() {
  timer = 0;
  for (;;) {
    if (PlayerDataManager::Ball() <= 0 || isUp) co_return;
    timer += platform::Time::deltaTime();
    if (timer > kRepeatSeconds) {
      platform::Log::Info("EventTest: hold drop after " + std::to_string(timer) + " s");
      if (MainGameUI::ins) MainGameUI::ins->DropBall();
      // Restarting from zero drops the overshoot, so one long frame gives one ball, not several.
      // At 60 frames a second a drop comes about every 20 frames.
      timer = 0;
    }
    co_await platform::NextFrame{};
  }
}

}  // namespace Plonq
