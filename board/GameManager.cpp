#include "board/GameManager.h"

#include <memory>
#include <optional>

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "player_state/DateTime.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "board/BigMoneyMgr.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/UIManager.h"
#include "shell/DebugLogPage.h"

namespace Plonq {
using platform::Log;

GameManager* GameManager::ins = nullptr;

void GameManager::Awake() {
  ins = this;
  PlayerStateHooks::Current().serverDateTime = [] {
    return ins ? ins->GetServerDateTime() : DateTime::Now().DayText();
  };
}

void GameManager::OnDisable() {
  // A request stops with its host; let the next call start another.
  if (requesting_) getServerTimeOver = true;
  requesting_ = false;
}

void GameManager::OnDestroy() {
  if (ins != this) return;
  ins = nullptr;
  PlayerStateHooks::Current().serverDateTime = nullptr;
}

std::string GameManager::GetServerDateTime() {
  std::string local = DateTime::Now().DayText();
  if (DebugLogPage::ins && DebugLogPage::ins->isUseLocalTime) return local;
  if (getServerTimeOver) StartRoutine(SyncGetServerDateTime());
  return serverDateTime.empty() ? local : serverDateTime;
}

platform::Routine GameManager::SyncGetServerDateTime() {
  getServerTimeOver = false;
  requesting_ = true;
  auto reply = std::make_shared<std::optional<platform::HttpResponse>>();
  if (auto* http = platform::Context::Get<platform::HttpClient>()) {
    platform::HttpRequest request;
    request.url = Quenbrook::Sdk::Gift::RewardGiftSDK::GetServerDateTimeUrl();
    http->Send(std::move(request), [reply](const platform::HttpResponse& r) { *reply = r; });
    co_await platform::WaitUntil{[reply] { return reply->has_value(); }};
    const platform::HttpResponse& r = **reply;
    if (!r.networkError && !r.HttpError()) {
      std::string why;
      auto answer = ServerDateTime::FromJson(r.body, &why);
      auto day = answer ? Quenbrook::Sdk::Gift::RewardGiftSDK::ConvertStringToDateTime(answer->time) : std::nullopt;
      if (day) {
        serverDateTime = day->DayText();
      } else {
        Log::Warning("board day: unusable reply to the time request (" + (answer ? "time out of range" : why) +
                     "); the day stays " + (serverDateTime.empty() ? "the device's" : serverDateTime));
      }
    }
  } else {
    Log::Error("board day: no HTTP client in the context");
  }
  requesting_ = false;
  getServerTimeOver = true;
}

namespace {
void SetEffectLayerAlpha(float alpha) {
  if (UIManager* hub = UIManager::ins)
    if (platform::CanvasGroup* layer = hub->effectCg.get()) layer->setAlpha(alpha);
}
}  // namespace

void GameManager::InRedeemUI(const std::string& /*from*/, bool /*autoRun*/) {
  if (currentGameViewType == GameViewType::RedeemUI) return;
  pGameViewType = currentGameViewType;
  currentGameViewType = GameViewType::RedeemUI;
  SetEffectLayerAlpha(0);
}

void GameManager::InMainGame() {
  BigMoneyMgr::inBigMoneyUI = false;
  if (currentGameViewType == GameViewType::MainGame) return;
  currentGameViewType = GameViewType::MainGame;
  SetEffectLayerAlpha(1);
}

void GameManager::InBlColorBallGame(const std::string& /*from*/, bool /*autoRun*/) {
  if (currentGameViewType == GameViewType::BlColorBallGame) return;
  currentGameViewType = GameViewType::BlColorBallGame;
  SetEffectLayerAlpha(0);
}

}  // namespace Plonq
