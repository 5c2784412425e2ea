/*
 * Lets a developer edit the saved counters, trigger game features by hand and wipe the saved data.
 * OnEnable copies the current values into the fields, and Save reads them back, checks all of them
 * and then hands them to GameManager. The offer wall is the one action that waits for a result, so
 * its two event subscriptions are kept and dropped again on completion, error, reopening or
 * destruction.
 */
#include "shell/DebbugUI.h"

#include <charconv>
#include <filesystem>
#include <limits>

#include "board/BottomSlotsManager.h"
#include "board/GameManager.h"
#include "board/SlotsController.h"
#include "framework/data/DataBase.h"
#include "framework/data/DataSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/files/Files.h"
#include "platform/sdk/Notifications.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "player_state/PlayerDataManager.h"
#include "shell/M_AdController.h"

namespace Plonq {

using platform::Log;

std::optional<int32_t> DebbugUI::ParseField(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  // Blank text must leave here, since begin and end are both npos and would give the view below an
  // invalid start.
  if (begin == std::string::npos) return 0;
  const std::string_view digits(text.data() + begin, end - begin + 1);
  const char* first = digits.data();
  // std::from_chars does not accept a leading plus sign, so it is stepped over by hand.
  if (!digits.empty() && digits.front() == '+') ++first;
  int64_t wide = 0;
  // Parsing into 64 bits lets the range check below see what 32 bits could not hold: "3000000000"
  // parses and is then refused, " +42 " gives 42, and "12a" stops before the end and gives 0.
  auto [ptr, ec] = std::from_chars(first, digits.data() + digits.size(), wide);
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return 0;  // not a number: 0
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(wide);
}

void DebbugUI::OnEnable() {
  if (coin) coin->setText(std::to_string(PlayerDataManager::Coin()));
  if (money) money->setText(std::to_string(PlayerDataManager::Money()));
  if (Ball) Ball->setText(std::to_string(PlayerDataManager::Ball()));
  // Shown in minutes; Save multiplies by 60 to get back to seconds.
  if (time) time->setText(std::to_string(PlayerDataManager::TodayClockOnlineTime() / 60));
  if (day) day->setText(std::to_string(PlayerDataManager::LoginDays()));
  if (打开积分墙) 打开积分墙->gameObject().SetActive(true);
}

void DebbugUI::Start() {
  if (btnSave) btnSave->onClick.AddListener([this] { Save(); });
  if (增加球库存) 增加球库存->onClick.AddListener([this] { AddBalls(); });
  if (启动老虎机) 启动老虎机->onClick.AddListener([this] { StartSlotMachine(); });
  if (随机生效一个承接物) 随机生效一个承接物->onClick.AddListener([this] { RandomHole(); });
  if (打开积分墙) 打开积分墙->onClick.AddListener([this] { OpenOfferwall(); });
  if (btn_clearAllUserData) btn_clearAllUserData->onClick.AddListener([this] { ClearAllUserData(); });
}

void DebbugUI::OnDestroy() {
  // The controller it joined, if still there; none is created while the scene goes away.
  LeaveOfferwall();
  // Cleared only when it still points here, so destroying an older panel does not hide a newer
  // one.
  if (ins == this) ins = nullptr;
}

void DebbugUI::LeaveOfferwall() {
  if (M_AdController* ads = offerwallAds_.get()) {
    ads->onOfferwallComplete.Remove(offerwallComplete_);
    ads->onOfferwallError.Remove(offerwallError_);
  }
  // With the Ref empty and both ids back at 0, a second call finds no controller and removes
  // nothing.
  offerwallAds_ = nullptr;
  offerwallComplete_ = offerwallError_ = 0;
}

void DebbugUI::Save() {
  struct Field {
    const char* name;
    platform::InputField* input;
    int32_t value = 0;
  };
  // The order is fixed, because the setters below pick their values by index from 0 to 4. A field
  // without an input reads as empty text, which gives 0.
  Field fields[] = {{"coin", coin.get()},
                    {"money", money.get()},
                    {"time", time.get()},
                    {"day", day.get()},
                    {"Ball", Ball.get()}};
  // All five values are parsed before the first setter runs, so one refusal leaves the others
  // unapplied too.
  for (Field& f : fields) {
    const std::optional<int32_t> v = ParseField(f.input ? f.input->text() : std::string());
    if (!v) {
      // Nothing is applied: a typo must not wipe a balance.
      message = std::string("The ") + f.name + " value is beyond 32 bits; nothing was saved";
      Log::Warning("DebbugUI: " + message);
      return;
    }
    f.value = *v;
  }
  message.clear();
  GameManager* game = GameManager::ins;
  if (!game) {
    Log::Warning("DebbugUI: no board to apply the values");
    return;
  }
  game->SetCoin(fields[0].value);
  game->SetMoney(fields[1].value);
  // Multiplied in 64 bits and then clamped: 40000000 minutes are 2400000000 seconds, which would
  // overflow 32 bits and is cut to 2147483647.
  const int64_t seconds = static_cast<int64_t>(fields[2].value) * 60;
  game->SetTime(static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                         std::numeric_limits<int32_t>::max())));
  game->SetDay(fields[3].value);
  game->SetBall(fields[4].value);
}

void DebbugUI::AddBalls() {
  if (GameManager::ins) GameManager::ins->AddBall(99999, false, "Debug");
}

void DebbugUI::StartSlotMachine() {
  const auto& hooks = BottomSlotsManager::hooks();
  if (hooks.startSlotMachine)
    hooks.startSlotMachine();
  else
    Log::Info("DebbugUI: no slot machine to start");
}

void DebbugUI::RandomHole() {
  BottomSlotsManager* bottom = BottomSlotsManager::ins;
  if (!bottom) return;
  std::vector<SlotsController*> holes;
  // Empty references are dropped first, so the random index is drawn only among holes that exist.
  for (const auto& ref : bottom->SlotsControllerList)
    if (SlotsController* s = ref.get()) holes.push_back(s);
  if (holes.empty()) return;
  holes[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(holes.size())))]->BallInSlots(
      nullptr);
}

void DebbugUI::OpenOfferwall() {
  M_AdController* ads = M_AdController::Instance();
  if (!ads) return;
  // Leaving first keeps repeated taps from stacking handlers, as the new ids overwrite the old
  // ones. Both handlers are added before the wall is shown, so that even an immediate result is
  // heard.
  LeaveOfferwall();
  offerwallAds_ = ads;
  offerwallComplete_ = ads->onOfferwallComplete.Add(
      [this](const std::string& from, int credits, int total) { AdComplete(from, credits, total); });
  offerwallError_ = ads->onOfferwallError.Add([this](const std::string& from) { AdError(from); });
  ads->ShowOfferwall("test");
}

void DebbugUI::AdComplete(const std::string&, int, int) { LeaveOfferwall(); }

// Success and failure end alike: neither uses the reported values, they only drop the
// subscriptions.
void DebbugUI::AdError(const std::string&) { AdComplete("", 0, 0); }

void DebbugUI::ClearAllUserData() {
  PlayerDataManager::DeleteAll();
  namespace fs = std::filesystem;
  const std::string root = platform::Application::persistentDataPath();
  // An empty root would turn the paths below into ones relative to the working directory.
  if (!root.empty()) {
    std::error_code ec;
    // An empty dataRootPath is skipped because root / "" names the root itself, and remove_all
    // would then delete everything in it. The error_code overloads report failure without
    // throwing, so one failed removal does not stop the rest.
    if (auto settings = Corlane::Data::DataBase::Settings(); settings && !settings->dataRootPath.empty())
      fs::remove_all(fs::path(root) / settings->dataRootPath, ec);
    for (const char* file : {"analytics.jsonl", "attribution.jsonl", "logo.png"})
      fs::remove(fs::path(root) / file, ec);
  }
  if (auto* notes = platform::Context::Get<platform::Notifications>()) notes->CancelAll();
  Log::Info("DebbugUI: every saved value was wiped; quitting");
  platform::Application::Quit();
}

}  // namespace Plonq
