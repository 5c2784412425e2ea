#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldPoseComposesTranslationRotationAndScale) {
  Engine engine;
  GameObject* p = engine.scene().CreateObject("p");
  GameObject* c = engine.scene().CreateObject("c", &p->transform());
  p->transform().setLocalPosition({10, 0, 1});
  p->transform().setLocalRotation(90);
  p->transform().setLocalScale({2, 2, 1});
  c->transform().setLocalPosition({1, 0, 2});
  ExpectNear(c->transform().position(), {10, 2, 3});
  EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
  ExpectNear(c->transform().lossyScale(), {2, 2, 1});
  ExpectNear(c->transform().InverseTransformPoint({10, 2, 3}), {0, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Engine engine;
  GameObject* a = engine.scene().CreateObject("a");
  GameObject* b = engine.scene().CreateObject("b");
  GameObject* x = engine.scene().CreateObject("x");
  b->transform().setLocalPosition({5, 5, 0});
  b->transform().setLocalRotation(45);
  x->transform().setLocalPosition({1, 2, 0});
  x->transform().SetParent(&b->transform());
  ExpectNear(x->transform().position(), {1, 2, 0});
  EXPECT_NEAR(x->transform().rotation(), 0, 1e-4);
  x->transform().SetParent(&a->transform(), false);
  ExpectNear(x->transform().position(), x->transform().localPosition());
  // A cycle is refused.
  a->transform().SetParent(&x->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, SiblingOrderAndPathFind) {
  Engine engine;
  GameObject* root = engine.scene().CreateObject("root");
  GameObject* a = engine.scene().CreateObject("a", &root->transform());
  GameObject* b = engine.scene().CreateObject("b", &root->transform());
  engine.scene().CreateObject("leaf", &b->transform());
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  ASSERT_NE(root->transform().Find("b/leaf"), nullptr);
  EXPECT_EQ(root->transform().Find("b/none"), nullptr);
  EXPECT_EQ(engine.scene().Find("root/b/leaf")->name(), "leaf");
}

TEST(TransformTest, ReparentUnderInactiveParentDisables) {
  Engine engine;
  GameObject* off = engine.scene().CreateObject("off");
  off->SetActive(false);
  GameObject* x = engine.scene().CreateObject("x");
  EXPECT_TRUE(x->activeInHierarchy());
  x->transform().SetParent(&off->transform());
  EXPECT_FALSE(x->activeInHierarchy());
}

}  // namespace
