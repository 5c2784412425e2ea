#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ad_offers/AdButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/timer/Timer.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Plonq {

class BtnAdController;

// The per-type look of an offer: the button's icon, the dialog's big icon and the effect template.
struct AdButtonAttribute {
  BtnAdType type = BtnAdType::None;
  std::string btnIcon;
  std::string bigIcon;
  std::string fxPref;
};

// A buff flag that reads like a bool; writing true starts (or restarts) the buff's timer.
class AdBuff {
 public:
  enum class Kind { Rewardx2, Unstoppable, SlowDown };
  AdBuff(BtnAdController* owner, Kind kind) : owner_(owner), kind_(kind) {}
  AdBuff(const AdBuff&) = delete;
  AdBuff& operator=(const AdBuff&) = delete;
  AdBuff& operator=(bool on);
  operator bool() const { return on_; }

 private:
  friend class BtnAdController;
  BtnAdController* owner_;
  Kind kind_;
  bool on_ = false;
};

// The offer bands of "AdButtonConfig": money threshold to band, ascending by threshold.
struct AdButtonBands {
  std::vector<std::pair<int32_t, std::vector<std::shared_ptr<AdButton>>>> bands;

  // Reads the table; a malformed row or key is logged and left out.
  static AdButtonBands Parse(const std::string& text);
  // The band of the first threshold at or above `money`, else the highest; empty without bands.
  const std::vector<std::shared_ptr<AdButton>>* BandFor(int64_t money) const;
};

// The board's ad-offer button: one offer at a time for a 30-second countdown, drawn from the money
// band of "AdButtonConfig" or one of the two fixed offers; and the three timed board buffs.
class BtnAdController : public platform::Behaviour {
 public:
  static inline BtnAdController* ins = nullptr;
  static constexpr int Duration = 30;
  static constexpr float CD = 30.0f;
  static constexpr const char* kConfigPath = "tables/AdButtonConfig";

  // --- scene references ---
  platform::Ref<platform::Text> title;
  platform::Ref<platform::CanvasGroup> titleGroup;
  platform::Ref<platform::Text> txtCountDown;
  platform::Ref<platform::Image> progress;
  platform::Ref<platform::Image> icon;
  platform::Ref<platform::GameObject> light;
  platform::Ref<platform::Button> btn;
  // The buff icon; its child "Value" is the image filled 1..0 over the buff.
  platform::Ref<platform::GameObject> countDown;
  std::vector<AdButtonAttribute> adButtonAttribute;

  platform::Vec3 oldPos{};
  AdButtonBands adButtonConfig;
  const std::vector<std::shared_ptr<AdButton>>* currentAdButtonConfig = nullptr;
  std::vector<std::pair<std::shared_ptr<AdButton>, double>> probabilityConfig;
  // The band chosen last, as the screen hub reads it.
  std::vector<std::shared_ptr<AdButton>> currentTable;

  std::shared_ptr<AdButton> currentAdButton;
  std::shared_ptr<AdButton> adBigCoinAdButton;
  std::shared_ptr<AdButton> adBigMoneyAdButton;
  std::shared_ptr<AdButton> lastAdButton;

  bool isLastGet = true;
  bool isFisrt = true;
  bool Over60s = true;
  bool pauseSyncStartCountDown = false;
  // Set when the button is in and can be tapped; the ladder of the cycle reads it in tests.
  bool shown = false;

  // The timed board buffs; cells read the first two, the 777 hole follows the third.
  AdBuff Rewardx2{this, AdBuff::Kind::Rewardx2};
  AdBuff Unstoppable{this, AdBuff::Kind::Unstoppable};
  AdBuff SlowDown{this, AdBuff::Kind::SlowDown};
  std::shared_ptr<platform::Timer> rewardx2Timer;
  std::shared_ptr<platform::Timer> unstoppableTimer;
  std::shared_ptr<platform::Timer> slowDownTimer;
  std::shared_ptr<platform::Timer> bigBombTimer;

  int countDownTemp = 0;
  platform::RoutineHandle syncStartCountDown;
  std::shared_ptr<platform::Timer> syncStartCountDownTimer;
  std::shared_ptr<platform::Timer> over60sTimer;

  // Loads the offer table from text (the wake reads the shipped asset).
  void LoadConfig(const std::string& text);

  void UpdateCurrentConfig();
  // The offer of that type: the button's own current offer when it is of that type, else the first of
  // the current band's; null when neither holds one.
  std::shared_ptr<AdButton> GetAdButtonByType(BtnAdType type);
  const AdButtonAttribute* GetAdBtnAttributeByType(BtnAdType type);

  // Steps 3 and 4 of a run for a drawn r in 0..99; sets and returns currentAdButton.
  std::shared_ptr<AdButton> ChooseOffer(int r);

  void AgainSyncStartCountDown();
  void PauseSyncStartCountDown() { pauseSyncStartCountDown = true; }
  void ContinueSyncStartCountDown() { pauseSyncStartCountDown = false; }
  void ShowCountDown();
  void HideCountDown();
  void ShowBtn();
  void HideBtn();
  void ClickEvent();
  void OnLanguageUpdate();
  platform::Routine SyncStartCountDown();

  // The countdown text for whole seconds and a millisecond part: "30s 986".
  static std::string CountDownText(int seconds, int millis);
  // The buff icon is scaled in: no new offer shows while a buff counts down.
  bool CountDownShowing() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend class AdBuff;
  void SetBuff(AdBuff& buff, bool on);
  std::shared_ptr<platform::Timer>& TimerOf(AdBuff::Kind kind);
  float CurrentDuration() const;
  bool iconPulse_ = false;
};

}  // namespace Plonq
