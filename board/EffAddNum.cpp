#include "board/EffAddNum.h"

#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace Zell::Application::Element {

void EffAddNum::OnStart() {
  if (!txtNum) txtNum = GetComponent<platform::Text>();
}

void EffAddNum::SetColor(platform::Color color) {
  if (platform::Text* label = txtNum.get()) label->setColor(color);
}

void EffAddNum::ShowText(const std::string& str) {
  if (platform::Text* label = txtNum.get()) label->setText(str);
  Create(true);
  Node_Color::SetFade(this, 0);
  Node_Position::SetPosition(this, 0.0, -110.0);

  Tweener_Color::Fade(this, 0.2, 0.8).SetEase(platform::Ease::InSine);
  Tweener_Color::Fade(this, 0.8, 0);
  Tweener_Misc::Finish(this, [this] { Destroy(true); });
  Sequence();

  Tweener_Move::Move(this, 0.5, 0, -50).SetEase(platform::Ease::OutSine);
  Sequence();
}

}  // namespace Zell::Application::Element
