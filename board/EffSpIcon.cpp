/*
 * Plays a one-shot icon burst: ShowAni sets the picture, resets fade and scale, then queues two
 * sequences side by side, one fading and one growing.
 */
#include "board/EffSpIcon.h"

#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Scale.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Delay.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "shell/LocalizationRes.h"

namespace Zell::Application::Element {

void EffSpIcon::OnStart() {
  // A picture set beforehand is kept; the sprite renderer is looked for when the object has no
  // image.
  if (!image && !sprite) {
    image = GetComponent<platform::Image>();
    if (!image) sprite = GetComponent<platform::SpriteRenderer>();
  }
}

void EffSpIcon::ShowAni(std::function<void()> action) {
  const std::string look = Plonq::LocalizationRes::GetLocIcon("bBigMoney");
  if (platform::Image* img = image.get()) img->setSprite(look);
  if (platform::SpriteRenderer* sr = sprite.get()) sr->setSprite(look);
  Create(true);
  Node_Color::SetFade(this, 1);
  Node_Scale::SetScale(this, 1.0);

  Tweener_Delay::Delay(this, 0.2);
  // The 0.2 s delay plus this 0.3 s fade equals the 0.5 s growth below, so the Finish step
  // destroys the node as the growth ends.
  Tweener_Color::Fade(this, 0.3, 0).SetEase(platform::Ease::InSine);
  Tweener_Misc::Finish(this, [this, action = std::move(action)] {
    if (action) action();
    Destroy(true);
  });
  Sequence();

  Tweener_Scale::Scale(this, 0.5, 10.0).SetEase(platform::Ease::OutSine);
  Sequence();
}

}  // namespace Zell::Application::Element
