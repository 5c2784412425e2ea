/*
 * Drives a real SDL window through the engine loop and checks both directions: the scene comes
 * back as a screenshot, and queued SDL events come out as pointer, application, close and text
 * events. The fixture opens the renderer, registers it as an engine system and adds a recording
 * router, so a test pushes SDL events, calls engine.Step and then reads what was recorded.
 * Expected positions are worked out from the actual window size, which need not match the 540x960
 * logical frame. The last test needs no window and drives TextInput directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LookTable.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextInput.h"
#include "render_test_util.h"

// These open a real window; CI runs them under xvfb-run, elsewhere they skip.

// The X11, D-Bus and GL driver libraries behind SDL video keep allocations
// they never free; they are not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by its C name, hence the extern "C". Each
  // newline-separated pattern is matched against the frames of a leak's stack, so naming a library
  // covers the allocations made through it.
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX\nleak:libGL.so\nleak:_dri.so\nleak:libLLVM\n"
         "leak:libgallium\nleak:libEGL\n";
}

namespace platform {
namespace {
using test::ColorText;
using test::Near;
using test::Png;
using test::TempDir;

// Stores copies in arrival order, so a test can read the events after the step that delivered
// them.
class Recorder : public PointerRouter {
 public:
  bool Route(const PointerEvent& e) override {
    events.push_back(e);
    return true;
  }
  std::vector<PointerEvent> events;
};

// Far from kRed in the red channel (0.0625 against 1), so one pixel tells the sprite from the
// cleared background.
const Color kBackground{0.0625f, 0.125f, 0.25f, 1};
const Color kRed{1, 0, 0, 1};

class SdlRendererTest : public ::testing::Test {
 protected:
  // The display check comes first because everything after it needs video. GoogleTest runs
  // TearDown even after a skip or a failed assertion here, so TearDown must cope with a renderer
  // that was never created.
  void SetUp() override {
    if (!Renderer::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run for these)";
    // Keep video started for the whole run, so the GL driver stays loaded and
    // the leak checker can name (and skip) its allocations.
    static bool keepVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The static keeps the first result for the whole process: if video fails to start once, later
    // tests fail here too and do not try again.
    ASSERT_TRUE(keepVideo);
    LookTable::Instance().LoadFile(LookTable::DefaultPath());
    renderer = Renderer::CreateSdl();
    RenderOptions options;
    options.title = "plonq render test";
    ASSERT_TRUE(renderer->Open(options));
    // The factory returns the base type; the helpers below need the window id and window size,
    // which they read through SdlRenderer.
    sdl = dynamic_cast<SdlRenderer*>(renderer.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(renderer->windowed());
    // The engine gets raw pointers to the renderer and the recorder. The fixture stays the owner,
    // and TearDown unregisters both while they are still alive.
    engine.AddSystem(renderer.get());
    engine.AddPointerRouter(&recorder);

    GameObject* cam = engine.scene().CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = kBackground;
    GameObject* sprite = engine.scene().CreateObject("sprite");
    // A 2x2 unit square at the origin: the screenshot test finds it at the centre of the frame,
    // (270, 480), while (30, 30) stays background.
    sprite->transform().setPosition({0, 0, 0});
    auto* sr = sprite->AddComponent<SpriteRenderer>("white");
    sr->setColor(kRed);
    sr->setSize({2, 2});
    // Let the window's own start-up events (exposure, focus) go by first.
    for (int i = 0; i < 5; ++i) {
      engine.Step(1.0 / 60);
      SDL_Delay(10);
    }
    // Start each test with an empty list, since the tests assert exact event counts.
    recorder.events.clear();
  }
  void TearDown() override {
    if (renderer) engine.RemoveSystem(renderer.get());
    engine.RemovePointerRouter(&recorder);
  }

  // Where a logical point is in the window, by the letterbox rule (the frame
  // is the largest 9:16 rectangle, centred).
  Vec2 WindowPoint(Vec2 logical) const {
    // The smaller ratio keeps the whole frame visible, and y is flipped because window y grows
    // downwards. In an 800x960 window s is min(1.48, 1) = 1, ox is 130 and oy is 0, so logical
    // (270, 480) lands on (400, 480) and logical (0, 0) on (130, 960).
    Vec2 w = sdl->windowSize();
    float s = std::min(w.x / 540, w.y / 960);
    float ox = (w.x - 540 * s) / 2, oy = (w.y - 960 * s) / 2;
    return {ox + logical.x * s, oy + (960 - logical.y) * s};
  }
  // One and a half window pixels in logical units. PushMouse cuts coordinates to whole pixels,
  // which costs up to one pixel; at half scale the tolerance is 1.5 / 0.5 = 3 logical units.
  float Tolerance() const {
    Vec2 w = sdl->windowSize();
    return 1.5f / std::min(w.x / 540, w.y / 960);
  }

  // SDL_Event is a union, so motion and button events must fill their own member. The button state
  // of a motion event stays zero, which leaves the button-down pushed before it as the sign of a
  // drag.
  void PushMouse(Uint32 type, Vec2 window, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = sdl->windowId();
      e.motion.x = static_cast<Sint32>(window.x);
      e.motion.y = static_cast<Sint32>(window.y);
    } else {
      e.button.windowID = sdl->windowId();
      e.button.button = button;
      e.button.x = static_cast<Sint32>(window.x);
      e.button.y = static_cast<Sint32>(window.y);
    }
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&e);
  }
  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdl->windowId();
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  Engine engine;
  std::unique_ptr<Renderer> renderer;
  SdlRenderer* sdl = nullptr;
  Recorder recorder;
};

TEST_F(SdlRendererTest, DrawsTheFrameAndReadsItBack) {
  TempDir dir;
  std::string path = dir.File("window.png");
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  Png png(path);
  ASSERT_TRUE(png.ok());
  // Compares proportions, because the picture's size depends on the window: 450x800 gives 450 *
  // 960 / 800 = 540, while letterbox bars would change the ratio.
  EXPECT_NEAR(png.width() * 960.0f / png.height(), 540, 2);  // the logical frame, no bars
  EXPECT_TRUE(Near(png.AtLogical({270, 480}), kRed)) << ColorText(png.AtLogical({270, 480}));
  EXPECT_TRUE(Near(png.AtLogical({30, 30}), kBackground)) << ColorText(png.AtLogical({30, 30}));
}

TEST_F(SdlRendererTest, MouseArrivesInLogicalSpaceWithYUp) {
  PushMouse(SDL_MOUSEMOTION, WindowPoint({300, 300}));                        // not pressed: no event
  PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint({135, 240}), SDL_BUTTON_RIGHT);  // only the left button presses
  PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint({135, 240}));
  PushMouse(SDL_MOUSEMOTION, WindowPoint({200, 700}));
  PushMouse(SDL_MOUSEBUTTONUP, WindowPoint({200, 700}));
  engine.Step(1.0 / 60);
  // Five events go in and three come out. This is an ASSERT because the indexing below would
  // otherwise run past the end.
  ASSERT_EQ(recorder.events.size(), 3u);
  const float tol = Tolerance();
  EXPECT_EQ(recorder.events[0].type, PointerEvent::Type::Down);
  EXPECT_NEAR(recorder.events[0].position.x, 135, tol);
  EXPECT_NEAR(recorder.events[0].position.y, 240, tol);  // low on the screen is a small y
  EXPECT_EQ(recorder.events[1].type, PointerEvent::Type::Move);
  EXPECT_NEAR(recorder.events[1].position.y, 700, tol);
  EXPECT_EQ(recorder.events[2].type, PointerEvent::Type::Up);
  EXPECT_NEAR(recorder.events[2].position.x, 200, tol);
  EXPECT_EQ(recorder.events[2].pointerId, 0);
}

TEST_F(SdlRendererTest, FingersGetTheirOwnPointers) {
  Vec2 w = sdl->windowSize();
  // SDL reports touches as fractions of the window, so the window point is divided by the window
  // size. Unlike in PushMouse, nothing is cut to whole pixels.
  auto finger = [&](Uint32 type, SDL_FingerID id, Vec2 logical) {
    Vec2 p = WindowPoint(logical);
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.windowID = sdl->windowId();
    e.tfinger.x = p.x / w.x;  // shares of the window
    e.tfinger.y = p.y / w.y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 77, {100, 100});
  finger(SDL_FINGERDOWN, 78, {400, 800});
  finger(SDL_FINGERUP, 77, {110, 120});
  engine.Step(1.0 / 60);
  ASSERT_EQ(recorder.events.size(), 3u);
  const float tol = Tolerance() + 1;
  // SDL's finger ids (77, 78) are mapped to small pointer ids starting at 1, as the mouse uses 0.
  // The release of finger 77 must carry the same id as its press.
  EXPECT_EQ(recorder.events[0].pointerId, 1);
  EXPECT_EQ(recorder.events[1].pointerId, 2);
  EXPECT_NEAR(recorder.events[1].position.y, 800, tol);
  EXPECT_EQ(recorder.events[2].type, PointerEvent::Type::Up);
  EXPECT_EQ(recorder.events[2].pointerId, 1);
  EXPECT_NEAR(recorder.events[2].position.x, 110, tol);
}

TEST_F(SdlRendererTest, WindowEventsReachTheEngine) {
  PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint({270, 480}));
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(Application::isFocused());
  // The press that lost its window is released, so a hold does not stick.
  ASSERT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[1].type, PointerEvent::Type::Up);
  // Focus returns and the window is minimised within one step, which shows that the two states are
  // independent: the application ends up focused and paused.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Application::isFocused());
  EXPECT_TRUE(Application::isPaused());
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(Application::isPaused());
  // Checked before the quit event, so the true below can only come from SDL_QUIT.
  EXPECT_FALSE(renderer->closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(renderer->closeRequested());
}

TEST_F(SdlRendererTest, TypedTextGoesToTheReceiver) {
  std::string typed;
  int backspaces = 0, submits = 0;
  int token = TextInput::Begin(
      {[&](const std::string& s) { typed += s; }, [&] { ++backspaces; }, [&] { ++submits; }});
  // SDL's text input state is looked at only after a step, here and after End, so it may follow
  // TextInput one frame late.
  engine.Step(1.0 / 60);
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = sdl->windowId();
  // One ASCII letter and one two-byte UTF-8 character, to see that multi-byte text arrives whole.
  // The copy is bounded by SDL's fixed-size array.
  SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
  SDL_PushEvent(&text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = sdl->windowId();
  key.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&key);
  // The same struct can be reused, since the first push already took its copy.
  key.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&key);
  engine.Step(1.0 / 60);
  // Backspace and Return reach their own callbacks and leave no character in the text.
  EXPECT_EQ(typed, "h\xC3\xA9");
  EXPECT_EQ(backspaces, 1);
  EXPECT_EQ(submits, 1);
  TextInput::End(token);
  engine.Step(1.0 / 60);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(TextInput, OnlyTheCurrentReceiverCanEndIt) {
  std::string a, b;
  int ta = TextInput::Begin({[&](const std::string& s) { a += s; }, {}, {}});
  // The second Begin replaces the first receiver, which makes ta a stale token.
  int tb = TextInput::Begin({[&](const std::string& s) { b += s; }, {}, {}});
  TextInput::End(ta);  // a field that lost focus earlier must not end the new one
  EXPECT_TRUE(TextInput::active());
  TextInput::DeliverText("x");
  TextInput::DeliverBackspace();  // no handler: ignored
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "x");
  // A receiver may end its own session from inside its callback.
  int tc = 0;
  // tc is captured by reference because Begin returns the token only after the lambda has been
  // built; captured by value it would still be 0.
  tc = TextInput::Begin({[&](const std::string&) { TextInput::End(tc); }, {}, {}});
  TextInput::DeliverText("y");
  EXPECT_FALSE(TextInput::active());
  // With no session active the text is dropped. The receiver before tc is not brought back, so b
  // stays "x", and ending with the stale tb changes nothing.
  TextInput::DeliverText("z");
  TextInput::End(tb);
  EXPECT_EQ(b, "x");
}

}  // namespace
}  // namespace platform
