/*
 * Fills in the entry's unset references, keeps its counter and hints in step with the day's card
 * use, and opens the card screen on a click. Awake finds the parts and subscribes to the button,
 * then Start draws the first state through UpdateData. The counts live in ScrapingCardData, so a
 * later change shows here only when UpdateData runs again.
 */
#include "minigames/scratch_card/ScratchersEnterBtn.h"

#include <string>

#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "minigames/scratch_card/ScrapingCardData.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/Text.h"
#include "shell/UIManager.h"

namespace Plonq {

void ScratchersEnterBtn::Awake() {
  // A reference that is already set wins over the lookup. One that stays null after it is
  // tolerated, because the code below checks before use.
  if (!btnScratchersEnter) btnScratchersEnter = GetComponent<platform::Button>();
  platform::Transform& t = transform();
  if (!txtScrapingRemaining)
    if (platform::Transform* c = t.Find("txtScrapingNum"))
      txtScrapingRemaining = c->gameObject().GetComponent<platform::Text>();
  if (!tipScrapingRedTip)
    if (platform::Transform* c = t.Find("redTip")) tipScrapingRedTip = &c->gameObject();
  if (!handAnimator) handAnimator = GetComponent<platform::FrameAnimator>();
  if (!handScrapingCard)
    if (platform::Transform* c = t.Find("Hand")) handScrapingCard = &c->gameObject();
  if (platform::Button* b = btnScratchersEnter.get()) {
    // The listener goes through a Ref and checks it on each click, so it does nothing once get()
    // returns null.
    platform::Ref<ScratchersEnterBtn> self(this);
    b->onClick.AddListener([self] {
      if (ScratchersEnterBtn* entry = self.get()) entry->OnBtnScrapingCard();
    });
  }
}

void ScratchersEnterBtn::Start() { UpdateData(); }

void ScratchersEnterBtn::OnBtnScrapingCard() {
  // Without a GameManager the card manager is opened directly, so the button also works where no
  // board is running.
  if (GameManager* game = GameManager::ins)
    game->InScratchCardUI("ScrapingCard");
  else
    ScrapingCardMgr::Instance().ShowScrapingCard();
  if (MainGameUI* main = MainGameUI::ins)
    if (platform::GameObject* bg = main->ScrapingCardSystemBg.get()) bg->SetActive(true);
  UIManager::IsGuaGuaka = true;
}

void ScratchersEnterBtn::UpdateData() {
  const int32_t used = ScrapingCardData::TodayUsedScrapingCardTimes();
  const int32_t perDay = ScrapingCardData::TodayRemainingScrapingCardTimes;
  // With 3 of 10 cards used the text reads "7/10" and the hints are on; with 12 of 10 used, max()
  // keeps it at "0/10" and they go off.
  const bool left = used < perDay;
  if (platform::GameObject* dot = tipScrapingRedTip.get()) dot->SetActive(left);
  if (platform::FrameAnimator* anim = handAnimator.get()) anim->setEnabled(left);
  if (platform::Text* t = txtScrapingRemaining.get())
    t->setText(std::to_string(std::max(perDay - used, 0)) + "/" + std::to_string(perDay));
  if (!left)
    if (platform::GameObject* h = handScrapingCard.get(); h && h->activeSelf()) h->SetActive(false);
}

void ScratchersEnterBtn::ShowBtnAnim() {
  platform::Transform& t = transform();
  platform::Tweens::Kill(t);
  // Waits 0.3 s, swells to 1.35 and settles through a smaller bounce, ending at scale 1.0 after
  // 0.8 s in all.
  platform::Tweens::Sequence()
      .AppendInterval(0.3f)
      .Append(platform::DOScale(t, 1.35f, 0.2f))
      .Append(platform::DOScale(t, 1.0f, 0.15f))
      .Append(platform::DOScale(t, 1.05f, 0.1f))
      .Append(platform::DOScale(t, 1.0f, 0.05f))
      .SetTarget(this);
}

}  // namespace Plonq
