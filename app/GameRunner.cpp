#include "app/GameRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "ad_offers/UIAdDaoju.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "board/GameManager.h"
#include "common/Summary.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "player_state/PlayerDataManager.h"
#include "shell/UIManager.h"

namespace plonq {
namespace {

std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::chrono::milliseconds kSleepSlice{10};

// Taps the lower middle of the screen now and then, as a player would; with no ball left it waits
// for the refill, as a player who does not want the free-balls offer would (a tap on an empty stock
// opens that offer over the board). It takes the coin and money dialogs and the bonus award wheel as
// a player who watches videos would: a moment after one opens it taps the get button, once per
// opening, and claims the prop reward dialog's gift-card pieces, money bars and gold bricks the same
// way. Other dialogs it leaves as a player who declines would.
class AutoPlayer {
 public:
  void Frame(platform::Engine& engine) {
    double now = platform::Time::time();
    if (now < nextTap_) return;
    nextTap_ = now + 0.45;
    if (AcceptRewardDialog(now)) return;
    const int32_t balls = Plonq::PlayerDataManager::Ball();
    if (balls <= 0) return;
    // Balls in stock but none spent for a while: a side view or a dialog is over the board. Leave it
    // as a player who declines would, so a long run keeps playing.
    if (balls < lastBalls_) lastDrop_ = now;
    lastBalls_ = balls;
    if (now - lastDrop_ > kStuckSeconds) {
      lastDrop_ = now;
      if (Plonq::UIManager* hub = Plonq::UIManager::ins) {
        hub->CloseAllDialogUI();
        hub->CloseAdMoneyUI();
      }
      if (Plonq::GameManager* game = Plonq::GameManager::ins;
          game && game->currentGameViewType != Plonq::GameViewType::MainGame)
        game->InMainGame();
      return;
    }
    float x = platform::Random::Range(90.0f, 450.0f);
    float y = platform::Random::Range(600.0f, 820.0f);
    engine.PushPointer({platform::PointerEvent::Type::Down, {x, y}, 0});
    engine.PushPointer({platform::PointerEvent::Type::Up, {x, y}, 0});
  }

 private:
  // A watched dialog: when it was first seen open, and the get taps made on it.
  struct Seen {
    double since = -1;
    double lastTap = -1;
    int taps = 0;
  };
  template <class Dialog>
  static bool Up(Dialog* d) {
    return d && d->gameObject().activeSelf();
  }
  // A player reads the offer for a moment and taps its get button; when no video comes, tries again
  // a little later and, after a few tries, declines. True while the dialog holds the player.
  static bool Watch(Seen& seen, bool up, bool ready, double now, const std::function<void()>& get,
                    const std::function<void()>& decline) {
    if (!up) {
      seen = {};
      return false;
    }
    if (seen.since < 0) seen.since = now;
    if (!ready) return true;  // the spinner, the video or the payout is under way
    if (now - seen.since < kReadSeconds) return true;
    if (seen.lastTap >= 0 && now - seen.lastTap < kRetrySeconds) return true;
    seen.lastTap = now;
    if (seen.taps >= kTries) {
      decline();
      return true;
    }
    ++seen.taps;
    get();
    return true;
  }
  bool AcceptRewardDialog(double now) {
    Plonq::UIManager* hub = Plonq::UIManager::ins;
    if (!hub) return false;
    Plonq::AdCoinUI* coin = hub->adCoinUI.get();
    Plonq::AdMoneyUI* money = hub->adMoneyUI.get();
    Plonq::AdJiliAwardUI* wheel = hub->adJiliAwardUI.get();
    bool held = Watch(
        coinSeen_, Up(coin), coin && !coin->busy, now, [coin] { coin->OnBtnGet(); },
        [coin] { coin->CloseBtnEvent(); });
    held = Watch(
               moneySeen_, Up(money), money && !money->busy, now, [money] { money->OnBtnGet(); },
               [money] { money->CloseBtnEvent(); }) ||
           held;
    held = Watch(
               wheelSeen_, Up(wheel),
               wheel && !wheel->closing() && !wheel->paying() && !wheel->waitingForVideo(), now,
               [wheel] { wheel->OnBtnFree(); }, [wheel] { wheel->OnBtnClose(); }) ||
           held;
    // The prop reward dialog: its first claim of a kind is free, later ones take a video.
    Plonq::UIAdDaoju* prop = hub->uiDaoju.get();
    held = Watch(
               propSeen_, Up(prop), prop && !prop->claiming(), now, [prop] { prop->AdBtnsOnClick(); },
               [prop] { prop->CloseBtnOnClick(); }) ||
           held;
    return held;
  }

  static constexpr double kStuckSeconds = 15.0;
  static constexpr double kReadSeconds = 1.5;
  static constexpr double kRetrySeconds = 3.0;
  static constexpr int kTries = 3;
  Seen coinSeen_, moneySeen_, wheelSeen_, propSeen_;
  double nextTap_ = 1.0;
  double lastDrop_ = 0.0;
  int32_t lastBalls_ = 0;
};

std::string FormatMs(double ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", ms);
  return buf;
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  ParseResult parsed = ParseOptions(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "plonq: %s\nTry 'plonq --help'.\n", parsed.error.c_str());
    return 2;
  }
  const Options& opt = parsed.options;
  if (opt.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("plonq %s\n", PLONQ_VERSION);
    return 0;
  }

  SessionOptions so;
  so.headless = opt.headless;
  if (!so.headless && !platform::Renderer::DisplayAvailable()) {
    std::fprintf(stderr, "plonq: no display found, running headless\n");
    so.headless = true;
  }
  so.mute = opt.mute || so.headless;
  so.scale = opt.scale;
  so.seed = opt.seed;
  so.dataDir = opt.dataDir;
  so.rewardServer = opt.rewardServer;
  so.caFile = opt.caFile;
  // The window's game finds out for itself whether the reward server can be reached.
  so.probeReachability = true;

  // Before the start: a signal during it ends the run at the first frame, with the quit saves.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  GameSession session(so);
  std::string error;
  if (!session.Start(&error)) {
    std::fprintf(stderr, "plonq: %s\n", error.c_str());
    if (platform::Renderer* window = session.renderer()) window->ShowError("plonq cannot start", error);
    switch (session.failure()) {
      case StartFailure::StoreUnwritable:
        return kExitStoreUnwritable;
      case StartFailure::FolderInUse:
        return kExitFolderInUse;
      default:
        return 1;
    }
  }
  bool headless = session.options().headless;

  AutoPlayer autoplayer;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  double costMs = 0;
  int64_t frames = 0;
  auto* renderer = session.renderer();
  while (!g_interrupted && !platform::Application::quitRequested() &&
         !(renderer && renderer->closeRequested())) {
    if (opt.seconds && platform::Time::time() + 1e-6 >= *opt.seconds) break;
    double dt = kFrameSeconds;
    auto frameStart = Clock::now();
    if (!headless && opt.speed > 0) {
      // Real time drives the window; --speed scales it.
      dt = std::chrono::duration<double>(frameStart - last).count() * opt.speed;
    }
    last = frameStart;
    if (opt.autoplay) autoplayer.Frame(session.engine());
    session.Frame(dt);
    auto frameEnd = Clock::now();
    costMs += std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
    ++frames;
    if (opt.speed > 0 && headless) {
      // In slices, so a signal ends even a slow run within a frame's worth of waiting.
      auto target = frameStart + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(kFrameSeconds / opt.speed));
      while (!g_interrupted && Clock::now() < target)
        std::this_thread::sleep_until(std::min(target, Clock::now() + kSleepSlice));
    } else if (!headless) {
      // Vsync paces the window; this only keeps a frame from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  int code = 0;
  if (!opt.screenshot.empty() && renderer && !renderer->SaveScreenshot(opt.screenshot)) code = 1;
  session.Shutdown();

  std::ostringstream secs;
  secs.precision(3);
  secs << std::fixed << platform::Time::time();
  std::string line = Summary::Line({{"frames", std::to_string(frames)},
                                    {"frame_ms", FormatMs(frames ? costMs / static_cast<double>(frames) : 0)},
                                    {"seconds", secs.str()}});
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return code;
}

}  // namespace plonq
