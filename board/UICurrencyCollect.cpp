/*
 * Plays a burst of currency icons as one routine over several frames. BoombToCollectCurrency
 * creates a parent object at the start position and starts Burst, which fills it with copies of
 * the icon, spreads them, waits, and moves them to the target. The routine handle and the parent
 * are shared state: Burst clears both when it finishes, and StopAni does so when it is cut short.
 */
#include "board/UICurrencyCollect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Plonq {
namespace {

platform::Vec3 InsideUnitCircle() {
  // Uniform over the disc: the radius takes the square root of a uniform draw.
  const float angle = platform::Random::Range(0.0f, 6.2831853f);
  // A draw of 0.25 gives a radius of 0.5, so a quarter of the points land within half the radius,
  // which is a quarter of the disc's area.
  const float r = std::sqrt(platform::Random::Range(0.0f, 1.0f));
  return {r * std::cos(angle), r * std::sin(angle), 0};
}

}  // namespace

// Overwrites a start position set before Start runs; setStartPos has a lasting effect only after
// it.
void UICurrencyCollect::Start() { _startPos = transform().position(); }

bool UICurrencyCollect::isPlaying() const { return ani && gameObject().scene().routines().IsRunning(ani); }

std::string UICurrencyCollect::sprite() const {
  const platform::Image* img = icon.get();
  return img ? img->sprite() : std::string();
}

void UICurrencyCollect::setSprite(const std::string& look) {
  if (platform::Image* img = icon.get()) img->setSprite(look);
}

int UICurrencyCollect::IconCount(int32_t count) const {
  // The integer division comes first, so the count grows in whole steps of maxCurrency. With the
  // defaults, 999 gives 0 and is raised to 3, while 1000 gives 10 and 2500 gives 20, cut to 10.
  // The 64-bit product cannot overflow.
  const int64_t n = maxCurrency == 0 ? 0 : static_cast<int64_t>(count / maxCurrency) * maxIcon;
  // Ordering the two limits keeps clamp valid even when minIcon is set above maxIcon.
  const int64_t lo = std::min(minIcon, maxIcon), hi = std::max(minIcon, maxIcon);
  return static_cast<int>(std::clamp<int64_t>(n, lo, hi));
}

void UICurrencyCollect::BoombToCollectCurrency(int32_t count) {
  const platform::Image* img = icon.get();
  BoombToCollectCurrency(count, img ? img->transform().position() : transform().position());
}

void UICurrencyCollect::BoombToCollectCurrency(int32_t count, platform::Vec3 to) {
  if (isPlaying()) return;
  platform::GameObject* parent = gameObject().scene().CreateObject("parentOfCurrency", &transform());
  parent->AddComponent<platform::RectTransform>();
  parent->transform().setPosition(_startPos);
  parent->transform().setLocalScale({1, 1, 1});
  // Must be set before the routine starts, because Burst takes its parent from this field and ends
  // at once without one.
  parentOfCurrency = parent;
  ani = StartRoutine(Burst(IconCount(count), to));
}

platform::Routine UICurrencyCollect::Burst(int icons, platform::Vec3 to) {
  platform::GameObject* parent = parentOfCurrency.get();
  if (!parent) co_return;
  const platform::Image* tmpl = icon.get();
  const std::string look = tmpl ? tmpl->sprite() : std::string();
  platform::Vec2 size{64, 64};
  if (tmpl)
    if (auto* rt = tmpl->gameObject().GetComponent<platform::RectTransform>()) size = rt->sizeDelta();
  std::vector<platform::Ref<platform::GameObject>> items;
  for (int i = 0; i < icons; ++i) {
    platform::GameObject* go = gameObject().scene().CreateObject("currency", &parent->transform());
    auto* rt = go->AddComponent<platform::RectTransform>();
    rt->setSizeDelta(size);
    auto* img = go->AddComponent<platform::Image>();
    img->setSprite(look);
    img->raycastTarget = false;
    go->transform().setPosition(parent->transform().position());
    go->transform().setLocalScale({1, 1, 1});
    items.emplace_back(go);
  }

  std::vector<platform::Vec3> targets;
  for (auto& it : items) targets.push_back(it->transform().position() + InsideUnitCircle() * range);
  // Moves from the current position, not the first one, so the icons start fast and slow down.
  // With three frames of 0.1 s in 0.3 s, k is 1/3, 2/3 and 1, and the distance left is 2/3, 2/9
  // and 0.
  for (float elapsed = 0; elapsed < timeToBoom;) {
    elapsed += platform::Time::deltaTime();
    const float k = std::min(timeToBoom > 0 ? elapsed / timeToBoom : 1.0f, 1.0f);
    for (size_t i = 0; i < items.size(); ++i)
      if (platform::GameObject* go = items[i].get())
        go->transform().setPosition(platform::Vec3::Lerp(go->transform().position(), targets[i], k));
    co_await platform::NextFrame{};
  }

  co_await platform::WaitForSeconds{timeToStop};

  std::vector<platform::Vec3> from;
  // An icon destroyed in the meantime still gets an entry, so the indexes of `from` and `items`
  // stay matched.
  for (auto& it : items) from.push_back(it ? it->transform().position() : to);
  for (float elapsed = 0; elapsed < timeToCollect;) {
    elapsed += platform::Time::deltaTime();
    const float k = std::min(timeToCollect > 0 ? elapsed / timeToCollect : 1.0f, 1.0f);
    // Here the start points are fixed, so the icons move at an even speed and arrive together when
    // k reaches 1.
    for (size_t i = 0; i < items.size(); ++i)
      if (platform::GameObject* go = items[i].get())
        go->transform().setPosition(platform::Vec3::Lerp(from[i], to, k));
    co_await platform::NextFrame{};
  }

  if (platform::GameObject* p = parentOfCurrency.get()) p->scene().Destroy(p);
  parentOfCurrency.reset();
  ani = {};
}

void UICurrencyCollect::StopAni() {
  if (!isPlaying()) return;
  // A stopped Burst never reaches its own closing lines, so the handle and the parent are cleared
  // here instead. This stops the other routines of this component too.
  StopAllRoutines();
  ani = {};
  if (platform::GameObject* p = parentOfCurrency.get()) p->scene().DestroyImmediate(p);
  parentOfCurrency.reset();
}

}  // namespace Plonq
