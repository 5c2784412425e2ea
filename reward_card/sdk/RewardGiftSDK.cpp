#include "reward_card/sdk/RewardGiftSDK.h"

#include "platform/engine/Log.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/sdk/LogSdk.h"

namespace Quenbrook::Sdk::Gift {

RewardGiftSDK* RewardGiftSDK::ins = nullptr;

RewardGiftSDK* RewardGiftSDK::Ins() {
  if (!ins) platform::Log::Error("RewardGiftSDK: there is no reward object in the scene; add one");
  return ins;
}

void RewardGiftSDK::Awake() {
  ins = this;
  auto& hooks = Plonq::PlayerStateHooks::Current();
  hooks.isRewardClosed = [] { return !ins || ins->IsRewardClosed(); };
  hooks.serverDateTimeUrl = [] { return GetServerDateTimeUrl(); };
}

void RewardGiftSDK::OnDestroy() {
  if (ins != this) return;
  ins = nullptr;
  auto& hooks = Plonq::PlayerStateHooks::Current();
  hooks.isRewardClosed = nullptr;
  hooks.serverDateTimeUrl = nullptr;
}

bool RewardGiftSDK::IsRewardClosed() const {
  if (Plonq::PlayerDataManager::Money() > 0) return false;
  return !userSyncAccepted_;
}

std::string RewardGiftSDK::GetServerDateTimeUrl() {
  const Country region = ins ? ins->country : Country::Foreign;
  const std::string* root = nullptr;
  switch (region) {
    case Country::China: root = &ROOT_URL_CN; break;
    case Country::Foreign: root = &ROOT_URL_FO; break;
  }
  if (!root || root->empty()) return {};
  return *root + GET_SERVER_DATETIME_API;
}

void RewardGiftSDK::Init(Action InitSuccessCallBack, const std::string& /*UID*/,
                         const std::string& /*PackageName*/) {
  if (initCalled_) {
    LogSdk::LogError("RewardGiftSDK: Init called again; ignored");
    return;
  }
  initCalled_ = true;
  initSuccessCallBack_ = std::move(InitSuccessCallBack);
}

void RewardGiftSDK::ShowLog(bool show) { LogSdk::showLog = show; }

void RewardGiftSDK::FBLoginSuccess(const std::string& userId) { fbUserId_ = userId; }

std::optional<Plonq::DateTime> RewardGiftSDK::ConvertStringToDateTime(int64_t timeStamp) {
  return Plonq::DateTime::FromUnixSeconds(timeStamp);
}

}  // namespace Quenbrook::Sdk::Gift
