/*
 * Gives one cell the reward that matches its place among its siblings, draws the picture and
 * amount, and later pays it out. SetReward has to run before RewardStart, which pays whatever was
 * stored last. Balls are credited at once, while money and coins wait two seconds for their icons
 * to fly to the counter.
 */
#include "minigames/scratch_card/RewardItem.h"

#include <string>

#include "board/EffType.h"
#include "board/GameManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "framework/core/Vanta.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/LocMoney.h"
#include "shell/UIManager.h"

namespace Plonq {

void RewardItem::SetReward(const std::map<int, ScrapingReward>& rewardDic) {
  // The sibling index is the key into the rewards, so reordering the cells changes which reward
  // each one gets.
  Index = transform().GetSiblingIndex();
  auto it = rewardDic.find(Index);
  reward = it != rewardDic.end() ? it->second : ScrapingReward{};
  SetIcon();
}

void RewardItem::SetIcon() {
  // Without a page the fixed sprite names below are used instead.
  ScrapingCardSystem* card = page.get();
  std::string look;
  std::string text = reward.count > 0 ? std::to_string(reward.count) : std::string();
  switch (reward.type) {
    case RewardType::Money:
      // The same picture in every language area.
      look = card ? card->spSpinItemMoney_EN : "sc_item_money";
      if (reward.count > 0) text = LocMoney::MoneyFormat(reward.count);
      break;
    case RewardType::Gold:
      look = card ? card->spSpinItemGoid : "sc_item_coin";
      break;
    case RewardType::Ball:
      look = card ? card->spSpinItemBall : "sc_item_ball";
      break;
    case RewardType::Empty:
      look = card ? card->spSpinItemNull : "sc_item_null";
      break;
  }
  if (platform::Image* img = icon.get()) {
    img->setSprite(look);
    // Has to follow setSprite, since the native size comes from the sprite.
    img->SetNativeSize();
  }
  if (platform::Text* t = count.get()) t->setText(text);
}

void RewardItem::RewardStart() {
  // A copy, so the delayed credit pays this reward even if SetReward replaces it meanwhile.
  const ScrapingReward paid = reward;
  if (paid.type == RewardType::Empty || paid.count <= 0) return;
  M_CoinParitcle* flights = GameManager::ins ? GameManager::ins->coinParitcle.get() : nullptr;
  UIManager* hub = UIManager::ins;
  const platform::Vec3 from = transform().position();
  if (paid.type == RewardType::Ball) {
    ScrapingCardSystem::Credit(paid);
    MainGameUI* main = MainGameUI::ins;
    platform::Button* target = main ? main->btnBall.get() : nullptr;
    // The flight is only for show; without a button or effects object the balls are already
    // credited.
    if (flights && target) flights->IconFly(RewardType::Ball, paid.count, from, target->transform().position());
    return;
  }
  const bool money = paid.type == RewardType::Money;
  // A missing hub or counter skips the flight, but the delayed credit below is still scheduled.
  platform::Transform* counter = hub ? (money ? hub->transMoneyIcon : hub->transCoinIcon) : nullptr;
  if (flights && counter)
    flights->IconFly(paid.type, paid.count, from, counter->position());
  // Credited as the icons land. Dropped with the cell, the payout stays saved and is made at the
  // next set-up.
  Corlane::Vanta::Delay(this, 2.0f, [paid] { ScrapingCardSystem::Credit(paid); });
}

}  // namespace Plonq
