/*
 * Builds and animates a prize display made of an icon in front of a turning light. Build makes
 * both images under one root and returns it inactive, so a caller has to activate it before
 * anything shows. DoAnim and DoStopAndHide are the two halves of one cycle: both kill the tweens
 * running on the images before starting their own, so that a pop and a shrink don't pull on the
 * same scale.
 */
#include "board/BigMoneyEntity.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Plonq {

BigMoneyEntity* BigMoneyEntity::Build(platform::Scene& scene, platform::Transform* parent,
                                      const std::string& iconLook, const std::string& lightLook) {
  auto centred = [&scene](const char* name, platform::Transform* under, platform::Vec2 size) {
    platform::GameObject* go = scene.CreateObject(name, under);
    go->AddComponent<platform::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                           size);
    return go;
  };
  platform::GameObject* root = centred("BigMoney", parent, {320, 320});
  platform::GameObject* light = centred("light", &root->transform(), {320, 320});
  auto* lightImg = light->AddComponent<platform::Image>();
  lightImg->setSprite(lightLook);
  lightImg->raycastTarget = false;
  // Created after the light, because later siblings draw on top: the icon has to cover the middle
  // of the light.
  platform::GameObject* icon = centred("moneyIcon", &root->transform(), {180, 180});
  auto* iconImg = icon->AddComponent<platform::Image>();
  iconImg->setSprite(iconLook);
  iconImg->raycastTarget = false;
  // The light is set before the component wakes, so Awake finds its image.
  root->SetActive(false);
  auto* entity = root->AddComponent<BigMoneyEntity>();
  entity->transLight = &light->transform();
  entity->moneyIcon = iconImg;
  entity->imgLight = lightImg;
  return entity;
}

void BigMoneyEntity::Awake() {
  if (transLight) imgLight = transLight->gameObject().GetComponent<platform::Image>();
}

// Doesn't activate the object, so after DoStopAndHide the caller must do that before playing
// again.
void BigMoneyEntity::DoAnim() {
  platform::Image* light = imgLight.get();
  platform::Image* icon = moneyIcon.get();
  if (light) {
    light->setEnabled(false);
    light->transform().setLocalRotation(0);
    platform::Tweens::Kill(light->transform());
  }
  if (!icon) {
    platform::Log::Warning("BigMoneyEntity: no money icon");
    return;
  }
  platform::Transform& tr = icon->transform();
  platform::Tweens::Kill(tr);
  tr.setLocalScale({0, 0, 0});
  // The completion runs 0.8 s later (0.5 + 0.3), when the image may be gone, so it holds a handle
  // and checks it instead of keeping the raw pointer.
  platform::Ref<platform::Image> lightHandle(light);
  platform::Tweens::Sequence()
      .Append(platform::DOScale(tr, 1.2f, 0.5f))
      .Append(platform::DOScale(tr, 1.0f, 0.3f))
      .OnComplete([lightHandle] {
        platform::Image* l = lightHandle.get();
        if (!l) return;
        l->setEnabled(true);
        platform::DOLocalRotate(l->transform(), -720, 10, platform::RotateMode::FastBeyond360).SetRelative();
      });
}

void BigMoneyEntity::DoStopAndHide() {
  if (platform::Image* light = imgLight.get()) {
    platform::Tweens::Kill(light->transform());
    light->setEnabled(false);
  }
  platform::Image* icon = moneyIcon.get();
  if (!icon) {
    // With no icon there is no shrink to wait for, so the object goes at once.
    gameObject().SetActive(false);
    return;
  }
  platform::Tweens::Kill(icon->transform());
  platform::Ref<platform::GameObject> self(&gameObject());
  platform::DOScale(icon->transform(), 0.0f, 0.3f).OnComplete([self] {
    if (platform::GameObject* go = self.get()) go->SetActive(false);
  });
}

}  // namespace Plonq
