/*
 * Checks what screens and popups do when they are shown, hidden or toggled, and when the action
 * passed to such a call runs. Nodes are built shown or hidden through the fixture; actions write
 * to a shared log or bump local counters, which are then compared with the node's created state.
 * The two kinds differ when the requested state already holds: a screen still runs the action, a
 * popup drops it. A custom show can hold the action back until its animation is over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/zell/popups/Popup.h"
#include "helpers/zell/screens/Screen.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "zell_fixture.h"

namespace {

using platform::GameObject;
using zelltest::ZellTest;

// Counts full creates and destroys of either kind.
template <class Base>
class Counted : public Base {
 public:
  int creates = 0, removes = 0;
  void OnCreate() override { ++creates; }
  void OnRemove() override { ++removes; }
};
using CountedScreen = Counted<Zell::Screens::Screen>;
using CountedPopup = Counted<Zell::Popups::Popup>;

class ScreenPopupTest : public ZellTest {
 protected:
  template <class N>
  N* Make(bool shown) {
    return Build<N>(
        "panel", [](GameObject&) {}, nullptr, shown);
  }
  std::vector<std::string> log;
  // The callback keeps its own copy of the text but writes through this, so it may only run while
  // the fixture is alive.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(ScreenPopupTest, ShowingAShownNodeRunsTheActionForScreensOnly) {
  auto* screen = Make<CountedScreen>(true);
  auto* popup = Make<CountedPopup>(true);
  screen->Show(Note("screen"));
  popup->Show(Note("popup"));
  EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
  EXPECT_FALSE(popup->showAction) << "the popup drops the action";
  // The single create comes from building the node shown; the repeated Show must not add a second.
  EXPECT_EQ(screen->creates, 1);
  EXPECT_EQ(popup->creates, 1);

  log.clear();
  auto* hiddenScreen = Make<CountedScreen>(false);
  auto* hiddenPopup = Make<CountedPopup>(false);
  hiddenScreen->Hide(Note("screen"));
  hiddenPopup->Hide(Note("popup"));
  EXPECT_EQ(log, (std::vector<std::string>{"screen"}));
}

TEST_F(ScreenPopupTest, HideRunsItsActionOnceAfterTheFullDestroy) {
  auto* screen = Make<CountedScreen>(true);
  bool hiddenWhenRun = false;
  int runs = 0;
  screen->Hide([&] {
    ++runs;
    // Sampled inside the action, so the order itself is tested: the destroy must already be
    // counted when the action runs.
    hiddenWhenRun = !screen->states.create && screen->removes == 1;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(hiddenWhenRun);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  // The screen is hidden already, so only the new action runs. The first one was used up, and no
  // second destroy is counted.
  screen->Hide(Note("b"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
  EXPECT_EQ(screen->removes, 1);

  screen->Toggle(Note("shown"));
  EXPECT_TRUE(screen->states.create);
  screen->Toggle(Note("hidden"));
  EXPECT_FALSE(screen->states.create);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "shown", "hidden"}));
}

// A popup that grows in and reports once its animation is over.
class GrowingPopup : public Zell::Popups::Popup {
 public:
  bool CustomShow() override {
    Create(true);
    Zell::Tweener_Scale::Scale(this, 0.2, 1);
    Zell::Tweener_Misc::Finish(this, [this] { OnShow(); });
    Sequence();
    return true;
  }
};

TEST_F(ScreenPopupTest, ACustomShowDecidesWhenTheActionRuns) {
  auto* popup = Make<GrowingPopup>(false);
  // Starting from zero makes the final scale of 1 proof that the tween ran.
  popup->transform().setLocalScale({0, 0, 0});
  int runs = 0;
  popup->Show([&] { ++runs; });
  EXPECT_TRUE(popup->states.create);
  EXPECT_EQ(runs, 0);
  // The tween takes 0.2 s, so 0.3 s is enough to reach the finish callback, whose OnShow releases
  // the action.
  Run(0.3);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(popup->showAction);
  EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1);
}

TEST_F(ScreenPopupTest, AThrowingActionIsLoggedAndTheNodeStaysConsistent) {
  auto* screen = Make<CountedScreen>(false);
  screen->Show([] { throw std::runtime_error("boom"); });
  EXPECT_TRUE(screen->states.create);
  EXPECT_EQ(Logged("boom"), 1);
  EXPECT_FALSE(screen->showAction);
}

}  // namespace
