/*
 * Checks the static helpers that read and change a node's position, rotation, fade, colour, size,
 * sprite, material, parent and pause state. The shared fixture builds UI nodes, world nodes or
 * bare objects, and the helpers choose what to touch from the components found on the node. The
 * tests write through a helper and then read the platform component behind it, so a write to the
 * wrong component shows up as well as a wrong value. Missing components and null nodes must give
 * neutral results, and the log is counted where a message is expected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "helpers/zell/Material.h"
#include "helpers/zell/Material_Color.h"
#include "helpers/zell/Node.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Misc.h"
#include "helpers/zell/nodes/Node_Pause.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/nodes/Node_Progress.h"
#include "helpers/zell/nodes/Node_Rotation.h"
#include "helpers/zell/nodes/Node_Scale.h"
#include "helpers/zell/nodes/Node_Size.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "platform/render/LookTable.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "zell_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using namespace Zell;
using zelltest::ZellTest;

using NodeStateTest = ZellTest;

TEST_F(NodeStateTest, PositionIsAnchoredForUiNodesAndLocalOtherwise) {
  auto* ui = UiNode("ui", {1, 2}, {10, 10}, [](GameObject&) {});
  auto* world = WorldNode();
  // Both nodes get a z of 7 directly through the transform. Later checks can then tell which
  // helpers leave z alone and which replace it.
  ui->transform().setLocalPosition({ui->transform().localPosition().x, ui->transform().localPosition().y, 7});
  world->transform().setLocalPosition({1, 2, 7});

  Node_Position::SetPosition(ui, 3, 4);
  Node_Position::SetPosition(world, 3, 4);
  EXPECT_EQ(ui->GetComponents().uiRect->anchoredPosition(), (Vec2{3, 4}));
  EXPECT_EQ(Node_Position::GetPosition(ui), (Vec3{3, 4, 0})) << "a UI node reads no z";
  EXPECT_EQ(world->transform().localPosition(), (Vec3{3, 4, 7})) << "the 2D form keeps z";

  Node_Position::SetPositionZ(ui, 5);
  Node_Position::SetPositionZ(world, 5);
  EXPECT_FLOAT_EQ(ui->transform().localPosition().z, 7) << "z of a UI node is never set here";
  EXPECT_EQ(ui->GetComponents().uiRect->anchoredPosition(), (Vec2{3, 4}));
  EXPECT_EQ(world->transform().localPosition(), (Vec3{3, 4, 5}));

  // The single-axis setters read the other axes back before writing, so y and z of the world node
  // and x of the UI node must survive.
  Node_Position::SetPositionX(world, -1);
  Node_Position::SetPositionY(ui, -2);
  EXPECT_EQ(world->transform().localPosition(), (Vec3{-1, 4, 5}));
  EXPECT_EQ(Node_Position::GetPosition(ui), (Vec3{3, -2, 0}));
}

TEST_F(NodeStateTest, RotationIsTheFlatZAngle) {
  auto* n = WorldNode();
  Node_Rotation::SetRotation(n, Vec3{10, 20, 45});
  EXPECT_EQ(Node_Rotation::GetRotation(n), (Vec3{0, 0, 45})) << "x and y do not exist in a flat world";
  // There is no x angle to store, so the call must leave the z angle at 45 and not reset it.
  Node_Rotation::SetRotationX(n, 15);
  EXPECT_FLOAT_EQ(Node_Rotation::GetRotationZ(n), 45) << "setting x keeps z";
  Node_Rotation::SetRotation(n, 30);
  EXPECT_FLOAT_EQ(n->transform().localRotation(), 30);
  Node_Rotation::SetRotationZ(n, -10);
  EXPECT_FLOAT_EQ(n->transform().localRotation(), -10);
}

// Pausing is a flag and not a counter, so two pauses need only one resume. The node is unpaused
// for 0.1 + 0.2 seconds of a one-second move, which leaves the move unfinished when the last
// position is read.
TEST_F(NodeStateTest, PauseAndResumeAreIdempotentPerDirection) {
  auto* n = WorldNode();
  Tweener_Move::MoveBy(n, 1, 100, 0);
  n->Sequence();
  Run(0.1);
  Node_Pause::Resume(n);  // not paused: nothing
  EXPECT_FALSE(n->pause.state);
  Node_Pause::Pause(n);
  Node_Pause::Pause(n);
  // The position is taken after pausing, so any later change would mean that the chain kept
  // running.
  const float x = n->transform().localPosition().x;
  Run(0.3);
  EXPECT_FLOAT_EQ(n->transform().localPosition().x, x);
  Node_Pause::Resume(n);
  EXPECT_FALSE(n->pause.state);
  Run(0.2);
  EXPECT_GT(n->transform().localPosition().x, x) << "one resume undoes any number of pauses";
}

// GetFade reads the sprite first while SetFade writes the group first.
struct FadeCase {
  const char* name;
  // Adds the components whose order of precedence the case is about. It runs while the node is
  // being built, so they are present when the node caches its components.
  std::function<void(GameObject&)> parts;
  float fadeBefore;
  float fadeAfterSet;  // GetFade after SetFade(0.5)
};

class FadeTest : public ZellTest, public ::testing::WithParamInterface<FadeCase> {};

// Reading and writing follow different orders, so a value that was just set need not be the one
// read back. A node without any colour component reads 0 both times, and setting its fade has no
// effect.
TEST_P(FadeTest, FadePrecedence) {
  const FadeCase& c = GetParam();
  auto* n = Build("n", c.parts);
  EXPECT_FLOAT_EQ(Node_Color::GetFade(n), c.fadeBefore);
  Node_Color::SetFade(n, 0.5);
  EXPECT_FLOAT_EQ(Node_Color::GetFade(n), c.fadeAfterSet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FadeTest,
    ::testing::Values(FadeCase{"nothing", [](GameObject&) {}, 0, 0},
                      FadeCase{"textOnly",
                               [](GameObject& go) {
                                 go.AddComponent<platform::Text>()->setColor({1, 1, 1, 0.4f});
                               },
                               0.4f, 0.5f},
                      FadeCase{
                          "groupAndSprite",
                          [](GameObject& go) {
                            // SetFade puts 0.5 into the group and stops there, while GetFade still
                            // finds the sprite first. The result stays 0.8 before and after.
                            go.AddComponent<platform::SpriteRenderer>("white")->setColor({1, 0, 0, 0.8f});
                            go.AddComponent<platform::CanvasGroup>();
                          },
                          0.8f, 0.8f},
                      FadeCase{"imageAndText",
                               [](GameObject& go) {
                                 // The image comes before the text in both directions, so the 0.3
                                 // read first is also the value that becomes 0.5.
                                 go.AddComponent<platform::Image>()->setColor({0, 1, 0, 0.3f});
                                 go.AddComponent<platform::Text>();
                               },
                               0.3f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first component in the write order changes, here the image. Its red, green and blue
// stay as they were, and the text keeps an alpha of 1.
TEST_F(NodeStateTest, SetFadeChangesOneComponentAndKeepsItsColour) {
  auto* n = Build("n", [](GameObject& go) {
    go.AddComponent<platform::Image>()->setColor({0.2f, 0.4f, 0.6f, 1});
    go.AddComponent<platform::Text>()->setColor({1, 1, 1, 1});
  });
  Node_Color::SetFade(n, 0.25);
  EXPECT_EQ(n->GetComponents().imageRenderer->color(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
  EXPECT_FLOAT_EQ(n->GetComponents().text->color().a, 1);
}

// Reading picks one component while writing reaches them all. The three parts start with different
// colours, so green can come only from the image, and blue on all three shows that none was
// skipped.
TEST_F(NodeStateTest, ColorReadsTheImageFirstAndPaintsEveryColourComponent) {
  auto* bare = Build("bare", [](GameObject&) {});
  EXPECT_EQ(Node_Color::GetColor(bare), Color::black());

  auto* n = Build("n", [](GameObject& go) {
    go.AddComponent<platform::SpriteRenderer>("white")->setColor({1, 0, 0, 1});
    go.AddComponent<platform::Image>()->setColor({0, 1, 0, 1});
    go.AddComponent<platform::Text>();
  });
  EXPECT_EQ(Node_Color::GetColor(n), (Color{0, 1, 0, 1}));
  Node_Color::SetColor(n, 0, 0, 1);
  const Components& c = n->GetComponents();
  for (Color got : {c.spriteRenderer->color(), c.imageRenderer->color(), c.text->color()})
    EXPECT_EQ(got, (Color{0, 0, 1, 1}));
}

TEST_F(NodeStateTest, SizeComesFromTheSpriteElseTheRectangle) {
  auto* ui = UiNode("ui", {0, 0}, {80, 100}, [](GameObject&) {});
  Node_Scale::SetScale(ui, 2, 3, 1);
  // The height is 100 * 2 = 200. With the y scale it would be 100 * 3 = 300, so the unequal scales
  // show which factor is used.
  EXPECT_FLOAT_EQ(Node_Size::GetHeightScaled(ui), 200) << "scaled by x, not y";
  EXPECT_FLOAT_EQ(Node_Size::GetWidthScaled(ui), 160);
  Node_Size::SetSize(ui, 30, 40);
  EXPECT_EQ(ui->GetComponents().uiRect->sizeDelta(), (Vec2{30, 40}));

  auto* world = WorldNode();
  world->GetComponents().spriteRenderer->setSize({2, 3});
  // Setting one side must keep the other: (2, 3) becomes (5, 3), stored in the sprite and not in a
  // rectangle.
  Node_Size::SetWidth(world, 5);
  EXPECT_EQ(Node_Size::GetSize(world), (Vec2{5, 3}));

  auto* bare = Build("bare", [](GameObject&) {});
  EXPECT_EQ(Node_Size::GetSize(bare), (Vec2{0, 0}));
}

TEST_F(NodeStateTest, SpritesFromPathsFallBackToNone) {
  // The look table is shared by the whole process. It is loaded with a single known sprite here,
  // and the default file has to be loaded again at the end or later tests would run with this
  // table.
  platform::LookTable::Instance().LoadJson(R"({"coin": {"shape": "circle", "nativeSize": [40, 30]}})");
  auto* n = UiNode("icon", {0, 0}, {10, 10}, [](GameObject& go) { go.AddComponent<platform::Image>(); });
  Node_Misc::SetSprite(n, Node_Misc::Path{"coin"});
  EXPECT_EQ(n->GetComponents().imageRenderer->sprite(), "coin");
  // 40x30 screen pixels on a canvas drawn at half scale.
  EXPECT_EQ(n->GetComponents().uiRect->sizeDelta(), (Vec2{80, 60})) << "the image takes the native size";

  // An unknown path clears the sprite name instead of keeping the old one, so a wrong path cannot
  // leave a stale picture on the node.
  Node_Color::SetPrite(n, "no/such/sprite");
  EXPECT_EQ(n->GetComponents().imageRenderer->sprite(), "");
  EXPECT_EQ(n->GetComponents().uiRect->sizeDelta(), (Vec2{80, 60})) << "SetPrite keeps the size";
  platform::LookTable::Instance().LoadFile(platform::LookTable::DefaultPath());
}

TEST_F(NodeStateTest, ProgressAndFlipsNeedTheirComponents) {
  auto* ui = UiNode("bar", {0, 0}, {10, 10}, [](GameObject& go) { go.AddComponent<platform::Image>(); });
  Node_Progress::SetProgress(ui, 0.3);
  EXPECT_FLOAT_EQ(Node_Progress::GetProgress(ui), 0.3f);
  // The UI node has an image but no sprite renderer, so the flip reads as false and exactly one
  // message is logged.
  EXPECT_FALSE(Node_Scale::GetFlipX(ui));
  EXPECT_EQ(Logged("sprite renderer"), 1) << "a missing sprite is logged, not a crash";

  auto* world = WorldNode();
  // The reverse case: progress lives in the image, which a world node lacks, so it reads as 0.
  EXPECT_FLOAT_EQ(Node_Progress::GetProgress(world), 0);
  Node_Scale::SetFlipY(world, true);
  EXPECT_TRUE(world->GetComponents().spriteRenderer->flipY());
}

TEST_F(NodeStateTest, MaterialColourIsOpaqueAndTintsImages) {
  auto mat = Material::Create("glow");
  // An alpha of 0.1 goes in and 1 comes out, so this setter cannot make a material transparent.
  Material_Color::SetColor(mat.get(), Color{0.5f, 0.25f, 1, 0.1f});
  EXPECT_EQ(mat->GetColor("_Color"), (Color{0.5f, 0.25f, 1, 1})) << "alpha is dropped";
  auto* n = UiNode("icon", {0, 0}, {10, 10}, [](GameObject& go) { go.AddComponent<platform::Image>(); });
  Node_Misc::SetMaterial(n, mat.get());
  EXPECT_EQ(n->GetComponents().imageRenderer->tint(), mat->color());
}

TEST_F(NodeStateTest, ParentsAreNodesOrNothing) {
  auto* parent = WorldNode("parent");
  parent->transform().setPosition({10, 0, 0});
  auto* child = WorldNode("child");
  child->transform().setLocalPosition({1, 1, 0});
  EXPECT_EQ(Node_Misc::GetParent(child), nullptr);
  // The child keeps its local (1, 1), so under a parent at x = 10 its world position becomes (11,
  // 1). The detach below keeps that world position instead, which is why (11, 1) is expected there
  // and not the original (1, 1).
  Node_Misc::SetParent(child, parent);
  EXPECT_EQ(Node_Misc::GetParent(child), parent);
  EXPECT_EQ(child->transform().localPosition(), (Vec3{1, 1, 0})) << "local values kept by default";
  Node_Misc::SetParent(child, nullptr, true);
  EXPECT_EQ(child->transform().position(), (Vec3{11, 1, 0})) << "world position kept when asked";
  EXPECT_EQ(Node_Misc::GetParent(child), nullptr);
}

TEST_F(NodeStateTest, NullNodesAreLoggedNotFollowed) {
  EXPECT_EQ(Node_Position::GetPosition(nullptr), (Vec3{}));
  Node_Color::SetFade(nullptr, 1);
  Node_Pause::Pause(nullptr);
  // Move returns a weak handle. For a null node it must be empty, so that callers who lock it get
  // nothing to work on.
  EXPECT_FALSE(Tweener_Move::Move(nullptr, 1, 0, 0).lock());
  // Four calls were made with a null node and each must log exactly once.
  EXPECT_EQ(Logged("null node"), 4);
}

}  // namespace
