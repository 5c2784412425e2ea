/*
 * Plays the pop and the optional sway of a flying icon's picture on the child image's transform,
 * and swaps that picture on request.
 */
#include "board/CoinParitcleEntity.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Plonq {

void CoinParitcleEntity::SetSprite(const std::string& sp2) {
  if (platform::Image* image = img.get()) image->setSprite(sp2);
}

void CoinParitcleEntity::MoveAnim(bool isShake, float offset, float moveTime, float delayTime, float sacle) {
  platform::Image* image = img.get();
  if (!image) {
    platform::Log::Warning("CoinParitcleEntity: no image to animate");
    return;
  }
  platform::Transform& tr = image->transform();
  tr.setLocalPosition({});
  // Tweens left from an earlier call would pull against the new ones.
  platform::Tweens::Kill(tr);
  const float quarter = moveTime * 0.25f;
  const float delay = delayTime + 0.1f;
  if (isShake)
    platform::DOLocalMove(tr, platform::Vec3{offset, 0, 0}, quarter)
        .SetDelay(delay)
        .SetLoops(4, platform::LoopType::Yoyo);
  platform::Ref<platform::Image> handle(image);
  tr.setLocalScale({0, 0, 0});
  // The settle waits `delay` again after the peak: with moveTime 0.4 and delayTime 0 the peak
  // comes at 0.2 s and the scale is back at 1 at 0.7 s.
  platform::DOScale(tr, sacle, quarter).SetDelay(delay).OnComplete([handle, moveTime, delay] {
    if (platform::Image* i = handle.get()) platform::DOScale(i->transform(), 1.0f, moveTime).SetDelay(delay);
  });
}

}  // namespace Plonq
