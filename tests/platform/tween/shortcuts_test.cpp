/*
 * Checks the tween shortcuts for transforms and components by running them on a scene object and
 * sampling the result partway and at the end. Small components with plain fields take the place of
 * the real ones, and static asserts pin which accessors qualify a type for a shortcut.
 * ShortcutTest gives each test a new object and makes linear the default ease, so half the time
 * means half the change unless a shortcut shapes its own motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "tween_fixture.h"

using namespace platform;
using tweentest::TweenTest;

namespace {

constexpr double kQuarter = 0.25;

// Stand-ins with the accessors of the real UI and render components.
class FakeSprite : public Behaviour {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  Color color_ = Color::white();
};
class FakeGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  float alpha_ = 1;
};
// The colour accessors come from FakeSprite, so colour and fill tweens can run on one component
// together.
class FakeImage : public FakeSprite {
 public:
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = f; }
  float fill_ = 0;
};
class FakeRect : public Component {
 public:
  Vec2 anchoredPosition() const { return pos_; }
  void setAnchoredPosition(Vec2 p) { pos_ = p; }
  Vec2 sizeDelta() const { return size_; }
  void setSizeDelta(Vec2 s) { size_ = s; }
  Vec2 pos_{}, size_{100, 100};
};
class FakeCamera : public Behaviour {
 public:
  Vec2 shakeOffset() const { return offset_; }
  void setShakeOffset(Vec2 o) { offset_ = o; }
  Vec2 offset_{};
};

// The two ways of fading are kept apart: a sprite has no alpha accessor, so DOFade changes the
// alpha inside its colour, while a group is faded through its own alpha value.
static_assert(ColorTweenable<FakeSprite> && !AlphaTweenable<FakeSprite>);
static_assert(AlphaTweenable<FakeGroup> && !ColorTweenable<FakeGroup>);
static_assert(!ShakeOffsetTweenable<FakeSprite>);
static_assert(ShakeOffsetTweenable<Camera>);  // the engine camera shakes through its offset

class ShortcutTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    Tweens::SetDefaultEase(Ease::Linear);
  }
  // Members are initialised in declaration order, so go must stay above tr, which refers to its
  // transform.
  GameObject* go = engine.scene().CreateObject("thing");
  Transform& tr = go->transform();
};

TEST_F(ShortcutTest, MovesInWorldAndLocalSpace) {
  GameObject* parent = engine.scene().CreateObject("parent");
  parent->transform().setPosition({10, 0});
  tr.SetParent(&parent->transform());
  tr.setLocalPosition({0, 0, 3});
  DOLocalMove(tr, Vec2{2, 2}, 1);  // a 2D end keeps z
  Steps(4, kQuarter);
  EXPECT_EQ(tr.localPosition(), (Vec3{2, 2, 3}));
  DOMoveX(tr, 0, 1);  // world x 12 -> 0, y untouched
  Steps(2, kQuarter);
  EXPECT_NEAR(tr.position().x, 6, 1e-4);
  EXPECT_NEAR(tr.position().y, 2, 1e-4);
  // The x tween is only halfway and keeps running beside this one. Both reach x 0 after another
  // 0.5 s, so the end position does not depend on which writes last.
  DOMove(tr, Vec3{0, 0, 0}, 0.5f);
  Steps(4, kQuarter);
  EXPECT_EQ(tr.position(), (Vec3{0, 0, 0}));
}

TEST_F(ShortcutTest, BlendableMovesAddUpAndLeaveOtherMotionAlone) {
  // Each blendable tween adds only its own change to the current position. That is why two can
  // share a transform, and why the outside push of 1 along z survives.
  DOBlendableMoveBy(tr, {2, 0}, 1);
  DOBlendableMoveBy(tr, {0, 4}, 1);
  Steps(2, kQuarter);
  tr.setPosition(tr.position() + Vec3{0, 0, 1});  // someone else moves it meanwhile
  Steps(2, kQuarter);
  EXPECT_NEAR(tr.position().x, 2, 1e-5);
  EXPECT_NEAR(tr.position().y, 4, 1e-5);
  EXPECT_NEAR(tr.position().z, 1, 1e-5);
  // The steps add up per axis from a scale of 1: x gets 1 + 1 + 1 = 3, y gets 1 + 1 = 2, and z
  // stays at 1.
  DOBlendableScaleBy(tr, {1, 1, 0}, 0.5f);
  DOBlendableScaleBy(tr, {1, 0, 0}, 0.5f);
  Steps(2, kQuarter);
  EXPECT_EQ(tr.localScale(), (Vec3{3, 2, 1}));
}

TEST_F(ShortcutTest, ScaleUniformAndPerAxis) {
  DOScale(tr, 3.0f, 1);
  Steps(2, kQuarter);
  EXPECT_NEAR(tr.localScale().y, 2, 1e-5);
  Steps(2, kQuarter);
  DOScale(tr, Vec3{1, 2, 1}, 0.25f);
  Steps(1, kQuarter);
  EXPECT_EQ(tr.localScale(), (Vec3{1, 2, 1}));
}

TEST_F(ShortcutTest, RotateModes) {
  struct Case {
    RotateMode mode;
    float start, end, half, final;
  } cases[] = {
      {RotateMode::Fast, 0, 270, -45, -90},           // the short way round
      {RotateMode::Fast, 170, -170, 180, 190},        // across the wrap
      {RotateMode::FastBeyond360, 0, 720, 360, 720},  // two full turns
      {RotateMode::FastBeyond360, 90, -270, -90, -270},
  };
  // Fast turns by at most half a circle: 0 to 270 becomes -90, and 170 to -170 becomes +20, ending
  // at 190 because the angle is not wrapped back. FastBeyond360 uses the plain difference, so 90
  // to -270 turns by -360 and passes -90 halfway.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    tr.setRotation(c.start);
    DORotate(tr, c.end, 1, c.mode);
    Steps(2, kQuarter);
    EXPECT_NEAR(tr.rotation(), c.half, 1e-3);
    Steps(2, kQuarter);
    EXPECT_NEAR(tr.rotation(), c.final, 1e-3);
  }
  GameObject* parent = engine.scene().CreateObject("parent");
  parent->transform().setRotation(30);
  tr.SetParent(&parent->transform(), false);
  tr.setLocalRotation(0);
  // The local turn adds to the parent's 30 degrees, which gives 120 in world space.
  DOLocalRotate(tr, 90, 0.5f);
  Steps(2, kQuarter);
  EXPECT_NEAR(tr.localRotation(), 90, 1e-4);
  EXPECT_NEAR(tr.rotation(), 120, 1e-4);
}

TEST_F(ShortcutTest, PunchAndShakeSwingAroundTheStartAndReturnToIt) {
  // The shake draws random numbers, so a fixed seed makes the measured distances the same in every
  // run.
  Random::Seed(7);
  tr.setLocalPosition({1, 1, 2});
  tr.setLocalScale({1, 1, 1});
  DOPunchScale(tr, {0.5f, 0.5f, 0}, 1);
  DOShakePosition(tr, 1, 0.3f, 20);
  float maxScale = 1, maxDist = 0;
  // Sampling every frame catches the extremes of the swing. The punch may add at most its 0.5 to
  // the scale of 1, the shake may stray at most 0.3, and z must not move at all.
  for (int i = 0; i < 59; ++i) {
    Steps(1);
    maxScale = std::max(maxScale, tr.localScale().x);
    maxDist = std::max(maxDist, Vec2::Distance(tr.localPosition().xy(), {1, 1}));
    EXPECT_EQ(tr.localPosition().z, 2);
  }
  EXPECT_GT(maxScale, 1.3f);
  EXPECT_LE(maxScale, 1.5f + 1e-4);
  EXPECT_GT(maxDist, 0.1f);
  EXPECT_LE(maxDist, 0.3f + 1e-4);
  // These frames pass the end, where the start values must come back exactly, with no leftover
  // offset.
  Steps(2);
  EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(tr.localPosition(), (Vec3{1, 1, 2}));
}

TEST_F(ShortcutTest, PathPassesThroughItsPointsAtAnEvenSpeed) {
  tr.setPosition({0, 0});
  std::vector<Vec3> seen;
  // The current position is the first point of the path, so there are two legs of length 1 and
  // half the time reaches the corner.
  DOPath(tr, {{1, 0}, {1, 1}}, 1, PathType::Linear).OnUpdate([&] { seen.push_back(tr.position()); });
  Steps(2, kQuarter);
  EXPECT_NEAR(tr.position().x, 1, 1e-4);  // half the length: the corner
  EXPECT_NEAR(tr.position().y, 0, 1e-4);
  Steps(2, kQuarter);
  EXPECT_EQ(tr.position(), (Vec3{1, 1}));

  tr.setPosition({0, 0});
  float nearest = 10;
  // The default path type is curved, so the distance to the middle point is tracked on each update
  // to show that the curve does not cut the corner.
  DOPath(tr, {{1, 1}, {2, 0}}, 1).OnUpdate([&] {
    nearest = std::min(nearest, Vec3::Distance(tr.position(), {1, 1}));
  });
  Steps(60);
  EXPECT_LT(nearest, 0.05f);  // the curve goes through the middle point
  EXPECT_NEAR(tr.position().x, 2, 1e-4);
  EXPECT_NEAR(tr.position().y, 0, 1e-4);
}

TEST_F(ShortcutTest, RelativePathPointsAreOffsetsFromTheStart) {
  tr.setPosition({5, 5});
  DOPath(tr, {{1, 0}}, 0.5f, PathType::Linear).SetRelative();
  Steps(2, kQuarter);
  EXPECT_EQ(tr.position(), (Vec3{6, 5}));
}

TEST_F(ShortcutTest, JumpHopsAndLands) {
  tr.setPosition({0, 0});
  float peak = 0;
  // Two hops in one second take 0.5 s each, so the first peaks at 0.25 s with height 2, when x has
  // covered a quarter of 4.
  DOJump(tr, {4, 0}, 2, 2, 1).OnUpdate([&] { peak = std::max(peak, tr.position().y); });
  Steps(1, kQuarter);  // the top of the first hop
  EXPECT_NEAR(tr.position().x, 1, 1e-4);
  EXPECT_NEAR(tr.position().y, 2, 1e-4);
  Steps(3, kQuarter);
  EXPECT_EQ(tr.position(), (Vec3{4, 0}));
  EXPECT_NEAR(peak, 2, 1e-4);
}

TEST_F(ShortcutTest, ComponentShortcutsTargetTheComponent) {
  auto* sprite = go->AddComponent<FakeSprite>();
  auto* group = go->AddComponent<FakeGroup>();
  auto* image = go->AddComponent<FakeImage>();
  auto* rect = go->AddComponent<FakeRect>();
  sprite->color_ = {1, 0, 0, 1};
  DOFade(sprite, 0, 1);
  DOFade(group, 0.5f, 1);
  DOColor(image, Color{0, 0, 1, 1}, 1);
  DOFillAmount(image, 1, 1);
  DOAnchorPos(rect, {10, 20}, 1);
  DOSizeDelta(rect, {200, 50}, 1);
  Steps(2, kQuarter);
  EXPECT_EQ(sprite->color_.r, 1);  // only alpha fades
  EXPECT_NEAR(sprite->color_.a, 0.5f, 1e-5);
  EXPECT_NEAR(group->alpha_, 0.75f, 1e-5);
  EXPECT_NEAR(image->color_.r, 0.5f, 1e-5);
  EXPECT_NEAR(image->fill_, 0.5f, 1e-5);
  EXPECT_EQ(rect->pos_, (Vec2{5, 10}));
  EXPECT_EQ(rect->size_, (Vec2{150, 75}));
  EXPECT_TRUE(Tweens::IsTweening(sprite));
  EXPECT_FALSE(Tweens::IsTweening(go));  // the component is the target, not its object
  // Both tweens on rect die halfway, leaving it at (5, 10). The single-axis tweens below start
  // from there, and each must leave the other axis alone to reach (0, 0).
  EXPECT_EQ(Tweens::Kill(rect), 2);
  DOAnchorPosX(rect, 0, 0.5f);
  DOAnchorPosY(rect, 0, 0.5f);
  Steps(2, kQuarter);
  EXPECT_EQ(rect->pos_, (Vec2{0, 0}));
  // A null component yields an inactive tween reference instead of a crash.
  EXPECT_FALSE(DOFade(static_cast<FakeSprite*>(nullptr), 0, 1).IsActive());
}

TEST_F(ShortcutTest, CameraShakeMovesTheOffsetAndSettlesBack) {
  auto* cam = go->AddComponent<FakeCamera>();
  float maxLen = 0;
  DOShakePosition(cam, 0.5f, 0.4f).OnUpdate([&] { maxLen = std::max(maxLen, cam->offset_.length()); });
  // These frames outlast the half-second shake, after which the offset must be exactly zero again.
  Steps(31);
  EXPECT_GT(maxLen, 0.1f);
  EXPECT_LE(maxLen, 0.4f + 1e-4);
  EXPECT_EQ(cam->offset_, (Vec2{0, 0}));
}

}  // namespace
