/*
 * Follows toasts from TipMgr's Show through their time on screen to the return of their nodes to
 * the pool. SetUp wakes the hub and steps a frame before taking the pool from TipMgr. The tests
 * then advance game time and read the pool's count next to the TipLayer nodes themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "helpers/zell/Pool.h"
#include "helpers/zell/entities/Button.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "platform/ui/Text.h"
#include "shell/TipLayer.h"
#include "shell/TipMgr.h"
#include "tests/shell/ShellTestSupport.h"

namespace Plonq {
namespace {

using Zell::Platform::TipMgr;
using Zell::TiXian::TipLayer;

class ToastTest : public test::HubTest {
 public:
  void SetUp() override {
    Wake();
    Steps(1);
    ASSERT_NE(TipMgr::Ins(), nullptr);
    pool = TipMgr::Ins()->poolTips.get();
    ASSERT_NE(pool, nullptr);
  }
  // Null if the element is not a TipLayer.
  TipLayer* Toast(int index) { return dynamic_cast<TipLayer*>(pool->GetElements().at(index).get()); }
  Zell::Pool* pool = nullptr;
};

TEST_F(ToastTest, TwoToastsInOneFrameRunSideBySideAndAreGoneAfterTwoSeconds) {
  TipMgr::Ins()->Show("first", 2);
  TipMgr::Ins()->Show("second", 2);
  ASSERT_EQ(pool->Count(), 2);
  TipLayer* a = Toast(0);
  TipLayer* b = Toast(1);
  ASSERT_NE(a, b);
  EXPECT_EQ(a->transform().parent(), &TipMgr::Ins()->transform());
  EXPECT_EQ(a->txtTip->text(), "first");
  EXPECT_EQ(b->txtTip->text(), "second");
  // Both start transparent below their place, then spring up to it.
  EXPECT_FLOAT_EQ(Zell::Node_Color::GetFade(a, a->GetComponents().opacityGroup.get()), 0);
  EXPECT_FLOAT_EQ(Zell::Node_Position::GetPositionY(a), -500);
  RunFor(1.3);
  EXPECT_NEAR(Zell::Node_Position::GetPositionY(a), 0, 5);
  EXPECT_NEAR(Zell::Node_Position::GetPositionY(b), 0, 5);
  EXPECT_TRUE(a->states.create);
  RunFor(0.65);  // 1.95 s in
  EXPECT_EQ(pool->Count(), 2);
  // Now 2.05 s in, so both toasts must end between 1.95 and 2.05 s.
  RunFor(0.1);
  EXPECT_EQ(pool->Count(), 0);
  // Finished nodes are switched off, not destroyed, so a and b can still be read.
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(ToastTest, TheHideTimeIsNotUsed) {
  TipMgr::Ins()->Show("long", 10);
  // The toast asked for 10 seconds, yet it is gone just after two.
  RunFor(2.05);
  EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ToastTest, ATapFadesTheToastOutEarlyAndFreesItsNode) {
  TipMgr::Ins()->Show("tap me", 2);
  TipLayer* toast = Toast(0);
  RunFor(0.5);
  toast->btnClose->Click();
  RunFor(0.25);
  // The fade is still running 0.25 s after the tap and over by 0.35 s, well before the two seconds
  // are up.
  EXPECT_EQ(pool->Count(), 1);
  RunFor(0.1);
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_FALSE(toast->gameObject().activeSelf());

  // The freed node serves the next toast, which shows its own text from the first frame on.
  TipMgr::Ins()->Show("next", 2);
  // Capacity 1 after two toasts means that no second node was made.
  EXPECT_EQ(pool->parameters().capacity, 1);
  EXPECT_EQ(Toast(0), toast);
  EXPECT_EQ(toast->txtTip->text(), "next");
  RunFor(2.05);
  EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ToastTest, TheAdErrorToastIsTranslated) {
  TipMgr::Ins()->ShowAdError();
  EXPECT_EQ(Toast(0)->txtTip->text(), "Ads loading failed, Please try again later.");
  I18NManager::SetLanguage(2);
  TipMgr::Ins()->ShowAdError();
  // The first toast is still up, so the new one sits at index 1.
  EXPECT_EQ(Toast(1)->txtTip->text(), "Gagal memuat iklan.");
}

}  // namespace
}  // namespace Plonq
