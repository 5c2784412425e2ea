#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "board/MainGameUI.h"
#include "minigames/capsule_machine/NiuDanContro.h"
#include "minigames/capsule_machine/UIGashapon.h"
#include "minigames/fruits/FruitsManager.h"
#include "minigames/fruits/UIFrite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "player_state/records/FriteData.h"
#include "shell/M_SDK.h"
#include "tests/platform/render/render_test_util.h"
#include "tests/support/WindowSession.h"

namespace Plonq::test {
namespace {

using platform::Color;
using platform::test::Png;
using plonq::test::WindowSessionTest;

// The capsule machine and the fruit page in a window (under Xvfb), driven with a fixed seed.
class CapsuleFruitScreenshotTest : public WindowSessionTest {
 protected:
  void SetUp() override { OpenWindow(2626, "capsule_fruit"); }

  // How many sampled pixels differ between two shots.
  static int Differences(const Png& a, const Png& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y += 6)
      for (int x = 0; x < a.width(); x += 6)
        if (!platform::test::Near(a.At(x, y), b.At(x, y), 0.08f)) ++n;
    return n;
  }
};

TEST_F(CapsuleFruitScreenshotTest, TheMachineAtRestWhileItTumblesAndItsPrize) {
  ASSERT_NE(MainGameUI::ins, nullptr);
  MainGameUI::ins->NiuDan_btn->onClick.Invoke();
  Run(1.0);
  NiuDanContro* machine = NiuDanContro::ins;
  ASSERT_NE(machine, nullptr);
  auto rest = Shot("rest");
  ASSERT_TRUE(rest->ok());

  machine->uIGashapon->Free_btn->onClick.Invoke();
  Run(1.2);
  auto tumble = Shot("tumbling");
  EXPECT_GT(Differences(*rest, *tumble), 40) << "the capsules have moved";

  Run(2.2);  // the capsule comes out and grows
  auto out = Shot("capsule_out");
  Run(0.7);  // opened: the burst and the prize
  auto prize = Shot("prize");
  EXPECT_GT(Differences(*tumble, *prize), 40);
  Run(3);
}

TEST_F(CapsuleFruitScreenshotTest, TheFruitPageWithSomeFruitsCollected) {
  FruitsManager* fruits = FruitsManager::ins;
  ASSERT_NE(fruits, nullptr);
  auto list = fruits->Items();
  ASSERT_GE(list->size(), 6u);
  for (size_t i : {0u, 2u, 3u, 5u, 8u}) fruits->AddFruits((*list)[i].Id);
  fruits->AddFruits((*list)[2].Id);
  fruits->AddFruits((*list)[2].Id);
  MainGameUI::ins->freite_btn->onClick.Invoke();
  Run(1.0);
  ASSERT_NE(fruits->uIFrite.get(), nullptr);
  auto page = Shot("page");
  ASSERT_TRUE(page->ok());
  // The cash button leads to the redeem page with its fruit row highlighted.
  fruits->uIFrite->Cash_btn->onClick.Invoke();
  Run(1.0);
  auto redeem = Shot("redeem_row");
  EXPECT_GT(Differences(*page, *redeem), 40);
}

}  // namespace
}  // namespace Plonq::test
