/*
 * Plays out ads without a network. Each ad unit in units_ moves from Idle through Loading and
 * Ready to Showing and back to Idle. Load and Show change the state at once and post the outcome,
 * which reaches the listeners through Emit after being written to record_. From Show until
 * FinishShow, showing_ is set, which makes Route claim pointer events and CollectDraws paint the
 * overlay. Banners live apart in banners_ and have no callbacks.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/resources/JsonRead.h"

namespace platform {
namespace {
const char* FormatName(AdNetwork::Format f) {
  return f == AdNetwork::Format::Rewarded ? "rewarded" : "interstitial";
}
// The layout area of CollectDraws, with y growing upwards: a bottom banner is centred at y = 25, a
// top one at 960 - 25 = 935.
constexpr float kScreenW = 540, kScreenH = 960, kBannerH = 50;
}  // namespace

AdNetwork::Settings AdNetwork::Settings::FromJson(const nlohmann::json& ads) {
  Settings s;
  // Out-of-range values are pulled in, not rejected: a delay of -2 becomes 0 and a fill rate of
  // 1.7 becomes 1.
  s.initDelaySeconds = std::max(0.0, JsonRead::Number(ads, "initDelaySeconds", s.initDelaySeconds));
  s.loadDelaySeconds = std::max(0.0, JsonRead::Number(ads, "loadDelaySeconds", s.loadDelaySeconds));
  s.showSeconds = std::max(0.0, JsonRead::Number(ads, "showSeconds", s.showSeconds));
  s.fillRate = std::clamp(JsonRead::Number(ads, "fillRate", s.fillRate), 0.0, 1.0);
  s.noFillErrorCode = static_cast<int>(JsonRead::Int(ads, "noFillErrorCode", s.noFillErrorCode));
  s.displayErrorCode = static_cast<int>(JsonRead::Int(ads, "displayErrorCode", s.displayErrorCode));
  return s;
}

AdNetwork::AdNetwork(Settings settings) : settings_(settings) {}

AdNetwork::~AdNetwork() {
  // drawing_ tells whether this object is registered, so the registry is left alone when nothing
  // was being drawn.
  if (drawing_) DrawRegistry::Remove(this);
  if (Engine* e = Engine::Current()) e->RemovePointerRouter(this);
}

void AdNetwork::Attach(Engine& engine) {
  SimulatedService::Attach(engine);
  engine.AddPointerRouter(this);
}

int AdNetwork::AddListener(Listener listener) {
  // Ids start at 1 and only grow, so the id of a removed listener is not handed to a later one.
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void AdNetwork::RemoveListener(int id) {
  std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

// The entry is recorded before any listener runs, so whatever a listener triggers comes after it
// in record_. A listener may add or remove listeners, itself included, so the loop walks a copy:
// those added meanwhile miss this event, and the lookup in listeners_ skips those removed
// meanwhile. A listener may also destroy this object, which is why the token is checked before
// listeners_ is touched again.
void AdNetwork::Emit(const std::string& entry, const std::function<void(Listener&)>& call) {
  record_.push_back(entry);
  auto alive = aliveToken();
  auto snapshot = listeners_;
  for (auto& [id, l] : snapshot) {
    if (alive.expired() || !*alive.lock()) return;
    bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [id = id](auto& p) { return p.first == id; });
    if (still) call(l);
  }
}

// In the draw registry only while there is something to draw, so an idle
// stand-in never outlives the registry at process exit.
void AdNetwork::UpdateDrawing() {
  const bool want = showing_.has_value() || isBannerShowing();
  // Keeps Add and Remove paired: a second banner shown while the first is up does not register
  // this object twice.
  if (want == drawing_) return;
  drawing_ = want;
  if (want) DrawRegistry::Add(this);
  else DrawRegistry::Remove(this);
}

void AdNetwork::SetSdkKey(const std::string& key) {
  sdkKey_ = key;
  record_.push_back("SetSdkKey");  // the key itself stays out of every record
}

void AdNetwork::Initialize(std::function<void()> onInitialized) {
  record_.push_back("Initialize");
  if (sdkKey_.empty()) Log::Warning("ads: initialising without an SDK key");
  Post(
      settings_.initDelaySeconds,
      [this, cb = std::move(onInitialized)] {
        // Set before the callback, so isInitialized() is already true inside it.
        initialized_ = true;
        record_.push_back("OnInitialized");
        if (cb) cb();
      },
      Clock::Game);
}

// The format is fixed by the Load that leaves Idle. Loading the same unit again before it is back
// to Idle changes nothing, even with another format.
void AdNetwork::Load(Format format, const std::string& unit) {
  record_.push_back(std::string("Load ") + FormatName(format) + " " + unit);
  if (unit.empty()) {
    Log::Warning("ads: load without an ad unit id");
    return;
  }
  Unit& u = units_[unit];
  if (u.state != State::Idle) return;  // already loading, loaded or showing
  u.format = format;
  u.state = State::Loading;
  const uint64_t generation = ++u.generation;
  // The task takes copies of the unit id and generation and looks the unit up again when it runs,
  // acting only if that same load is still pending.
  Post(settings_.loadDelaySeconds, [this, unit, generation] {
    Unit& u = units_[unit];
    if (u.generation != generation || u.state != State::Loading) return;
    bool filled;
    // The script decides first, then a rate of 1 or 0, all without taking a number from Random, so
    // the sequence other code sees does not shift. Otherwise a rate of 0.3 fills when the draw is
    // below 0.3.
    if (script_.fill)
      filled = *script_.fill;
    else if (settings_.fillRate >= 1.0)
      filled = true;
    else if (settings_.fillRate <= 0.0)
      filled = false;
    else
      filled = Random::RangeDouble(0.0, 1.0) < settings_.fillRate;
    if (filled) {
      // The new state is in place before Emit, so a listener can call Show straight from onLoaded;
      // in the same way a failed unit is Idle again and can be loaded from onLoadFailed.
      u.state = State::Ready;
      Emit("OnLoaded " + unit, [&](Listener& l) {
        if (l.onLoaded) l.onLoaded(unit);
      });
    } else {
      u.state = State::Idle;
      // Copied so that the record and every listener get the same code even if a listener changes
      // the settings.
      const int code = settings_.noFillErrorCode;
      Emit("OnLoadFailed " + unit + " " + std::to_string(code), [&](Listener& l) {
        if (l.onLoadFailed) l.onLoadFailed(unit, code);
      });
    }
  });
}

bool AdNetwork::IsReady(const std::string& unit) const {
  auto it = units_.find(unit);
  return it != units_.end() && it->second.state == State::Ready;
}

void AdNetwork::Show(const std::string& unit, const std::string& placement) {
  record_.push_back("Show " + unit + " " + placement);
  auto it = units_.find(unit);
  const bool ready = it != units_.end() && it->second.state == State::Ready;
  // Three cases fail here: the unit is not ready, another ad is up, or the script says so. When
  // another ad is up, a ready unit stays Ready and can be shown later.
  if (!ready || showing_ || script_.failDisplay) {
    // A ready ad whose display fails is spent, as with a real network.
    if (ready && !showing_) it->second.state = State::Idle;
    const int code = settings_.displayErrorCode;
    // Posted even with no delay, so the caller is not called back from inside Show.
    Post(0, [this, unit, code] {
      Emit("OnDisplayFailed " + unit + " " + std::to_string(code), [&](Listener& l) {
        if (l.onDisplayFailed) l.onDisplayFailed(unit, code);
      });
    });
    return;
  }
  it->second.state = State::Showing;
  // Modal from this moment: input of the rest of this frame is swallowed too.
  showing_ = Showing{unit, placement, it->second.format, Time::unscaledTime() + settings_.showSeconds};
  UpdateDrawing();
  Post(0, [this, unit] {
    Emit("OnDisplayed " + unit, [&](Listener& l) {
      if (l.onDisplayed) l.onDisplayed(unit);
    });
  });
  // This task is what ends the ad; endsAt in showing_ only feeds the countdown.
  Post(settings_.showSeconds, [this] { FinishShow(); });
}

void AdNetwork::FinishShow() {
  if (!showing_) return;
  // Copied because reset() destroys the original, while the callbacks still need the unit,
  // placement and format. Clearing showing_ and setting the unit Idle before any callback lets a
  // listener load or show the next ad from onHidden.
  Showing s = *showing_;
  showing_.reset();
  UpdateDrawing();
  units_[s.unit].state = State::Idle;
  auto reward = [&] {
    Emit("OnRewardReceived " + s.unit + " " + s.placement, [&](Listener& l) {
      if (l.onRewardReceived) l.onRewardReceived(s.unit, s.placement);
    });
  };
  auto hidden = [&] {
    Emit("OnHidden " + s.unit, [&](Listener& l) {
      if (l.onHidden) l.onHidden(s.unit);
    });
  };
  auto alive = aliveToken();
  const bool rewarded = s.format == Format::Rewarded;
  // With BeforeHide the order is OnRewardReceived, OnHidden; with AfterHide it is reversed; with
  // None only OnHidden comes. Interstitials give no reward whatever the script says.
  if (rewarded && script_.reward == Reward::BeforeHide) reward();
  if (alive.expired()) return;
  hidden();
  if (alive.expired()) return;
  if (rewarded && script_.reward == Reward::AfterHide) reward();
}

void AdNetwork::SimulateClick() {
  if (!showing_) return;
  // The id is copied since the ad may have ended by the time the task runs. A click does not end
  // the ad.
  std::string unit = showing_->unit;
  Post(0, [this, unit] {
    Emit("OnClicked " + unit, [&](Listener& l) {
      if (l.onClicked) l.onClicked(unit);
    });
  });
}

double AdNetwork::showSecondsLeft() const {
  // The clock can pass endsAt before FinishShow has run, hence the floor at 0.
  return showing_ ? std::max(0.0, showing_->endsAt - Time::unscaledTime()) : 0.0;
}

void AdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
  record_.push_back("CreateBanner " + unit);
  banners_[unit] = Banner{position, false};
}

void AdNetwork::ShowBanner(const std::string& unit) {
  record_.push_back("ShowBanner " + unit);
  auto it = banners_.find(unit);
  if (it == banners_.end()) {
    Log::Warning("ads: ShowBanner of " + unit + " before CreateBanner");
    return;
  }
  it->second.showing = true;
  UpdateDrawing();
}

void AdNetwork::HideBanner(const std::string& unit) {
  record_.push_back("HideBanner " + unit);
  // Hiding an unknown banner is recorded but gives no warning, unlike showing one.
  if (auto it = banners_.find(unit); it != banners_.end()) it->second.showing = false;
  UpdateDrawing();
}

void AdNetwork::DestroyBanner(const std::string& unit) {
  record_.push_back("DestroyBanner " + unit);
  banners_.erase(unit);
  UpdateDrawing();
}

bool AdNetwork::isBannerShowing(const std::string& unit) const {
  auto it = banners_.find(unit);
  return it != banners_.end() && it->second.showing;
}

bool AdNetwork::isBannerShowing() const {
  return std::any_of(banners_.begin(), banners_.end(), [](auto& b) { return b.second.showing; });
}

bool AdNetwork::Route(const PointerEvent&) { return showing_.has_value(); }

void AdNetwork::CollectDraws(DrawList& out) {
  for (const auto& [unit, b] : banners_) {
    if (!b.showing) continue;
    DrawCmd strip;
    strip.space = DrawSpace::Screen;
    // One below the overlay, so a full-screen ad covers the banners.
    strip.sortingOrder = kOverlaySortingOrder - 1;
    const float y = b.position == BannerPosition::BottomCenter ? kBannerH / 2 : kScreenH - kBannerH / 2;
    strip.center = {kScreenW / 2, y};
    strip.size = {kScreenW, kBannerH};
    strip.color = {0.15f, 0.15f, 0.18f, 1};
    strip.text = "Test banner";
    strip.fontSize = 20;
    out.Add(strip);
  }
  if (!showing_) return;
  DrawCmd back;
  back.space = DrawSpace::Screen;
  back.sortingOrder = kOverlaySortingOrder;
  back.center = {kScreenW / 2, kScreenH / 2};
  back.size = {kScreenW, kScreenH};
  back.color = {0.02f, 0.02f, 0.05f, 0.94f};
  out.Add(back);

  // Copying the backdrop carries over its screen space and sorting order; the countdown below
  // copies the title in turn, with its colour, size and bold text.
  DrawCmd title = back;
  title.color = Color::white();
  title.center = {kScreenW / 2, kScreenH * 0.62f};
  title.size = {kScreenW, 80};
  title.text = showing_->format == Format::Rewarded ? "Rewarded test ad" : "Test ad";
  title.fontSize = 40;
  title.bold = true;
  out.Add(title);

  DrawCmd count = title;
  count.center = {kScreenW / 2, kScreenH * 0.45f};
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is up.
  count.text = std::to_string(static_cast<int>(std::ceil(showSecondsLeft())));
  count.fontSize = 96;
  out.Add(count);
}

}  // namespace platform
