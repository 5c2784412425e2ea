/*
 * Animates one toast with two chains of tweens that start together, one for opacity and one for
 * position. The opacity chain decides when the toast ends, and a tap starts a shorter fade to the
 * same end.
 */
#include "shell/TipLayer.h"

#include "helpers/zell/entities/Button.h"
#include "helpers/zell/nodes/Node_Color.h"
#include "helpers/zell/nodes/Node_Position.h"
#include "helpers/zell/tweeners/Tweener_Color.h"
#include "helpers/zell/tweeners/Tweener_Delay.h"
#include "helpers/zell/tweeners/Tweener_Misc.h"
#include "helpers/zell/tweeners/Tweener_Move.h"
#include "platform/ui/Text.h"

namespace Zell::TiXian {

void TipLayer::OnStart() {
  // A non-zero id means the tap is already wired, so a second OnStart adds no second listener.
  if (Entities::Button* button = btnClose.get(); button && closeListener_ == 0)
    closeListener_ = button->pointerClick.AddListener([this] { OnBtnClose(); });
}

void TipLayer::ShowTip(const std::string& tip) {
  Create(true);
  Node_Color::SetFade(this, 0);
  Node_Position::SetPosition(this, 0.0, -500.0);
  // Written before the first frame of the fade, so a reused toast never shows its old text.
  if (platform::Text* text = txtTip.get()) text->setText(tip);

  Tweener_Color::Fade(this, 0.6, 1).SetEase(platform::Ease::InSine);
  Tweener_Delay::Delay(this, 1.2);
  Tweener_Color::Fade(this, 0.2, 0);
  Tweener_Misc::Finish(this, [this] { Destroy(true); });
  Sequence();

  // 0.1 + 1.2 + 0.5 + 0.2 makes 2.0 s, matching 0.6 + 1.2 + 0.2 above, so the lift ends with the
  // fade.
  Tweener_Delay::Delay(this, 0.1);
  Tweener_Move::Move(this, 1.2, 0, 0).SetEase(platform::Ease::OutElastic, 0, 0.6f);
  Tweener_Delay::Delay(this, 0.5);
  Tweener_Move::Move(this, 0.2, 0, 50).SetEase(platform::Ease::OutSine);
  Sequence();
}

void TipLayer::OnBtnClose() {
  Tweener_Color::Fade(this, 0.3, 0);
  Tweener_Misc::Finish(this, [this] { Destroy(true); });
  Sequence();
}

}  // namespace Zell::TiXian
