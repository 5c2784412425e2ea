// One board frame of the real game (logic, physics, tweens, headless render)
// with 30, 100 and 250 balls in flight, beside raw Box2D stepping the same
// bodies among the same cells, both built from assets/scene/board.json. Each
// frame holds exactly one fixed step, so the two times compare directly. The
// closing lines give, per ball count, the median of paired raw/board rounds
// (aims: 3x at 30 balls, 4x at 100 and 250) and how many times faster than
// real time the board plays.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSession.h"
#include "bench/PairedRatio.h"
#include "board/BallManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/tween/QuickAnimator.h"
#include "platform/tween/Tweens.h"
#include "player_state/PlayerDataManager.h"
#include "tests/support/RefusingLoopback.h"

namespace {

using json = nlohmann::json;

constexpr int kBalls = 30;  // the Google Benchmark pair's count
constexpr float kDeathY = -10.0f;
constexpr float kDt = 0.02f;
constexpr int kWarmUpFrames = 300;

// The designer values both fields are built from.
struct BoardValues {
  b2Vec2 gravity{0, -20};
  int velocityIterations = 8, positionIterations = 3;
  float ballRadius = 0.24f, ballBounce = 0.25f, ballFriction = 0.05f, ballDensity = 1;
  // The cells' centres; every cell is a circle of radius 0.3 (empty cells too: the raw side
  // never empties them, which if anything makes it the busier of the two).
  std::vector<b2Vec2> cells;
  float columnGap = 1.2f, cellRadius = 0.3f, cellBounce = 0.3f, cellFriction = 0.05f;
  float wallHalfWidth = 5.06f, wallThickness = 1, wallHeight = 40, wallBounce = 0.3f;
  float dropY = 10;  // one unit above the top edge of an 18-unit-tall view centred on 0

  static BoardValues Load() {
    BoardValues v;
    std::ifstream in(std::string(PLONQ_ASSETS_DIR) + "/scene/board.json");
    json cfg = json::parse(in, nullptr, false);
    if (cfg.is_discarded() || !cfg.is_object()) {
      std::fprintf(stderr, "bench_board: board.json unreadable; using built-in values\n");
      return v;
    }
    auto num = [](const json& o, const char* key, auto fallback) {
      using T = decltype(fallback);
      return o.is_object() && o.contains(key) && o[key].is_number() ? o[key].get<T>() : fallback;
    };
    const json& phys = cfg.value("physics", json::object());
    if (phys.contains("gravity") && phys["gravity"].is_array() && phys["gravity"].size() == 2)
      v.gravity = {phys["gravity"][0].get<float>(), phys["gravity"][1].get<float>()};
    v.velocityIterations = num(phys, "velocityIterations", v.velocityIterations);
    v.positionIterations = num(phys, "positionIterations", v.positionIterations);
    const json& b = cfg.value("ball", json::object());
    v.ballRadius = num(b, "radius", v.ballRadius);
    v.ballBounce = num(b, "bounciness", v.ballBounce);
    v.ballFriction = num(b, "friction", v.ballFriction);
    v.ballDensity = num(b, "density", v.ballDensity);
    const json& p = cfg.value("cells", json::object());
    v.columnGap = num(p, "columnGap", v.columnGap);
    v.cellBounce = num(p, "bounciness", v.cellBounce);
    v.cellFriction = num(p, "friction", v.cellFriction);
    if (p.contains("areas") && p["areas"].is_array())
      for (const json& area : p["areas"]) {
        if (!area.is_object() || !area.contains("rows") || !area["rows"].is_array()) continue;
        for (const json& row : area["rows"]) {
          const int n = num(row, "columns", 0);
          const float y = num(row, "y", 0.0f);
          const float x0 = -0.5f * static_cast<float>(n - 1) * v.columnGap;
          for (int c = 0; c < n; ++c) v.cells.push_back({x0 + static_cast<float>(c) * v.columnGap, y});
        }
      }
    const json& w = cfg.value("walls", json::object());
    v.wallHalfWidth = num(w, "halfWidth", v.wallHalfWidth);
    v.wallThickness = num(w, "thickness", v.wallThickness);
    v.wallHeight = num(w, "height", v.wallHeight);
    v.wallBounce = num(w, "bounciness", v.wallBounce);
    const json& cam = cfg.value("camera", json::object());
    v.dropY = num(cam, "orthographicSize", 9.0f) + 1;
    return v;
  }
};

// The same sequence of drop xs for both fields, across the board's inner width.
struct DropPoints {
  uint32_t state = 12345;
  float halfWidth = 4.5f;
  float Next() {
    state = state * 1664525u + 1013904223u;
    const float u = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    return -halfWidth + u * 2 * halfWidth;
  }
};

// --- Raw Box2D -----------------------------------------------------------------

struct RawBoard {
  BoardValues v = BoardValues::Load();
  b2World world{v.gravity};
  std::vector<b2Body*> balls;
  DropPoints drops;

  explicit RawBoard(int count = kBalls) {
    drops.halfWidth = v.wallHalfWidth - 0.5f;
    b2CircleShape cell;
    cell.m_radius = v.cellRadius;
    b2FixtureDef pf;
    pf.shape = &cell;
    pf.friction = v.cellFriction;
    pf.restitution = v.cellBounce;
    for (const b2Vec2& at : v.cells) {
      b2BodyDef def;
      def.position = at;
      world.CreateBody(&def)->CreateFixture(&pf);
    }
    b2PolygonShape wall;
    wall.SetAsBox(v.wallThickness * 0.5f, v.wallHeight * 0.5f);
    b2FixtureDef wf;
    wf.shape = &wall;
    wf.restitution = v.wallBounce;
    for (int side : {-1, 1}) {
      b2BodyDef def;
      def.position.Set(static_cast<float>(side) * (v.wallHalfWidth + v.wallThickness * 0.5f), 0);
      world.CreateBody(&def)->CreateFixture(&wf);
    }
    b2CircleShape ball;
    ball.m_radius = v.ballRadius;
    b2FixtureDef bf;
    bf.shape = &ball;
    bf.density = v.ballDensity;
    bf.friction = v.ballFriction;
    bf.restitution = v.ballBounce;
    for (int i = 0; i < count; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      // Staggered in height above the board, as balls dropped one after another are.
      def.position.Set(drops.Next(), v.dropY + static_cast<float>(i) * 0.6f);
      b2Body* b = world.CreateBody(&def);
      b->CreateFixture(&bf);
      balls.push_back(b);
    }
  }

  void Step() {
    world.Step(kDt, v.velocityIterations, v.positionIterations);
    for (b2Body* b : balls) {
      if (b->GetPosition().y >= kDeathY) continue;
      b->SetTransform(b2Vec2(drops.Next(), v.dropY), 0.0f);
      b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      b->SetAngularVelocity(0.0f);
    }
  }
};

// --- The real session --------------------------------------------------------------

// The game as the executable runs it, headless, on a fresh data folder; the
// board keeps `target` balls in flight by dropping a new one for each that dies. Its reward
// server is a refusing loopback port: the shipped address would be looked up on every run.
struct SessionBoard {
  std::filesystem::path dir;
  plonq::test::RefusingLoopback server;
  int target = kBalls;
  std::unique_ptr<plonq::GameSession> session;
  DropPoints drops;
  bool ok = false;

  SessionBoard() {
    std::string templ = (std::filesystem::temp_directory_path() / "plonq-bench-board-XXXXXX").string();
    if (char* made = ::mkdtemp(templ.data())) dir = made;
    plonq::SessionOptions so;
    so.headless = true;
    so.mute = true;
    so.seed = 12345;
    so.dataDir = dir.string();
    so.rewardServer = server.Root();
    session = std::make_unique<plonq::GameSession>(so);
    std::string error;
    if (!session->Start(&error)) {
      std::fprintf(stderr, "bench_board: %s\n", error.c_str());
      return;
    }
    Plonq::PlayerDataManager::MainGameGuideProgress(1);
    for (int i = 0; i < 500; ++i) session->Frame(kDt);  // past the loading screen
    if (!Plonq::BallManager::ins) {
      std::fprintf(stderr, "bench_board: the session has no board\n");
      return;
    }
    drops.halfWidth = BoardValues::Load().wallHalfWidth - 0.5f;
    ok = true;
  }
  ~SessionBoard() {
    session.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  int InFlight() const {
    int n = 0;
    for (const auto& r : Plonq::BallManager::ins->ballPool)
      if (r && r->activeSelf()) ++n;
    return n;
  }
  // Tops the board up to `target` balls, one drop per frame at most so they arrive
  // staggered as tapped balls do.
  void Frame() {
    if (InFlight() < target) Plonq::BallManager::ins->DropBall(drops.Next());
    session->Frame(kDt);
  }
};

SessionBoard* gSession = nullptr;  // one session for everything: it is costly to start

SessionBoard* TheSession() {
  if (!gSession) {
    gSession = new SessionBoard;
    for (int i = 0; gSession->ok && i < kWarmUpFrames; ++i) gSession->Frame();
  }
  return gSession;
}

// Ends the session and removes its data folder, so runs leave nothing behind in the temp folder.
int EndSession(int code) {
  delete gSession;
  gSession = nullptr;
  return code;
}

void BM_RawBoardPhysics(benchmark::State& state) {
  RawBoard board;
  for (int i = 0; i < kWarmUpFrames; ++i) board.Step();
  for (auto _ : state) board.Step();
}
BENCHMARK(BM_RawBoardPhysics);

void BM_BoardFrame(benchmark::State& state) {
  SessionBoard* board = TheSession();
  board->target = kBalls;
  if (!board->ok) {
    state.SkipWithError("the session did not start");
    return;
  }
  int64_t inFlight = 0;
  for (auto _ : state) {
    board->Frame();
    inFlight += board->InFlight();
  }
  state.counters["balls"] =
      benchmark::Counter(static_cast<double>(inFlight) / static_cast<double>(state.iterations()));
  // Live tweens at the end: a count that keeps growing with the run is a leak, and every lookup
  // of a target's tweens walks them all.
  state.counters["tweens"] = benchmark::Counter(static_cast<double>(platform::Tweens::ActiveCount()));
  if (const platform::QuickAnimator* quick = platform::QuickAnimator::Find())
    state.counters["popups"] = benchmark::Counter(static_cast<double>(quick->ActiveCount()));
}
BENCHMARK(BM_BoardFrame);

// Raw and board rounds alternate in one process at each ball count; the board's session is shared
// and only its target count changes, the raw field is built afresh for each count.
void PairedRounds(int rounds, int steps) {
  SessionBoard* board = TheSession();
  if (!board->ok) {
    std::fprintf(stderr, "bench_board: the session did not start\n");
    return;
  }
  for (const auto& [count, aim] : {std::pair{30, 3.0}, std::pair{100, 4.0}, std::pair{250, 4.0}}) {
    RawBoard raw(count);
    for (int i = 0; i < kWarmUpFrames; ++i) raw.Step();
    board->target = count;
    for (int i = 0; i < kWarmUpFrames + count; ++i) board->Frame();
    const auto r =
        plonq::bench::PairedRatio::Run([&] { raw.Step(); }, [&] { board->Frame(); }, rounds, steps);
    const platform::QuickAnimator* quick = platform::QuickAnimator::Find();
    r.Print("board frame / raw physics, " + std::to_string(count) + " balls (" +
                std::to_string(board->InFlight()) + " in flight, " +
                std::to_string(platform::Tweens::ActiveCount()) + " tweens, " +
                std::to_string(quick ? quick->ActiveCount() : 0) + " pop-ups)",
            aim);
    if (r.measuredNs > 0)
      std::printf("  headless play at %d balls: %.0fx real time\n", count, kDt * 1e9 / r.measuredNs);
  }
}

// Start-up to the first frame, headless and muted, each on a fresh data folder (a first launch): the
// median and the spread of `runs` starts. Beside it, a returning player's launch (the same folder
// started again) and the first start of the process, which also pays what a process loads once
// (sprite looks, the crypto library's set-up) and warms the file cache, so the medians leave it out.
// The CPU time is this thread's, split into our own code and the kernel's (file writes and syncs); the
// kernel apportions the split by clock ticks, so it is a rough guide where the total is exact.
struct StartUp {
  double wallMs = 0, userMs = 0, sysMs = 0;
  double cpuMs() const { return userMs + sysMs; }
};

std::optional<StartUp> TimeOneStart(const std::string& dataDir, const std::string& rewardServer) {
  const auto cpuNow = [] {
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    const auto ms = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
    };
    return std::pair{ms(ru.ru_utime), ms(ru.ru_stime)};
  };
  plonq::SessionOptions so;
  so.headless = true;
  so.mute = true;
  so.seed = 12345;
  so.dataDir = dataDir;
  so.rewardServer = rewardServer;
  const auto start = std::chrono::steady_clock::now();
  const auto [user0, sys0] = cpuNow();
  plonq::GameSession session(so);
  std::string error;
  if (!session.Start(&error)) {
    std::fprintf(stderr, "bench_board: %s\n", error.c_str());
    return std::nullopt;
  }
  session.Frame(kDt);
  const auto [user1, sys1] = cpuNow();
  StartUp t{std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            user1 - user0, sys1 - sys0};
  session.Shutdown();
  return t;
}

void StartUpTimes(int runs) {
  std::vector<StartUp> fresh, again;
  StartUp first;
  plonq::test::RefusingLoopback server;
  for (int i = 0; i <= runs; ++i) {
    std::string templ = (std::filesystem::temp_directory_path() / "plonq-bench-start-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) return;
    const auto a = TimeOneStart(templ, server.Root());
    const auto b = a ? TimeOneStart(templ, server.Root()) : std::nullopt;
    std::error_code ec;
    std::filesystem::remove_all(templ, ec);
    if (!a || !b) return;
    if (i == 0) {
      first = *a;
    } else {
      fresh.push_back(*a);
      again.push_back(*b);
    }
  }
  if (fresh.empty()) return;
  const auto median = [](const std::vector<StartUp>& v, double (*of)(const StartUp&)) {
    std::vector<double> x;
    for (const StartUp& t : v) x.push_back(of(t));
    std::sort(x.begin(), x.end());
    return x[x.size() / 2];
  };
  const auto wall = [](const StartUp& t) { return t.wallMs; };
  const auto cpu = [](const StartUp& t) { return t.cpuMs(); };
  const auto user = [](const StartUp& t) { return t.userMs; };
  const auto sys = [](const StartUp& t) { return t.sysMs; };
  std::vector<double> walls;
  for (const StartUp& t : fresh) walls.push_back(t.wallMs);
  const double cpuMedian = median(fresh, cpu);
  std::printf(
      "start-up to the first frame, headless and muted (median of %zu): %.1f ms (all %.1f-%.1f), %.1f ms of "
      "CPU time (aim 30) %s\n",
      fresh.size(), median(fresh, wall), *std::min_element(walls.begin(), walls.end()),
      *std::max_element(walls.begin(), walls.end()), cpuMedian, cpuMedian <= 30 ? "ok" : "OVER");
  std::printf("  of the CPU time (medians): %.1f ms in our code, %.1f ms in the kernel\n",
              median(fresh, user), median(fresh, sys));
  std::printf(
      "  a returning player's start (the same folder again): %.1f ms, %.1f ms of CPU time (%.1f + %.1f)\n",
      median(again, wall), median(again, cpu), median(again, user), median(again, sys));
  std::printf("  the process's first start: %.1f ms, %.1f ms of CPU time (%.1f + %.1f)\n", first.wallMs,
              first.cpuMs(), first.userMs, first.sysMs);
  std::fflush(stdout);
}

}  // namespace

// Google Benchmark's own pair first (each alone, for a profile or a quick look), then the paired
// rounds that give the ratios; `--rounds=N` and `--steps=N` size them (0 rounds: none), `--startups=N`
// the start-up timing; `--frames=N` runs N board frames alone and exits.
int main(int argc, char** argv) {
  platform::Log::SetEnabled(false);
  int rounds = 31, steps = 60, startups = 9, frames = 0;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--rounds=", 0) == 0)
      rounds = std::max(0, std::atoi(a.c_str() + 9));
    else if (a.rfind("--startups=", 0) == 0)
      startups = std::max(0, std::atoi(a.c_str() + 11));
    else if (a.rfind("--steps=", 0) == 0)
      steps = std::max(1, std::atoi(a.c_str() + 8));
    else if (a.rfind("--frames=", 0) == 0)
      frames = std::max(0, std::atoi(a.c_str() + 9));
    else
      rest.push_back(argv[i]);
  }
  // An exact count of 30-ball frames after the warm-up and nothing else, for an instruction counter:
  // two counts differ by exactly the frames between them.
  if (frames > 0) {
    SessionBoard* board = TheSession();
    for (int i = 0; board->ok && i < frames; ++i) board->Frame();
    std::printf("%d board frames, %d balls in flight\n", frames, board->ok ? board->InFlight() : 0);
    return EndSession(board->ok ? 0 : 1);
  }
  int n = static_cast<int>(rest.size());
  if (startups > 0) StartUpTimes(startups);
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (rounds > 0) PairedRounds(rounds, steps);
  return EndSession(0);
}
