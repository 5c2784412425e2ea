#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "helpers/zell/Node.h"
#include "helpers/zell/Pool.h"
#include "helpers/zell/entities/Button.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "platform/render/Camera.h"
#include "platform/render/LookTable.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/render_test_util.h"
#include "zell_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Renderer;
using platform::Vec2;
using platform::test::Png;
using zelltest::ZellTest;

const Color kBackground{0.0625f, 0.125f, 0.25f, 1};
const Color kYellow{1, 0.85f, 0.1f, 1};
const Color kGreen{0.1f, 0.8f, 0.3f, 1};

// A "+50" that rises 200 canvas units (100 screen pixels) and fades out
// over a second, then goes back to its pool.
class PopText : public Zell::Node {
 public:
  void ShowText(const std::string& value) {
    GetComponents().text->setText(value);
    Zell::Node_Color::SetFade(this, 1);
    Zell::Node_Position::SetPosition(this, -200, 0);
    Zell::Tweener_Color::Fade(this, 1, 0).SetEase(platform::Ease::Linear);
    Zell::Tweener_Misc::Finish(this, [this] { Destroy(true); });
    Sequence();
    Zell::Tweener_Move::MoveBy(this, 1, 0, 200).SetEase(platform::Ease::Linear);
    Sequence();
  }
};

class ZellScreenshotTest : public ZellTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ZellTest::SetUp();
    const bool windowed = GetParam();
    if (windowed) {
      if (!Renderer::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run for this one)";
      // Video stays up for the whole run, so the leak checker can name the
      // display driver's own allocations (and skip them).
      static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      ASSERT_TRUE(videoUp);
    }
    platform::LookTable::Instance().LoadFile(platform::LookTable::DefaultPath());
    renderer = windowed ? Renderer::CreateSdl() : Renderer::CreateNull();
    ASSERT_TRUE(renderer->Open({}));
    engine.AddSystem(renderer.get());

    GameObject* cam = scene().CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<platform::Camera>()->backgroundColor = kBackground;
    scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    platform::Transform* root = &CanvasRoot();

    scene().RegisterTemplate("PopText", [root](platform::Scene& s, platform::Transform*) {
      GameObject* go = s.CreateObject("PopText", root);
      auto* rt = go->AddComponent<platform::RectTransform>();
      rt->setSizeDelta({320, 140});
      auto* text = go->AddComponent<platform::Text>();
      text->setFontSize(110);
      text->bold = true;
      text->alignment = platform::TextAnchor::MiddleCenter;
      text->setColor(kYellow);
      text->raycastTarget = false;
      go->AddComponent<platform::CanvasGroup>()->blocksRaycasts = false;
      go->AddComponent<PopText>();
      return go;
    });
    pool = scene().CreateObject("PopPool")->AddComponent<Zell::Pool>();
    pool->reference = "PopText";

    button = UiNode<Zell::Entities::Button>("Button", {200, 0}, {300, 160}, [](GameObject& go) {
      go.AddComponent<platform::Image>()->setColor(kGreen);
    });
    button->buttonScale.onPointerDown = {0.6, 0.1};
  }
  void TearDown() override {
    if (renderer) engine.RemoveSystem(renderer.get());
    ZellTest::TearDown();
  }

  std::unique_ptr<Png> Shot(const std::string& name) {
    return platform::test::TakeShot(*renderer, "zell_" + name + "_" + (GetParam() ? "sdl" : "offscreen"));
  }

  // The strongest red lift over the background in a box of screen pixels
  // (logical, lower-left origin): how much of the yellow text shows there.
  static float Lift(const Png& png, Vec2 lo, Vec2 hi) {
    float best = 0;
    for (float x = lo.x; x <= hi.x; x += 1)
      for (float y = lo.y; y <= hi.y; y += 1) best = std::max(best, png.AtLogical({x, y}).r - kBackground.r);
    return best;
  }

  std::unique_ptr<Renderer> renderer;
  Zell::Pool* pool = nullptr;
  Zell::Entities::Button* button = nullptr;
};

TEST_P(ZellScreenshotTest, PooledPopTextRisesAndFadesWhileAPressedButtonShrinks) {
  auto* pop = static_cast<PopText*>(pool->Create());
  ASSERT_NE(pop, nullptr);
  pop->ShowText("+50");
  // The text is centred 100 pixels left of the screen centre and rises 100
  // pixels in a second; these boxes hold it at the start and after 0.5 s.
  const Vec2 startLo{130, 455}, startHi{210, 505};
  const Vec2 risenLo{130, 510}, risenHi{210, 550};
  const float full = kYellow.r - kBackground.r;
  Run(0.05);
  {
    auto png = Shot("pop_start");
    ASSERT_TRUE(png->ok());
    EXPECT_GT(Lift(*png, startLo, startHi), 0.85f * full) << "nearly opaque at the start";
    EXPECT_LT(Lift(*png, risenLo, risenHi), 0.05f);
    EXPECT_TRUE(platform::test::Near(png->AtLogical({440, 480}), kGreen)) << "the button at full size";
  }

  // The button's centre is (370, 480) on screen; it covers 150x80 pixels.
  engine.PushPointer({platform::PointerEvent::Type::Down, {370, 480}, 0});
  Run(0.45);

  EXPECT_TRUE(button->active);
  EXPECT_NEAR(button->transform().localScale().x, 0.6f, 1e-4);
  EXPECT_NEAR(pop->GetComponents().opacityGroup->alpha(), 0.5f, 1e-3);
  EXPECT_NEAR(Zell::Node_Position::GetPositionY(pop), 100, 1e-2);

  auto shot = Shot("pop_risen_button_pressed");
  const Png& png = *shot;
  ASSERT_TRUE(png.ok());

  // Scaled to 0.6 the button covers 90x48 pixels around its centre: its
  // middle is green, a point inside its old edge shows the background.
  EXPECT_TRUE(platform::test::Near(png.AtLogical({370, 480}), kGreen))
      << platform::test::ColorText(png.AtLogical({370, 480}));
  EXPECT_TRUE(platform::test::Near(png.AtLogical({440, 480}), kBackground))
      << platform::test::ColorText(png.AtLogical({440, 480}));

  // The text has risen 50 pixels and shows at about half strength; nothing
  // is left where it began.
  const float risen = Lift(png, risenLo, risenHi);
  EXPECT_GT(risen, 0.3f * full);
  EXPECT_LT(risen, 0.7f * full);
  EXPECT_LT(Lift(png, {130, 455}, {210, 475}), 0.05f);

  Run(0.6);
  EXPECT_FALSE(pop->states.create) << "back in the pool once faded";
  EXPECT_EQ(pool->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ZellScreenshotTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Sdl" : "Offscreen"); });

}  // namespace
