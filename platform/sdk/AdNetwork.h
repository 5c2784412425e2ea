#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/render/DrawList.h"
#include "platform/sdk/SimulatedService.h"

namespace platform {

// The ad mediation stand-in. Interstitial and rewarded ads are loaded per ad
// unit id, filled after a delay with the configured fill rate (drawn from
// platform::Random), and shown as a modal full-screen overlay with a
// countdown: while one shows, every pointer event is swallowed before the
// game sees it. Initialize waits on game time; loads and the showing ad run
// on the unscaled clock, so an ad ends even while the game has stopped its
// time under it. Every callback runs from the player loop, and every call
// and callback is appended to record() for tests to read in order.
class AdNetwork : public SimulatedService, public PointerRouter, public Drawable {
 public:
  enum class Format { Interstitial, Rewarded };
  enum class BannerPosition { BottomCenter, TopCenter };
  // Ahead of every other router.
  static constexpr int kModalPriority = -1000000;
  static constexpr int kOverlaySortingOrder = 32000;

  struct Settings {
    double initDelaySeconds = 0.5;
    double loadDelaySeconds = 1.0;
    double showSeconds = 5.0;
    double fillRate = 1.0;       // 0..1
    int noFillErrorCode = 204;   // OnLoadFailed without fill
    int displayErrorCode = -23;  // OnDisplayFailed
    // Reads the "ads" section of sdk.json; missing fields keep the defaults.
    static Settings FromJson(const nlohmann::json& ads);
  };

  struct Listener {
    std::function<void(const std::string& unit)> onLoaded = nullptr;
    std::function<void(const std::string& unit, int errorCode)> onLoadFailed = nullptr;
    std::function<void(const std::string& unit)> onDisplayed = nullptr;
    std::function<void(const std::string& unit, int errorCode)> onDisplayFailed = nullptr;
    std::function<void(const std::string& unit)> onClicked = nullptr;
    std::function<void(const std::string& unit, const std::string& placement)> onRewardReceived = nullptr;
    std::function<void(const std::string& unit)> onHidden = nullptr;
  };

  // How the stand-in behaves instead of its settings (tests).
  enum class Reward { BeforeHide, AfterHide, None };
  struct Script {
    std::optional<bool> fill = std::nullopt;  // set: every load fills (or not) without a draw
    bool failDisplay = false;                 // Show reports OnDisplayFailed even when ready
    Reward reward = Reward::BeforeHide;
  };

  AdNetwork() : AdNetwork(Settings()) {}
  explicit AdNetwork(Settings settings);
  ~AdNetwork() override;

  void Attach(Engine& engine) override;
  const Settings& settings() const { return settings_; }
  void setSettings(const Settings& s) { settings_ = s; }
  void setScript(const Script& s) { script_ = s; }
  const Script& script() const { return script_; }

  int AddListener(Listener listener);
  void RemoveListener(int id);

  void SetSdkKey(const std::string& key);
  bool hasSdkKey() const { return !sdkKey_.empty(); }
  void Initialize(std::function<void()> onInitialized);
  bool isInitialized() const { return initialized_; }

  void Load(Format format, const std::string& unit);
  void LoadInterstitial(const std::string& unit) { Load(Format::Interstitial, unit); }
  void LoadRewarded(const std::string& unit) { Load(Format::Rewarded, unit); }
  bool IsReady(const std::string& unit) const;
  void Show(const std::string& unit, const std::string& placement = "");
  // A tap on the showing ad (tests); ignored when none shows.
  void SimulateClick();
  bool isShowing() const { return showing_.has_value(); }
  // Seconds left of the showing ad, 0 when none shows.
  double showSecondsLeft() const;

  void CreateBanner(const std::string& unit, BannerPosition position = BannerPosition::BottomCenter);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);
  void DestroyBanner(const std::string& unit);
  bool isBannerShowing(const std::string& unit) const;
  bool isBannerShowing() const;

  const std::vector<std::string>& record() const { return record_; }
  void ClearRecord() { record_.clear(); }

  // PointerRouter: swallows everything while an ad shows.
  int priority() const override { return kModalPriority; }
  bool Route(const PointerEvent& e) override;
  // Drawable: the overlay and the banners, in screen space.
  void CollectDraws(DrawList& out) override;

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Unit {
    Format format = Format::Interstitial;
    State state = State::Idle;
    uint64_t generation = 0;  // a load that finishes after a newer one began is dropped
  };
  struct Showing {
    std::string unit;
    std::string placement;
    Format format;
    double endsAt;
  };
  struct Banner {
    BannerPosition position;
    bool showing = false;
  };
  void Emit(const std::string& entry, const std::function<void(Listener&)>& call);
  void FinishShow();
  void UpdateDrawing();

  Settings settings_;
  Script script_;
  std::string sdkKey_;
  bool initialized_ = false;
  std::map<std::string, Unit> units_;
  std::optional<Showing> showing_;
  std::map<std::string, Banner> banners_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  std::vector<std::string> record_;
  bool drawing_ = false;
};

}  // namespace platform
