/*
 * Sets up the scratch-card feature, moves the counting day on, and loads or reopens the card page.
 * Init first settles a payout left in the preference store and then runs the daily check, both
 * through ScrapingCardData. The page is loaded asynchronously, with inLoading turning away further
 * requests until the callback has run; afterwards the held page is simply activated again.
 */
#include "minigames/scratch_card/ScrapingCardMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "framework/core/Vanta.h"
#include "helpers/event/M_EventManager.h"
#include "minigames/scratch_card/ScrapingCardData.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "minigames/scratch_card/ScratchersEnterBtn.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Asset.h"
#include "platform/ui/Button.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
}  // namespace

ScrapingCardMgr& ScrapingCardMgr::Instance() {
  static ScrapingCardMgr mgr;
  return mgr;
}

void ScrapingCardMgr::Init(platform::Transform* btnEnter, platform::Transform* root) {
  enterBtn.reset();
  scrapingCardSystem.reset();
  inLoading = false;
  transBtnEnter = btnEnter ? &btnEnter->gameObject() : nullptr;
  uiRoot = root ? &root->gameObject() : nullptr;
  // Must come before InitDaily. A saved record can carry the old day's used count, and writing
  // that after the reset would undo the 0.
  RecoverPendingPayout();
  InitDaily();
}

void ScrapingCardMgr::InitDaily() {
  const DateTime now = DateTime::Now();
  const std::string stored = ScrapingCardData::NextDailyTime();
  // The first set-up only starts the count; the cards in hand are not touched, so they keep their
  // default of 1.
  if (stored.empty()) {
    ScrapingCardData::NextDailyTime(ConvertDataTime2DayString(now));
    ScrapingCardData::TodayUsedScrapingCardTimes(0);
    return;
  }
  const std::optional<DateTime> day = ConvertString2DateTime(stored);
  if (!day) {
    // A damaged day starts a new count rather than freezing the old one for good.
    Log::Warning("ScrapingCardMgr: the counting day \"" + stored + "\" is not a date; today starts afresh");
  }
  // The stored day stands for its midnight, so the difference reaches 86400 s at the following
  // midnight, not 24 h after the last card. A clock set back gives a negative difference and
  // leaves the count alone.
  if (!day || now.SecondsSince(*day) >= kSecondsPerDay) {
    ScrapingCardData::TodayUsedScrapingCardTimes(0);
    ScrapingCardData::NextDailyTime(ConvertDataTime2DayString(now));
  }
}

void ScrapingCardMgr::ShowEnter() {
  if (!enterBtn) {
    MainGameUI* main = UIManager::ins ? UIManager::ins->mainGameUI.get() : nullptr;
    if (!main) main = MainGameUI::ins;
    platform::Button* button = main ? main->enterBtn.get() : nullptr;
    if (button) enterBtn = button->GetComponent<ScratchersEnterBtn>();
  }
  if (ScratchersEnterBtn* entry = enterBtn.get())
    entry->gameObject().SetActive(true);
  else
    Log::Warning("ScrapingCardMgr: the board has no scratch-card entry");
}

void ScrapingCardMgr::ShowScrapingCard() {
  if (inLoading) return;
  if (ScrapingCardSystem* page = scrapingCardSystem.get()) {
    page->gameObject().SetActive(true);
    return;
  }
  platform::Transform* root = uiRoot ? &uiRoot->transform() : nullptr;
  if (!root && UIManager::ins) root = &UIManager::ins->transform();
  if (!root) {
    Log::Error("ScrapingCardMgr: no screen to put the scratch card on");
    return;
  }
  inLoading = true;
  // The load may finish after the parent is gone, so the callback gets a Ref to check instead of
  // the raw pointer.
  platform::Ref<platform::GameObject> parent(&root->gameObject());
  Corlane::Vanta::LoadAsync(ScrapingCardSystem::Path, [this, parent](Corlane::Vanta::AssetPtr asset) {
    // Cleared before any early return, so a failed load can be tried again with the next press.
    inLoading = false;
    platform::Transform* under = parent ? &parent->transform() : nullptr;
    if (!asset || !under) {
      Log::Error(std::string("ScrapingCardMgr: the page ") + ScrapingCardSystem::Path +
                 " could not be loaded");
      return;
    }
    platform::GameObject* go = asset->Instantiate(under->gameObject().scene(), under);
    ScrapingCardSystem* page = go ? go->GetComponent<ScrapingCardSystem>() : nullptr;
    if (!page) {
      Log::Error("ScrapingCardMgr: the scratch-card page carries no page component");
      // An instance without the page component would stay under the root with nothing holding it,
      // and another would join it at each attempt.
      if (go) under->gameObject().scene().Destroy(go);
      return;
    }
    scrapingCardSystem = page;
    go->SetActive(true);
  });
}

std::string ScrapingCardMgr::ConvertDataTime2DayString(const DateTime& dateTime) {
  return dateTime.DayText();
}

std::optional<DateTime> ScrapingCardMgr::ConvertString2DateTime(const std::string& text) {
  // Only ten-character text goes on to the parser, so an empty value or a day with a time behind
  // it gives nullopt.
  if (text.size() != 10) return std::nullopt;
  return DateTime::Parse(text);
}

void ScrapingCardMgr::RecoverPendingPayout() {
  std::optional<ScrapingCardData::Pending> pending = ScrapingCardData::ReadPending();
  if (!pending) return;
  // Counters still in the record mean the finish may have stopped partway through writing them.
  // They are final values, not steps, so writing them a second time does no harm. The record is
  // then saved without them, before any cell is credited, so a later start does not write them
  // again.
  if (pending->counters) {
    ScrapingCardData::RemainingScrapingCardTimes((*pending->counters)[0]);
    ScrapingCardData::TodayUsedScrapingCardTimes((*pending->counters)[1]);
    ScrapingCardData::UsedScrapingCardTimes((*pending->counters)[2]);
    pending->counters.reset();
    ScrapingCardData::WritePending(*pending);
  }
  Log::Info("ScrapingCardMgr: paying " + std::to_string(pending->cells.size()) +
            " cells of a card finished before the game stopped");
  // Credit takes each paid cell off the saved record while this loop walks its own copy, so a kill
  // midway leaves the unpaid cells for the next start. The clear afterwards also removes a record
  // that had no cells.
  for (const ScrapingReward& cell : pending->cells) ScrapingCardSystem::Credit(cell);
  ScrapingCardData::ClearPending();
}

}  // namespace Plonq
