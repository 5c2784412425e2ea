#include "board/HitValueTip.h"

#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Scale.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Delay.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "helpers/zell/tweeners/Tweener_Scale.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace Zell::Application::Element {

void HitValueTip::OnStart() {
  if (!txtNum) txtNum = GetComponent<platform::Text>();
}

void HitValueTip::SetColor(platform::Color color) {
  if (platform::Text* label = txtNum.get()) label->setColor(color);
}

void HitValueTip::ShowText(const std::string& str) {
  if (platform::Text* label = txtNum.get()) label->setText(str);
  Create(true);
  Node_Color::SetFade(this, 0);
  Node_Scale::SetScale(this, 0.0);

  Tweener_Scale::Scale(this, 0.5, 1.0);
  Sequence();

  Tweener_Color::Fade(this, 0.3, 1).SetEase(platform::Ease::InSine);
  Tweener_Delay::Delay(this, 0.3);
  Tweener_Color::Fade(this, 0.3, 0);
  Tweener_Misc::Finish(this, [this] { Destroy(true); });
  Sequence();

  Tweener_Delay::Delay(this, 0.1);
  Tweener_Move::MoveBy(this, 0.7, 0, 100).SetEase(platform::Ease::OutSine);
  Sequence();
}

}  // namespace Zell::Application::Element
