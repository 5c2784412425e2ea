/*
 * Tests the Zell button and the separate press effect for plain UI buttons by sending pointer
 * events through the engine, as a real tap would. ButtonTest builds an event system and one
 * button, and counts its down, up and click events. Effects are checked by letting time run and
 * then reading scale, size or position. ButtonScaleAnimTest reuses that button but clears its own
 * scale effect, so that two effects do not work on the same transform.
 */
#include "helpers/zell/entities/Button.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/zell/entities/ButtonScaleAnim.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "zell_fixture.h"

namespace {

using platform::GameObject;
using platform::PointerEvent;
using platform::Vec2;
using platform::Vec3;
using Zell::Entities::Button;
using Zell::Entities::ButtonScaleAnim;
using zelltest::CountingNode;
using zelltest::ZellTest;

// A 200x100 button in the middle of the canvas: 100x50 screen pixels around (270, 480).
class ButtonTest : public ZellTest {
 protected:
  static constexpr Vec2 kCenter{270, 480};

  void SetUp() override {
    ZellTest::SetUp();
    scene().CreateObject("EventSystem")->AddComponent<platform::EventSystem>();
    button = UiNode<Button>("button", {0, 0}, {200, 100}, [](GameObject& go) {
      go.AddComponent<platform::Image>();
      go.AddComponent<platform::Button>();
    });
    button->pointerDown.AddListener([this] { ++downs; });
    button->pointerUp.AddListener([this] { ++ups; });
    button->pointerClick.AddListener([this] { ++clicks; });
    // Gives the new objects one frame before a test sends its first event.
    engine.Step(kDt);
  }
  // The event is only queued by PushPointer and handled in the step, so every press or release
  // also moves time on by kDt.
  void Push(PointerEvent::Type type, Vec2 at = kCenter) {
    engine.PushPointer({type, at, 0});
    engine.Step(kDt);
  }
  void Press() { Push(PointerEvent::Type::Down); }
  void Release() { Push(PointerEvent::Type::Up); }
  float Scale() const { return button->transform().localScale().x; }
  // Counts listed animations by name, whether or not they are still playing.
  size_t ButtonAnimations() const {
    size_t n = 0;
    for (auto& l : button->GetTweens()) n += l.name == Zell::Tweener::kButtonAnimation ? 1 : 0;
    return n;
  }

  Button* button = nullptr;
  int downs = 0, ups = 0, clicks = 0;
};

TEST_F(ButtonTest, ATapRaisesDownUpAndClickInOrder) {
  Press();
  EXPECT_TRUE(button->active);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  Release();
  EXPECT_FALSE(button->active);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, WhileNotInteractableOnlyActiveFollowsAndClickStillWorks) {
  button->interactable = false;
  Press();
  EXPECT_TRUE(button->active);
  Release();
  EXPECT_FALSE(button->active);
  // The counters are never negative, so a sum of 0 means that none of the three events was raised.
  EXPECT_EQ(downs + ups + clicks, 0);
  // The flag is still false here: a direct call to Click does not look at it, unlike a tap.
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressShrinksAndAPressDuringTheEffectReplacesIt) {
  // The pairs hold the target scale and the time in seconds.
  button->buttonScale.onPointerDown = {0.9, 0.1};
  button->buttonScale.onPointerUp = {1.0, 0.1};
  Press();
  Run(0.1);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  Release();
  EXPECT_LT(Scale(), 1.0f) << "the release effect is still running";
  Press();  // replaces the running release effect
  // One entry means that neither the finished press effect nor the interrupted release effect is
  // still listed.
  EXPECT_EQ(ButtonAnimations(), 1u);
  Run(0.2);
  EXPECT_FLOAT_EQ(Scale(), 0.9f);
  Release();
  Run(0.2);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonTest, AZeroScaleSwitchesAnEffectOff) {
  // A scale of 0 means no effect at all; the button does not shrink to nothing.
  button->buttonScale.onPointerDown = {0, 0.1};
  Press();
  Run(0.2);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(ButtonAnimations(), 0u);
}

// The Zell flag and the platform button's own flag must change together, whichever of the three
// calls is used.
TEST_F(ButtonTest, InteractionsSwitchTheUiButtonToo) {
  auto* ui = button->GetComponents().button.get();
  ASSERT_NE(ui, nullptr);
  button->SetInteractions(false);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FALSE(ui->interactable());
  button->EnableInteractions();
  EXPECT_TRUE(ui->interactable());
  button->DisableInteractions();
  EXPECT_FALSE(ui->interactable());
  Press();
  Release();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ErrorShakeEndsWhereItBeganAndThenRunsTheAction) {
  button->interactable = false;
  const Vec2 start = button->GetComponents().uiRect->anchoredPosition();
  int runs = 0;
  button->OnError([&] { ++runs; });
  // At 0.2 s the shake is under way, and the action must wait for its end, which comes by 0.45 s
  // in all.
  Run(0.2);
  EXPECT_NE(button->GetComponents().uiRect->anchoredPosition(), start);
  EXPECT_EQ(runs, 0);
  Run(0.25);
  EXPECT_EQ(runs, 1);
  const Vec2 end = button->GetComponents().uiRect->anchoredPosition();
  EXPECT_NEAR(end.x, start.x, 1e-3);
  EXPECT_NEAR(end.y, start.y, 1e-3);
}

TEST_F(ButtonTest, CreateResetsActive) {
  Press();
  ASSERT_TRUE(button->active);
  // No release was sent, so active is still true at this point. Without the reset in Create the
  // button would come back as pressed.
  button->Destroy();
  button->Create();
  EXPECT_FALSE(button->active);
}

TEST_F(ButtonTest, ASharedObjectLeavesTheStartStepToTheOtherNode) {
  // The two buttons are built alike except for the CountingNode on the second, so that node
  // explains any difference after the step.
  Button* alone = Build<Button>(
      "alone", [](GameObject&) {}, nullptr, false);
  Button* shared = Build<Button>(
      "shared", [](GameObject& go) { go.AddComponent<CountingNode>()->autocreate = true; }, nullptr, false);
  engine.Step(kDt);
  EXPECT_FALSE(alone->gameObject().activeSelf()) << "a lone button runs the start step and hides";
  EXPECT_TRUE(shared->gameObject().activeSelf()) << "the other node created the object";
  // The object is active, yet this button's own create state is still off: only the other node ran
  // its start step.
  EXPECT_FALSE(shared->states.create);
}

// The plain UI button's press effect.
class ButtonScaleAnimTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    anim = button->gameObject().AddComponent<ButtonScaleAnim>();
    anim->buttonScale.onPointerDown = {0.8, 0.1};
    anim->buttonScale.onPointerUp = {1.0, 0.1};
    // Clears the Zell button's own effect, leaving ButtonScaleAnim as the one that changes the
    // scale.
    button->buttonScale = {};
    engine.Step(kDt);
  }
  ButtonScaleAnim* anim = nullptr;
};

TEST_F(ButtonScaleAnimTest, PressAndReleaseScaleXYOnly) {
  // z starts at 2 to show what the effect does with it: x and y are animated, while z is written
  // as 1.
  button->transform().setLocalScale({1, 1, 2});
  Press();
  Run(0.1);
  EXPECT_EQ(button->transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
  Release();
  Run(0.1);
  EXPECT_EQ(button->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ButtonScaleAnimTest, RectModeShrinksTheSizeAndRestoresTheFirstSize) {
  // In this mode the size changes and the scale stays 1: 200x100 times 0.8 is 160x80. The release
  // factor 1.0 applies to the size remembered from the start, not to the shrunken one, or the
  // button would stay at 160x80.
  anim->isScaleRect = true;
  auto* rect = button->GetComponents().uiRect.get();
  Press();
  Run(0.1);
  EXPECT_EQ(rect->sizeDelta(), (Vec2{160, 80}));
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
  Release();
  Run(0.1);
  EXPECT_EQ(rect->sizeDelta(), (Vec2{200, 100}));
}

TEST_F(ButtonScaleAnimTest, ANonInteractableUiButtonGetsNoEffect) {
  // Switches off just the platform button; the Zell button's flag is untouched, so the effect must
  // be asking the platform one.
  button->GetComponents().button->setInteractable(false);
  Press();
  Run(0.1);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
}

}  // namespace
