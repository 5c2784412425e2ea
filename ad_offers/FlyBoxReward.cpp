/*
 * Wires the buttons of a reward panel: redeem only plays the click sound, the ad button's handler
 * is empty, and the two dismiss buttons share one handler that clicks and closes.
 */
#include "ad_offers/FlyBoxReward.h"

#include "board/M_AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

namespace Zell::Application::Entities {
namespace {
void Click() {
  if (Plonq::M_AudioManager* audio = Plonq::M_AudioManager::ins)
    audio->PlayAudio(Plonq::AUDIOTYPE::ButtonClick);
}
}  // namespace

void FlyBoxReward::Start() {
  if (platform::Button* b = redeemBtn.get()) b->onClick.AddListener([this] { OnRedeemBtn(); });
  if (platform::Button* b = adBtn.get()) b->onClick.AddListener([this] { OnClickAdBtn(); });
  if (platform::Button* b = noThanks.get()) b->onClick.AddListener([this] { OnNoThanksBtn(); });
  if (platform::Button* b = closeBtn.get()) b->onClick.AddListener([this] { OnNoThanksBtn(); });
}

void FlyBoxReward::OnRedeemBtn() { Click(); }

void FlyBoxReward::OnNoThanksBtn() {
  Click();
  Close();
}

void FlyBoxReward::Close() {
  platform::GameObject* group = scaleGroup.get();
  // With no group to shrink there is no tween to wait for, so the panel is deactivated at once.
  if (!group) {
    gameObject().SetActive(false);
    return;
  }
  platform::Ref<platform::GameObject> panel(&gameObject());
  // A second tap while closing replaces the running shrink and goes on from the current scale,
  // leaving one completion callback.
  platform::Tweens::Kill(group->transform());
  platform::DOScale(group->transform(), 0.0f, kCloseSeconds).OnComplete([panel] {
    if (platform::GameObject* g = panel.get()) g->SetActive(false);
  });
}

}  // namespace Zell::Application::Entities
