#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace Plonq {

// A currency burst on the UI: copies of an icon burst out around a point, rest, then gather at a
// target. One burst at a time; a second request while one runs is refused.
class UICurrencyCollect : public platform::Behaviour {
 public:
  // --- scene values ---
  int32_t maxIcon = 10;
  int32_t minIcon = 3;
  // The amount that shows maxIcon icons.
  int32_t maxCurrency = 1000;
  float range = 150;
  float timeToBoom = 0.3f;
  float timeToStop = 0.3f;
  float timeToCollect = 0.5f;
  // The icon template; its position is the default target.
  platform::Ref<platform::Image> icon;

  // --- run-time ---
  platform::RoutineHandle ani;
  platform::Ref<platform::GameObject> parentOfCurrency;

  bool isPlaying() const;
  std::string sprite() const;
  void setSprite(const std::string& look);
  platform::Vec3 startPos() const { return _startPos; }
  void setStartPos(platform::Vec3 p) { _startPos = p; }

  // The icons for `count`: count / maxCurrency × maxIcon (0 when maxCurrency is 0), within
  // [minIcon, maxIcon].
  int IconCount(int32_t count) const;
  void BoombToCollectCurrency(int32_t count, platform::Vec3 to);
  // Toward the template's position.
  void BoombToCollectCurrency(int32_t count);
  void StopAni();

  void Start() override;

 private:
  platform::Routine Burst(int icons, platform::Vec3 to);
  platform::Vec3 _startPos{};
};

}  // namespace Plonq
