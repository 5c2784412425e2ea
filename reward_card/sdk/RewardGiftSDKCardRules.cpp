// The card rules of the reward service: whether a card may show, what it pays, and the grant.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"

namespace Quenbrook::Sdk::Gift {
namespace {

constexpr int32_t kForeignCap = 10000;  // cents; a Foreign balance never goes above it
constexpr int32_t kChinaLimit = 3000;   // cents; a China balance stays below it
// From this band index on, misses are counted and can force a card; below it a miss leaves the
// counter untouched.
constexpr int32_t kMakeUpFromBand = 10;

// Sums are formed in 64 bits and narrowed here, so a balance or count at the 32-bit limit stays
// there instead of wrapping.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Static, so it reads the registered service. Each check guards the dereference after it, and
// IsShowRewardCard relies on a true result before it uses rewardData.
bool RewardGiftSDK::CheckRewardDataSuccess() {
  if (!ins) {
    LogSdk::Log("card rules: no reward service");
    return false;
  }
  if (!ins->rewardData) {
    LogSdk::Log("card rules: no card configuration");
    return false;
  }
  if (ins->rewardData->code != CODE_SUCCESS) {
    LogSdk::Log("card rules: configuration code " + std::to_string(ins->rewardData->code));
    return false;
  }
  return true;
}

// A China sum of 2990 + 50 = 3040 becomes 2999, a Foreign sum of 9950 + 100 = 10050 becomes 10000.
// Lower sums pass unchanged.
int32_t RewardGiftSDK::CapBalance(int64_t balance) const {
  if (country == Country::China) {
    if (balance >= kChinaLimit) balance = kChinaLimit - 1;
  } else if (balance > kForeignCap) {
    balance = kForeignCap;
  }
  return ClampToInt32(balance);
}

bool RewardGiftSDK::IsShowRewardCard(int32_t viceModelId) {
  LogSdk::Log("card rules: may a card show (" + std::to_string(viceModelId) + ")");
  if (!CheckRewardDataSuccess()) {
    // The new request cannot help this call, which still answers false; a later ask sees its
    // outcome. The code starts at -2, so nothing is asked again here before a failure has set -1.
    if (GetDataErrorCode == -1) {
      LogSdk::Log("card rules: the last configuration request failed; asking again");
      GetRewardData(std::nullopt);
    }
    return false;
  }
  const bool side = viceModelId > 0;
  // Asking for the main value also fixes the offer in rewardCoin, so GetReward later pays the
  // amount tested here, even if this draw misses. The 64-bit type keeps a + balance from
  // overflowing.
  const int64_t a = side ? GetViceModelRewardValue(viceModelId) : GetMainRewardValue();
  const int64_t balance = DataManager::GoldCoin();
  // The sum must stay below the limit: with 2950 held, a reward of 49 passes and one of 50 is
  // refused.
  if (country == Country::China && (a < 1 || a + balance >= kChinaLimit)) {
    LogSdk::Log("card rules: no room under the China limit");
    return false;
  }
  // Outside China only the balance before the grant counts: 9990 held with a reward of 50 passes,
  // and CapBalance then stops the new balance at 10000.
  if (a < 1 || balance >= kForeignCap) {
    LogSdk::Log("card rules: no reward or the balance is full");
    return false;
  }
  const GiftCard& card = *rewardData;
  int32_t p = 0;
  if (!side) {
    if (DataManager::CardShowTimesOfTotal() >= card.GetMaxRewardShowTimes()) {
      LogSdk::Log("card rules: every main card has been shown");
      return false;
    }
    if (card.probability.empty()) {
      LogSdk::Log("card rules: no main probability");
      return false;
    }
    p = card.GetMainProbability();
  } else {
    // A side card draws on its own module's probability, yet it also needs the main probability
    // list to be filled.
    if (card.probability.empty() || card.vice_model.empty()) {
      LogSdk::Log("card rules: no main probability or no side modules");
      return false;
    }
    p = GetViceModelProbability(viceModelId);
  }
  if (p == 0) {
    LogSdk::Log("card rules: probability 0");
    return false;
  }
  if (p >= 100) {
    missTimes = 0;
    LogSdk::Log("card rules: certain card");
    return true;
  }
  // The upper bound is excluded, so p = 30 wins on 30 of 99 equally likely draws.
  const int r = platform::Random::Range(1, 100);  // 1..99
  if (r <= p) {
    missTimes = 0;
    LogSdk::Log("card rules: drawn " + std::to_string(r) + " within " + std::to_string(p));
    return true;
  }
  LogSdk::Log("card rules: missed, p " + std::to_string(p) + " r " + std::to_string(r));
  if (DataManager::MainProbabilityIndex() < kMakeUpFromBand) return false;
  // Main and side cards share this one run: a miss at the same p continues it whichever card was
  // asked for, and another p starts again at 1.
  if (p == missProbability) {
    ++missTimes;
  } else {
    missProbability = p;
    missTimes = 1;
  }
  // In single precision, as the make-up has always been counted.
  const float share = static_cast<float>(p) / 100.0f;
  const float k = std::ceil(1.0f / share);
  // For p = 30, 1 / 0.3 rounds up to 4, so the fifth counted miss shows the card; for p = 50 it is
  // the third.
  if (static_cast<float>(missTimes) >= k + 1.0f) {
    LogSdk::Log("card rules: " + std::to_string(missTimes) + " misses; the card is forced");
    missTimes = 0;
    return true;
  }
  return false;
}

// Without a configuration the limit counts as reached.
bool RewardGiftSDK::IsReachedLimit() {
  if (!rewardData) return true;
  return DataManager::ShowTimesOfDay() >= rewardData->GetLimit();
}

bool RewardGiftSDK::GetViceModelIsLimitCap(int32_t viceModeId) const {
  const ViceModel* model = rewardData ? rewardData->FindViceModel(viceModeId) : nullptr;
  if (!model) {
    LogSdk::Log("card rules: no side module " + std::to_string(viceModeId));
    return false;
  }
  return model->limit_cap;
}

// The choice is kept in rewardCoin, so repeated asks agree even if the configuration is replaced
// meanwhile. A choice of 0 is not kept and is made again at the next ask.
int32_t RewardGiftSDK::GetMainRewardValue() {
  if (!rewardData) return 0;
  if (rewardCoin <= 0) rewardCoin = rewardData->GetRewardValue();
  return rewardCoin;
}

// A missing module gives 0, which IsShowRewardCard refuses as no reward. Unlike the main value,
// nothing is cached.
int32_t RewardGiftSDK::GetViceModelRewardValue(int32_t viceModeId) const {
  const ViceModel* model = rewardData ? rewardData->FindViceModel(viceModeId) : nullptr;
  if (!model) {
    LogSdk::Log("card rules: no side module " + std::to_string(viceModeId));
    return 0;
  }
  return model->GetRewardValue();
}

// The 0 for a missing module ends the draw in IsShowRewardCard.
int32_t RewardGiftSDK::GetViceModelProbability(int32_t viceModeId) const {
  const ViceModel* model = rewardData ? rewardData->FindViceModel(viceModeId) : nullptr;
  if (!model) {
    LogSdk::Log("card rules: no side module " + std::to_string(viceModeId));
    return 0;
  }
  return model->GetProbability();
}

std::vector<int32_t> RewardGiftSDK::GetViceModelRewardValueList(int32_t viceModeId) const {
  std::vector<int32_t> out;
  const ViceModel* model = rewardData ? rewardData->FindViceModel(viceModeId) : nullptr;
  if (!model) {
    LogSdk::Log("card rules: no side module " + std::to_string(viceModeId));
    return out;
  }
  for (const auto& [key, value] : model->dollar) out.push_back(value);
  return out;
}

std::vector<int32_t> RewardGiftSDK::GetViceModelProbabilityList(int32_t viceModeId) const {
  std::vector<int32_t> out;
  const ViceModel* model = rewardData ? rewardData->FindViceModel(viceModeId) : nullptr;
  if (!model) {
    LogSdk::Log("card rules: no side module " + std::to_string(viceModeId));
    return out;
  }
  for (const auto& [key, value] : model->probability) out.push_back(value);
  return out;
}

// Stricter than finding the module: both its rewards and its probabilities must be filled.
bool RewardGiftSDK::CheckExist(int32_t viceModeId) {
  const ViceModel* model = ins && ins->rewardData ? ins->rewardData->FindViceModel(viceModeId) : nullptr;
  if (!model) {
    LogSdk::Log("card rules: side module " + std::to_string(viceModeId) + " is missing");
    return false;
  }
  if (model->dollar.empty() || model->probability.empty()) {
    LogSdk::Log("card rules: side module " + std::to_string(viceModeId) + " is empty");
    return false;
  }
  return true;
}

// Pays the offer held in rewardCoin without asking again whether a card may show; callers do that
// first. The day's money and the result carry the full reward, also where the cap trims the
// balance.
int32_t RewardGiftSDK::GetReward() {
  const int32_t a = GetMainRewardValue();
  const int32_t balance = CapBalance(static_cast<int64_t>(DataManager::GoldCoin()) + a);
  DataManager::GoldCoin(balance);
  LogSdk::Log("card rules: main card granted " + std::to_string(a) + ", balance " + std::to_string(balance));
  DailyData today = DataManager::GetDailyDataByDateNow();
  today.money = ClampToInt32(static_cast<int64_t>(today.money) + a);
  DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);
  // Despite its name, the call with an argument stores the count.
  DataManager::GetMainRewardTimesOfTotal(
      ClampToInt32(static_cast<int64_t>(DataManager::GetMainRewardTimesOfTotal()) + 1));
  // Clearing the offer makes the next GetMainRewardValue choose a new one.
  rewardCoin = 0;
  return a;
}

// Leaves the main offer in rewardCoin alone and, unlike GetReward, announces the reward status at
// the end.
int32_t RewardGiftSDK::GetViceModelReward(int32_t viceModelId) {
  LogSdk::Log("card rules: side card " + std::to_string(viceModelId));
  const int32_t a = GetViceModelRewardValue(viceModelId);
  const int32_t balance = CapBalance(static_cast<int64_t>(DataManager::GoldCoin()) + a);
  DataManager::GoldCoin(balance);
  LogSdk::Log("card rules: side card granted " + std::to_string(a) + ", balance " + std::to_string(balance));
  DailyData today = DataManager::GetDailyDataByDateNow();
  today.money = ClampToInt32(static_cast<int64_t>(today.money) + a);
  DataManager::SaveDailyDataByDateTime(DataManager::TimeNow(), today);
  // The count the module's ladder is read by.
  const ViceModel* model = rewardData ? rewardData->FindViceModel(viceModelId) : nullptr;
  // Counted under the module's type_id, which may differ from the id asked for; that id serves
  // only when no module is found.
  const int32_t countId = model ? model->type_id : viceModelId;
  DataManager::SetViceModelRewardTimesOfTotal(
      countId, ClampToInt32(static_cast<int64_t>(DataManager::GetViceModelRewardTimesOfTotal(countId)) + 1));
  Event::MUIEventParams par;
  // Sent after the balance is stored, because money above 0 opens the gate and listeners should
  // get the new state.
  par.bool_param1 = !IsRewardClosed();
  Event::MUIEventManager::Instance().DispatchUIEvent(Event::enMUIEventID::Reward_Status_Change, par);
  LogSdk::Log("card rules: side card done");
  return a;
}

}  // namespace Quenbrook::Sdk::Gift
