/*
 * Decides when the rating prompt may show, loads its dialog and drives the store review. Init
 * loads the saved record and must run before ShowAppraise can open anything; the daily check then
 * sets IsStart on a new day. ShowAppraise loads the asset asynchronously and puts the dialog under
 * the UIManager, and CloseAndReleasePopUI later gives back both object and asset. A review is
 * requested and then launched, with one flag covering both steps.
 */
#include "shell/AppraiseManager.h"

#include "framework/core/Vanta.h"
#include "minigames/capsule_machine/NiuDanContro.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/resources/Asset.h"
#include "platform/sdk/Review.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/records/PingFenData.h"
#include "shell/Appraise.h"
#include "shell/UIManager.h"

namespace Appraise {

using platform::Log;
using Plonq::DateTime;
using Plonq::PlayerDataManager;

AppraiseManager& AppraiseManager::Instance() {
  static AppraiseManager* ins = new AppraiseManager();  // never released, like the rest of the process
  return *ins;
}

void AppraiseManager::ResetForTest() {
  PingFenData.reset();
  inLoadingApprasise = false;
  reviewInFlight_ = false;
}

// The prompt keeps its day in the capsule machine's day form.
std::string AppraiseManager::DayString(const DateTime& dateTime) {
  return Plonq::NiuDanContro::ConvertDataTime2DayString(dateTime);
}

std::optional<DateTime> AppraiseManager::DayFromString(const std::string& day) {
  return Plonq::NiuDanContro::ConvertString2DateTime(day);
}

void AppraiseManager::Init() {
  PingFenData = Corlane::Vanta::LoadData<Plonq::Data::PingFenData>();
  InitDaily();
}

void AppraiseManager::InitDaily() {
  if (!PingFenData) return;
  const DateTime now = DateTime::Now();
  const std::string& saved = PingFenData->Time.Value();
  bool newDay = saved.empty();
  if (!newDay) {
    // An unreadable day counts as long past: the prompt is enabled again rather than never.
    const std::optional<DateTime> day = DayFromString(saved);
    // Measured from the start of the saved day: at 23:59 that same day 86340 seconds have passed
    // and nothing changes, at midnight 86400 are reached and the prompt is enabled.
    newDay = !day || now.SecondsSince(day->Date()) >= 86400;
  }
  if (!newDay) return;
  PingFenData->Time.SetValue(DayString(now));
  PingFenData->IsStart.SetValue(true);
}

void AppraiseManager::ShowAppraise() {
  if (PlayerDataManager::AppraiseFinished() || !PingFenData || !PingFenData->IsStart.Value() ||
      inLoadingApprasise)
    return;
  // Set before the load starts, so a second call while it is pending returns above instead of
  // opening two dialogs.
  inLoadingApprasise = true;
  Corlane::Vanta::LoadAsync(Path, [this](Corlane::Vanta::AssetPtr asset) {
    // Cleared on every outcome, so a failed load does not shut the prompt for the rest of the run.
    inLoadingApprasise = false;
    Plonq::UIManager* hub = Plonq::UIManager::ins;
    if (!asset || !hub) {
      Log::Error(std::string("AppraiseManager: the rating prompt ") + Path + " could not be loaded");
      // The load succeeded but there is no hub to hold the dialog, so the asset is given back
      // here.
      if (asset) Corlane::Vanta::Release(std::string(Path));
      return;
    }
    platform::GameObject* go = asset->Instantiate(hub->gameObject().scene(), &hub->transform());
    Appraise* dialog = go ? go->GetComponent<Appraise>() : nullptr;
    if (!dialog) {
      Log::Error("AppraiseManager: the rating prompt carries no dialog");
      if (go) hub->gameObject().scene().Destroy(go);
      Corlane::Vanta::Release(std::string(Path));
      return;
    }
    go->SetActive(true);
    dialog->Show();
  });
}

void AppraiseManager::CloseAndReleasePopUI(platform::GameObject* popObj) {
  if (!popObj) return;
  popObj->SetActive(false);
  // Balances the load in ShowAppraise, whose success path leaves the asset held while the dialog
  // is open.
  Corlane::Vanta::Release(std::string(Path));
  popObj->scene().Destroy(popObj);
}

void AppraiseManager::StartReview() {
  auto* review = platform::Context::Get<platform::Review>();
  if (!review) {
    Log::Warning("AppraiseManager: no review service");
    return;
  }
  if (reviewInFlight_) return;
  reviewInFlight_ = true;
  review->RequestFlow([this](bool ok) {
    // Fetched again because the answer may come later, when the earlier pointer need not be valid.
    auto* service = platform::Context::Get<platform::Review>();
    if (!ok || !service) {
      Log::Error("AppraiseManager: the review flow could not be requested");
      // Each way out of the flow must clear the flag, or later reviews would be refused for the
      // rest of the run.
      reviewInFlight_ = false;
      return;
    }
    service->LaunchFlow([this](bool launched) {
      reviewInFlight_ = false;
      if (!launched) Log::Error("AppraiseManager: the review flow could not be launched");
    });
  });
}

}  // namespace Appraise
