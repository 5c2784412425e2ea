/*
 * Flies pooled reward icons from a start point to a target and returns each one to its pool on
 * arrival. Awake creates the two pools, so no icon can be taken before it. The launch methods
 * share one pattern: take an icon, reset and place it, start its tweens, and recycle it from a
 * completion callback that holds weak handles to the manager and the icon. The burst path runs as
 * routines instead and reads its end points from startPos_ and endPos_, so SetPos has to come
 * before BoombToCollectCurrency. The pictures come from shared fields, of which iconMoney is
 * refreshed from the atlas and forceImg overrides the look of one spray.
 */
#include "board/M_CoinParitcle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/BezierCurveCalc.h"
#include "board/BigMoneyEntity.h"
#include "board/CoinParitcleEntity.h"
#include "board/EffManager.h"
#include "board/RainbowParitcleEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/pool/Pools.h"
#include "platform/render/Camera.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/LocalizationRes.h"

namespace Plonq {
using platform::GameObject;
using platform::Random;
using platform::Vec3;

namespace {
// The keys under which Awake creates the pools; spawning and counting use the same ones.
constexpr const char* kIconPool = "coinParitcleIcon";
constexpr const char* kRainbowPool = "coinParitcleRainbow";

// An icon: the flying root with its fading group, and the picture on a child so the entity's
// sway and pop play inside the flight.
GameObject* BuildIcon(platform::Scene& scene, platform::Transform* parent, platform::Vec2 size,
                      bool rainbow) {
  GameObject* go = scene.CreateObject(rainbow ? "RainbowIcon" : "FlyIcon", parent);
  go->AddComponent<platform::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                         size);
  go->AddComponent<platform::CanvasGroup>();
  // PictureOf takes child 0 as the picture, so this must remain the icon's first child.
  GameObject* pic = scene.CreateObject("img", &go->transform());
  pic->AddComponent<platform::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                          size);
  auto* img = pic->AddComponent<platform::Image>();
  img->raycastTarget = false;
  if (rainbow) {
    go->AddComponent<RainbowParitcleEntity>();
  } else {
    go->AddComponent<CoinParitcleEntity>()->img = img;
  }
  return go;
}

// Returns null for a null icon or one without children, so callers test the result.
platform::Image* PictureOf(GameObject* icon) {
  if (!icon || icon->transform().childCount() == 0) return nullptr;
  return icon->transform().GetChild(0)->gameObject().GetComponent<platform::Image>();
}

// The atlas's money picture, or the area's own while the atlas is not loaded.
std::string AtlasMoney(const std::string& fallback) {
  // Callers pass iconMoney and store the result back in it, so an atlas that is not ready yet
  // leaves the picture unchanged.
  return LocalizationRes::GetLocIconOr("bMoney", fallback);
}
}  // namespace

M_CoinParitcle::M_CoinParitcle() = default;
// pools_ is filled by make_unique, and destroying a unique_ptr needs the complete type, which is
// included here.
M_CoinParitcle::~M_CoinParitcle() = default;

void M_CoinParitcle::Awake() {
  instance_ = this;
  pools_ = std::make_unique<platform::Pools>(gameObject().scene());
  // The factories copy the size as it is at waking, so a later change to iconSize does not reach
  // icons built afterwards.
  const platform::Vec2 size = iconSize;
  pools_->Create(kIconPool, [size](platform::Scene& scene, platform::Transform* parent) {
    return BuildIcon(scene, parent, size, false);
  });
  pools_->Create(kRainbowPool, [size](platform::Scene& scene, platform::Transform* parent) {
    return BuildIcon(scene, parent, size, true);
  });
}

void M_CoinParitcle::Start() {
  if (BigMoneyEntity* big = bigMoneyEntity.get()) big->gameObject().SetActive(false);
}

void M_CoinParitcle::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

std::string M_CoinParitcle::LookOf(EffType type) const {
  switch (type) {
    case EffType::Ball:
      return iconBall;
    case EffType::Coin:
      return iconCoin;
    case EffType::Money:
      return iconMoney;
    case EffType::Wood:
      return iconWood;
    default:
      return "";
  }
}

// Hands out an icon in a known state: centred on its parent, unrotated, at scale one, opaque and
// with no tweens running. A pooled icon comes back as its last flight left it, for example at
// alpha 0 after Launchs or scaled and turned after OneIcon, so each of these resets matters.
// Returns null before Awake or when the pool yields nothing.
GameObject* M_CoinParitcle::CreateEntity(const std::string& look, platform::Transform* parent) {
  if (!pools_) {
    platform::Log::Error("M_CoinParitcle: icons asked for before the object woke");
    return nullptr;
  }
  platform::Transform* home = parent ? parent : &transform();
  GameObject* go = pools_->Spawn(kIconPool, home, home->position());
  if (!go) return nullptr;
  go->transform().setLocalPosition({});
  go->transform().setLocalRotation(0);
  go->transform().setLocalScale(Vec3::one());
  if (platform::Image* img = PictureOf(go)) {
    img->transform().setLocalPosition({});
    img->transform().setLocalScale(Vec3::one());
    // The entity's sway and pop run on the picture, not the root, so its tweens are ended
    // separately.
    platform::Tweens::Kill(img->transform());
    img->setSprite(look);
    // An icon without a picture flies invisibly rather than as a plain white square.
    img->setColor(look.empty() ? platform::Color{1, 1, 1, 0} : platform::Color::white());
  }
  if (auto* group = go->GetComponent<platform::CanvasGroup>()) {
    platform::Tweens::Kill(group);
    group->setAlpha(1);
  }
  platform::Tweens::Kill(go->transform());
  return go;
}

// Ends the tweens on the root, the group and the picture before the icon goes back, so a leftover
// tween cannot move or fade the icon in its next flight. A null icon is accepted, which lets
// callbacks pass an expired handle.
void M_CoinParitcle::DestroyEntity(GameObject* icon) {
  if (!icon || !pools_) return;
  platform::Tweens::Kill(icon->transform());
  if (auto* group = icon->GetComponent<platform::CanvasGroup>()) platform::Tweens::Kill(group);
  if (platform::Image* img = PictureOf(icon)) platform::Tweens::Kill(img->transform());
  pools_->Despawn(icon);
}

// Does not reset the scale or local position; LaunchRainbow sets both scale and position itself.
GameObject* M_CoinParitcle::CreateRainbowEntity() {
  if (!pools_) {
    platform::Log::Error("M_CoinParitcle: icons asked for before the object woke");
    return nullptr;
  }
  GameObject* go = pools_->Spawn(kRainbowPool, &transform(), transform().position());
  if (!go) return nullptr;
  go->transform().setLocalRotation(0);
  if (platform::Image* img = PictureOf(go)) {
    img->setSprite(iconRainbow);
    img->setColor(platform::Color::white());
  }
  if (auto* group = go->GetComponent<platform::CanvasGroup>()) {
    platform::Tweens::Kill(group);
    group->setAlpha(1);
  }
  platform::Tweens::Kill(go->transform());
  return go;
}

// Icons of both kinds share the same layout, and Despawn is given just the object, so one routine
// serves both pools.
void M_CoinParitcle::DestroyRainbowEntity(GameObject* icon) { DestroyEntity(icon); }

// Counts the icons out of both pools; zero before Awake.
int M_CoinParitcle::flyingCount() const {
  return pools_ ? pools_->spawnedCount(kIconPool) + pools_->spawnedCount(kRainbowPool) : 0;
}

// A forced picture wins over the money or coin choice. Launch and Launchs clear it when they
// finish, so it lasts for one spray.
std::string M_CoinParitcle::SprayLook(bool money) const {
  if (!forceImg.empty()) return forceImg;
  return money ? iconMoney : iconCoin;
}

void M_CoinParitcle::Launch(int num, Vec3 startPos, Vec3 endPos, bool doubleGet, bool money, bool isShake,
                            platform::Ease ease, float flytime1, float flytime2, Action /*action*/,
                            float scalenum) {
  iconMoney = AtlasMoney(iconMoney);
  // Between 1 and 20 icons whatever the amount: with doubleGet, 3 gives 15 and 5 gives 25, cut to
  // 20, while 0 still gives one.
  const int n = std::clamp(doubleGet ? num * 5 : num, 1, 20);
  platform::Ref<M_CoinParitcle> self(this);
  const std::string look = SprayLook(money);
  for (int i = 0; i < n; ++i) {
    GameObject* icon = CreateEntity(look);
    if (!icon) break;
    // The random delay and flight time spread the icons out. Scale, move and fade all start at d +
    // 0.1 and last t: with d = 0.1 and t = 0.5 they run from 0.2 s to 0.7 s.
    const float d = Random::Range(0.05f, 0.2f);
    const float t = Random::Range(flytime1, flytime2);
    const int side = Random::Range(0, 2);
    float offset = Random::Range(50.0f, 100.0f);
    // The sideways sway is 50 to 100 units to either side; doubleGet widens it to between 90 and
    // 180 when it is passed on below.
    if (side == 0) offset = -offset;
    platform::Transform& tr = icon->transform();
    tr.setLocalScale({scalenum, scalenum, scalenum});
    tr.setPosition(startPos);
    platform::Tweens::Kill(tr);
    platform::DOScale(tr, 1.0f, t).SetDelay(d + 0.1f).SetEase(platform::Ease::OutBack);
    platform::DOMove(tr, endPos, t).SetDelay(d + 0.1f).SetEase(ease);
    icon->SetActive(true);
    platform::Ref<GameObject> handle(icon);
    auto* group = icon->GetComponent<platform::CanvasGroup>();
    if (group) {
      group->setAlpha(1);
      platform::Tweens::Kill(group);
    }
    platform::Ref<platform::CanvasGroup> groupHandle(group);
    // The fade ends together with the move, and its completion is what recycles the icon. Giving
    // it another delay or length would remove the icon early or leave it standing at the target.
    platform::DOFade(group, 0.8f, t)
        .SetDelay(d + 0.1f)
        .OnStart([groupHandle] {
          if (platform::CanvasGroup* g = groupHandle.get()) g->setAlpha(1);
        })
        .OnComplete([self, handle] {
          if (M_CoinParitcle* owner = self.get()) owner->DestroyEntity(handle.get());
        });
    if (auto* entity = icon->GetComponent<CoinParitcleEntity>())
      entity->MoveAnim(isShake, doubleGet ? offset * 1.8f : offset, t, d, scalenum);
  }
  forceImg.clear();
}

void M_CoinParitcle::Launch(int num, Vec3 startPos, Vec3 endPos, const std::string& img, bool isShake,
                            platform::Ease ease, float flytime1, float flytime2, Action action,
                            float scalenum) {
  // Must be set before the other overload runs, since that one reads it through SprayLook and
  // clears it at the end.
  forceImg = img;
  Launch(num, startPos, endPos, false, false, isShake, ease, flytime1, flytime2, std::move(action), scalenum);
}

void M_CoinParitcle::Launchs(int num, Vec3 startPos, Vec3 endPos, bool doubleGet, bool money, bool isShake,
                             platform::Ease ease, float flytime1, float flytime2, Action /*action*/) {
  iconMoney = AtlasMoney(iconMoney);
  // No upper limit here, unlike Launch: 10 with doubleGet makes 30 icons, and zero or less makes
  // none.
  const int n = doubleGet ? num * 3 : num;
  platform::Ref<M_CoinParitcle> self(this);
  const std::string look = SprayLook(money);
  for (int i = 0; i < n; ++i) {
    GameObject* icon = CreateEntity(look);
    if (!icon) break;
    const float d = Random::Range(0.0f, 0.5f);
    const float t = Random::Range(flytime1, flytime2);
    const int side = Random::Range(0, 2);
    float offset = Random::Range(50.0f, 100.0f);
    if (side == 0) offset = -offset;
    platform::Transform& tr = icon->transform();
    // Starts at zero scale and pops to full size in 0.05 s after the delay d; the move starts 0.1
    // s after d, when the pop is over.
    tr.setLocalScale({0, 0, 0});
    tr.setPosition(startPos);
    platform::DOScale(tr, 1.0f, 0.05f).SetDelay(d).SetEase(platform::Ease::OutBack);
    platform::DOMove(tr, endPos, t).SetDelay(d + 0.1f).SetEase(ease);
    icon->SetActive(true);
    auto* group = icon->GetComponent<platform::CanvasGroup>();
    if (group) group->setAlpha(1);
    platform::Ref<GameObject> handle(icon);
    platform::Ref<platform::CanvasGroup> groupHandle(group);
    // Waits for the icon to arrive and then fades it out in place. With d = 0.2 and t = 0.6 the
    // move runs from 0.3 s to 0.9 s, and the icon is recycled at 1.1 s.
    platform::DOFade(group, 0.0f, 0.2f)
        .SetDelay(d + t + 0.1f)
        .OnStart([groupHandle] {
          if (platform::CanvasGroup* g = groupHandle.get()) g->setAlpha(1);
        })
        .OnComplete([self, handle] {
          if (M_CoinParitcle* owner = self.get()) owner->DestroyEntity(handle.get());
        });
    if (auto* entity = icon->GetComponent<CoinParitcleEntity>())
      entity->MoveAnim(isShake, doubleGet ? offset * 1.8f : offset, t, d, 1);
  }
  forceImg.clear();
}

// Each icon swells, dips, hovers and then flies to the target. The action runs once per icon that
// completes, so three icons call it three times.
void M_CoinParitcle::LaunchRainbow(int num, Vec3 startPos, Vec3 endPos, platform::Ease /*ease*/,
                                   float flytime1, float flytime2, Action action, float /*scalenum*/) {
  platform::Ref<M_CoinParitcle> self(this);
  for (int i = 0; i < num; ++i) {
    GameObject* icon = CreateRainbowEntity();
    if (!icon) return;
    const float d = Random::Range(0.05f, 0.2f);
    const float t = Random::Range(flytime1, flytime2);
    platform::Transform& tr = icon->transform();
    tr.setLocalScale({1, 1, 1});
    tr.setPosition(startPos);
    platform::Tweens::Kill(tr);
    platform::Tweens::Sequence()
        .Append(platform::DOScale(tr, 3.0f, 0.3f).SetEase(platform::Ease::OutBack))
        .Append(platform::DOScale(tr, 1.0f, t));
    // Runs alongside the scale sequence. The two relative moves leave the icon 30 units below its
    // start (-90 + 60), and the flight begins at 0.2 + 0.1 + 0.1 = 0.4 s.
    platform::Tweens::Sequence()
        .Append(platform::DOBlendableMoveBy(tr, {0, -90, 0}, 0.2f).SetEase(platform::Ease::OutSine))
        .Append(platform::DOBlendableMoveBy(tr, {0, 60, 0}, 0.1f).SetEase(platform::Ease::OutSine))
        .AppendInterval(0.1f)
        .Append(platform::DOMove(tr, endPos, t));
    platform::Ref<GameObject> handle(icon);
    auto* group = icon->GetComponent<platform::CanvasGroup>();
    if (group) group->setAlpha(1);
    // Ends at d + 0.5 + t, at least 0.55 + t, while the flight ends at 0.4 + t, so the icon has
    // reached the target before it is recycled. Lengthening the sequence above means lengthening
    // this delay too.
    platform::DOFade(group, 0.8f, t).SetDelay(d + 0.5f).OnComplete([self, handle, action] {
      if (M_CoinParitcle* owner = self.get()) owner->DestroyRainbowEntity(handle.get());
      if (action) action();
    });
    if (auto* entity = icon->GetComponent<RainbowParitcleEntity>()) entity->StartAni();
  }
}

// Sends icons one after another from the area's own origin. Each arrival runs stepAction, except
// the last, which runs finishAction instead: four icons give three steps and one finish.
void M_CoinParitcle::DirectFlyIcon(int num, Vec3 /*startPos*/, Vec3 endPos, float flyTime, float intervalTime,
                                   Action stepAction, Action finishAction) {
  if (num <= 0) {
    // Nothing would arrive to run the finish, so run it now rather than lose it.
    if (finishAction) finishAction();
    return;
  }
  if (BigMoneyEntity* big = bigMoneyEntity.get()) {
    big->gameObject().SetActive(true);
    big->DoAnim();
  }
  iconMoney = AtlasMoney(iconMoney);
  forceImg.clear();
  platform::Ref<M_CoinParitcle> self(this);
  for (int i = 0; i < num; ++i) {
    GameObject* icon = CreateEntity(iconMoney);
    if (!icon) {
      // Keep the credits: whatever cannot fly is paid at once.
      for (int k = i; k < num; ++k) {
        // Keeps the same split as the flights: failing at icon 2 of 5 runs the step for 2 and 3
        // and the finish for 4. Icons already in the air still pay on their own arrival.
        Action& act = k == num - 1 ? finishAction : stepAction;
        if (act) act();
      }
      return;
    }
    platform::Transform& tr = icon->transform();
    // Each new icon moves to the front of the child list, so later icons come before earlier ones
    // in sibling order.
    tr.SetAsFirstSibling();
    tr.setLocalScale({2, 2, 2});
    tr.setLocalPosition({});
    // With an interval of 0.1 s, icon 3 leaves at 0.8 s. All flights take the same time, so the
    // last icon arrives last as long as the interval is not negative.
    const float delay = i * intervalTime + 0.5f;
    platform::DOScale(tr, 1.5f, flyTime).SetDelay(delay).SetEase(platform::Ease::OutBack);
    platform::Ref<GameObject> handle(icon);
    const bool last = i == num - 1;
    Action onArrive = last ? finishAction : stepAction;
    platform::DOMove(tr, endPos, flyTime)
        .SetDelay(delay)
        .SetEase(platform::Ease::Linear)
        .OnComplete([self, handle, last, onArrive] {
          M_CoinParitcle* owner = self.get();
          // An ordinary icon is recycled before its callback, while the last one stays up until
          // the finish has run and is then removed as the big money display is stopped.
          if (!last && owner) owner->DestroyEntity(handle.get());
          // Runs even if the manager is gone, so the credit does not depend on it.
          if (onArrive) onArrive();
          if (!owner) return;
          if (last) {
            owner->DestroyEntity(handle.get());
            if (BigMoneyEntity* big = owner->bigMoneyEntity.get()) big->DoStopAndHide();
          }
        });
  }
}

void M_CoinParitcle::IconFly(RewardType rewardType, int num, Vec3 startPos, Vec3 endPos, Action action,
                             bool /*playSound*/) {
  SetPos(startPos, endPos, true);
  BoombToCollectCurrency(num, rewardType, [action] {
    if (action) action();
  });
}

void M_CoinParitcle::BoombToCollectCurrency(int awardCount, RewardType type, Action action) {
  // std::clamp requires the lower bound not to exceed the upper, which the inner max ensures: with
  // MinIcon 5 and MaxIcon 3 the result is 5.
  _coinCount = std::clamp(awardCount, MinIcon, std::max(MinIcon, MaxIcon));
  StartRoutine(Burst(_coinCount, type, std::move(action)));
}

// With IsWord the given points are used as they are. Otherwise the arguments are ignored and the
// positions come from the two rects; a rect that is not set leaves its old point in place.
void M_CoinParitcle::SetPos(Vec3 startPos, Vec3 endPos, bool IsWord) {
  if (IsWord) {
    startPos_ = startPos;
    endPos_ = endPos;
    return;
  }
  if (platform::RectTransform* from = StartRect.get()) startPos_ = from->transform().position();
  if (platform::RectTransform* to = TargetRect.get()) endPos_ = to->transform().position();
}

// Arguments are taken by value because the routine is suspended and resumed after its caller has
// returned.
platform::Routine M_CoinParitcle::Burst(int count, RewardType type, Action action) {
  if (WaitTime > 0) co_await platform::WaitForSeconds{WaitTime};
  // Only icon 0 carries the action, so it runs once per burst, on that icon's arrival; flight
  // times vary, so others may still be in the air.
  for (int i = 0; i < count; ++i) StartRoutine(OneIcon(i, type, i == 0 ? action : Action{}));
  co_await platform::WaitForSeconds{FlyTime(count)};
}

platform::Routine M_CoinParitcle::OneIcon(int index, RewardType type, Action action) {
  platform::Transform* parent = ParentOfCurrency ? ParentOfCurrency : &transform();
  std::string look;
  // Any other reward type leaves the look empty, and CreateEntity then makes the icon invisible.
  if (type == RewardType::Money) look = iconMoney;
  if (type == RewardType::Gold) look = iconCoin;
  if (type == RewardType::Ball) look = iconBall;
  GameObject* icon = CreateEntity(look, parent);
  if (!icon) {
    platform::Log::Warning("异常信息：" + std::to_string(index) + "\t:\t" + std::to_string(flyingCount()) +
                           "\nthe icon could not be taken from its pool");
    co_return;
  }
  platform::Ref<GameObject> handle(icon);
  // Scatters the starts on a ring 120 to 150 units around the start point, lowered by 7: at 90
  // degrees with r = 130 the icon begins 123 above it.
  const float r = Random::Range(120.0f, 150.0f);
  const float a = Random::Range(0.0f, 360.0f) * 3.14159265f / 180.0f;
  const Vec3 start{startPos_.x + r * std::cos(a), startPos_.y + r * std::sin(a) - 7, 0};
  icon->transform().setPosition(start);
  Vec3 middle = start + Vec3{Random::Range(-Range, Range), Random::Range(-Range, Range), 0};
  if (platform::Camera* cam = platform::Camera::main()) {
    // The jitter is in screen units; the area may be a world-space one.
    platform::Vec2 screen = cam->WorldToScreenPoint(start.xy());
    screen += platform::Vec2{Random::Range(-Range, Range), Random::Range(-Range, Range)};
    // Replaces the middle point computed above, which remains only when there is no main camera.
    middle = Vec3{cam->ScreenToWorldPoint(screen), 0};
  }
  // Turns start, jittered middle and end into the curve's track points, so each icon bends its own
  // way to the shared target.
  std::vector<Vec3> path = Common::BezierCurveCalc::GetTrackPoint({start, middle, endPos_}, SegmentNum);
  co_await platform::NextFrame{};
  // The icon may have been destroyed during the awaited frame, so it is looked up again through
  // the handle.
  GameObject* live = handle.get();
  if (!live) co_return;
  platform::Transform& tr = live->transform();
  float scale = 0.7f;
  if (type == RewardType::Gold || type == RewardType::Money) {
    // Keeps the random range in order by lowering the minimum to the maximum; this changes the
    // field itself, not a local copy.
    if (iconMinScale > iconMaxScale) iconMinScale = iconMaxScale;
    // Coins and money vary around the base size: with limits 0.8 and 1.2 the scale falls between
    // 0.56 and 0.84. Balls stay at 0.7.
    scale *= Random::Range(iconMinScale, iconMaxScale);
  }
  tr.setLocalScale({scale, scale, scale});
  platform::DOLocalRotate(tr, static_cast<float>(Random::Range(-180, 180)), TimeToCollect);
  // Varies the flight time but never below 0.5 s: 0.6 with a draw of -0.2 gives 0.4, raised to
  // 0.5. The rotation keeps the plain TimeToCollect, and recycling ends it if it is still running.
  const float duration = std::max(TimeToCollect + Random::Range(-CoinFlyInteral, CoinFlyInteral), 0.5f);
  platform::Ref<M_CoinParitcle> self(this);
  platform::DOPath(tr, std::move(path), duration, platform::PathType::CatmullRom)
      .SetEase(FlyCur)
      .OnComplete([self, handle, action] {
        if (action) action();
        if (M_CoinParitcle* owner = self.get()) owner->DestroyEntity(handle.get());
      });
}

void M_CoinParitcle::ObjFlyToTargetAni(EffType type, float rangeX, float rangeY, Vec3 target, float speed,
                                       float delay, Action onArrive, Action onFlyStart, float endScale) {
  GameObject* icon = CreateEntity(LookOf(type));
  // A random point in a box around zero, reaching rangeX and rangeY to each side.
  const Vec3 start{Random::Range(-rangeX, rangeX), Random::Range(-rangeY, rangeY), 0};
  platform::Ref<M_CoinParitcle> self(this);
  platform::Ref<GameObject> handle(icon);
  EffManager::PopAndFly(
      icon, start, target, speed, delay, EffManager::PopCurve(), std::move(onFlyStart),
      [self, handle, onArrive] {
        // The icon is back in its pool before the arrival callback runs, so that callback can
        // launch a new one and may be given the same object.
        if (M_CoinParitcle* owner = self.get()) owner->DestroyEntity(handle.get());
        if (onArrive) onArrive();
      },
      endScale);
}

void M_CoinParitcle::EffBallRowObjToTargetAni(Vec3 origin, Vec3 target, float speed, Action onArrive,
                                              float delay) {
  GameObject* icon = CreateEntity(iconBall);
  if (!icon) {
    // With no icon to fly, the arrival is reported at once, so the caller's count still completes.
    if (onArrive) onArrive();
    return;
  }
  platform::Transform& tr = icon->transform();
  tr.setLocalPosition(origin);
  // Speed is in local units per second: 300 units at 600 take 0.5 s. The lower bound on the speed
  // prevents a division by zero.
  const float flight = Vec3::Distance(origin, target) / std::max(speed, 1e-3f);
  platform::Ref<M_CoinParitcle> self(this);
  platform::Ref<GameObject> handle(icon);
  platform::DOLocalMove(tr, target, flight)
      .SetDelay(delay)
      .SetEase(platform::Ease::Linear)
      .OnComplete([self, handle, onArrive] {
        // Here the callback runs while the icon is still out of the pool, the reverse of
        // ObjFlyToTargetAni.
        if (onArrive) onArrive();
        if (M_CoinParitcle* owner = self.get()) owner->DestroyEntity(handle.get());
      });
}

}  // namespace Plonq
