/*
 * Runs one bottom hole in a cycle: a ball enters the trigger, BallInSlots pays the reward on show
 * and blocks the hole, and a timer unblocks it after cd seconds and calls RandomType for the next
 * reward. RandomType draws from the manager's hole table and hands the row to SetSlotsProp, which
 * settles the amount, so what a catch pays is fixed before the ball arrives. Pay sends it out
 * through GameManager, UIManager and the manager's hooks. The reward tip and the all-lit effect
 * share the tip slots, with isCurAllJet keeping them apart. Generator flights turn cells when they
 * land.
 */
#include "board/SlotsController.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "board/AUDIOTYPE.h"
#include "board/BallController.h"
#include "board/BottomSlotsManager.h"
#include "board/CollectBallUI.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "helpers/math/M_Mathf.h"
#include "helpers/math/SafeSum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/LocMoney.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

// Draws by weight before the draw gives up on chance and takes an accepted row directly.
constexpr int kMaxDraws = 64;
constexpr platform::Color kYellow{1, 0.92f, 0.016f, 1};
constexpr platform::Color kGreen{0, 1, 0, 1};
// The rise of a big amount, in world units (about 200 pixels of the reference screen).
constexpr float kBigTipsRise = 1.9f;

// Every ball a hole meets sends one; the name and the few sets of properties are made once.
void FunctionTrigger(const char* detail, bool result) {
  struct Made {
    std::string detail;
    bool result;
    nlohmann::json properties;
  };
  static const std::string name = "function_trigger";
  static std::vector<Made> made;
  auto it = std::find_if(made.begin(), made.end(),
                         [&](const Made& m) { return m.result == result && m.detail == detail; });
  if (it == made.end()) {
    made.push_back(
        {detail,
         result,
         {{"trigger_from", "ballEnterBottomSlot"}, {"trigger_detall", detail}, {"function_result", result}}});
    // push_back may move the elements, which leaves the old iterator invalid, so it is taken
    // again.
    it = made.end() - 1;
  }
  M_SDK::TaEventLog(name, it->properties);
}

// Reads the day's refresh count at the moment of the call, so RaiseRefreshTimes has to run first
// for the event to include the current draw. With no specialContent the property is sent as JSON
// null.
void BallHoled(const std::string& rewardId, bool isSpecial,
               const std::optional<std::string>& specialContent) {
  M_SDK::TaEventLog("ball_holed",
                    {{"reward_id", rewardId},
                     {"isSpecial", isSpecial},
                     {"specialContent", specialContent ? nlohmann::json(*specialContent) : nullptr},
                     {"todayBottomHoleRefreshTimes", PlayerDataManager::TodayBottomHoleRefreshTimes()}});
}

void RaiseRefreshTimes() {
  PlayerDataManager::TodayBottomHoleRefreshTimes(
      Zorvy::Helper::SafeSum::Add(PlayerDataManager::TodayBottomHoleRefreshTimes(), 1));
}

// A weighted draw over the rows of positive weight that `accept` takes: by chance first, then (when
// chance keeps missing) directly among the accepted rows. None when no row qualifies.
std::optional<size_t> DrawRow(const std::vector<SlotsProp>& rows,
                              const std::function<bool(const SlotsProp&)>& accept) {
  // Both tables hold row indices. With weights 50, 30, 20 and 0 the last row enters neither; if
  // `accept` takes rows 1 and 2, a try hits with 50 in 100, and their odds stay 3 to 2, the same
  // as in a direct draw from `accepted`.
  WeightTable<size_t> all, accepted;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].probability <= 0) continue;
    all.emplace_back(i, rows[i].probability);
    if (accept(rows[i])) accepted.emplace_back(i, rows[i].probability);
  }
  if (accepted.empty()) return std::nullopt;
  for (int tries = 0; tries < kMaxDraws; ++tries) {
    const size_t i = M_Mathf::GetRandNum(all);
    if (accept(rows[i])) return i;
  }
  return M_Mathf::GetRandNum(accepted);
}

// Tells the flight when its particle goes before the flight ends (a tween on a destroyed object ends
// silently), so the flight still counts as landed.
class FlightGuard : public platform::Behaviour {
 public:
  std::function<void()> onGone;
  void OnDestroy() override {
    // The callback is emptied before it runs, so a second call, even one made from inside it, does
    // nothing.
    if (onGone) std::exchange(onGone, nullptr)();
  }
};

// The amount 0 is a placeholder: SetSlotsProp replaces it with 3 to 9 balls or 30 to 49 coins.
// Range leaves out its upper bound for integers, so Range(0, 2) gives 0 or 1.
SlotsProp FallbackProp(const char* why) {
  Log::Error(std::string("holes: ") + why + "; the hole takes balls or coins");
  return SlotsProp{platform::Random::Range(0, 2) == 0 ? SlotsType::AddBall : SlotsType::AddCoin, 0, 0};
}

}  // namespace

// An effecthome already set is kept. A hole without children leaves it empty, and GenerateEffect
// then parents its particles to the hole itself.
void SlotsController::Awake() {
  const auto& children = transform().children();
  if (!effecthome && !children.empty()) effecthome = &children.back()->gameObject();
}

void SlotsController::Start() { effectMoveSpeed = 5; }

// The reroll callback holds a plain `this`, so the timer must not fire once the hole is gone.
void SlotsController::OnDestroy() {
  if (reroll_) reroll_->Cancel();
}

void SlotsController::OnTriggerEnter2D(platform::Collider2D& other) {
  if (other.gameObject().tag() != "Ball") return;
  BallInSlots(other.gameObject().GetComponent<BallController>());
}

platform::Vec3 SlotsController::ScreenPoint() const {
  const platform::Vec3 p = transform().position();
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return p;
  const platform::Vec2 s = cam->WorldToScreenPoint({p.x, p.y});
  return {s.x, s.y, 0};
}

// --- setting a reward ---

platform::SpriteRenderer* SlotsController::FreeTipSlot() const {
  // Being returned does not reserve a slot: it stays free until a pop scales it up. A popped slot
  // is busy for 0.8 s (0.5 s delay plus 0.3 s fade), longer than the 0.4 s to the next reward, so
  // that reward's tip needs another slot. When none is free, the tip is left out.
  platform::GameObject* parent = tipsIcon.get();
  if (!parent) return nullptr;
  for (platform::Transform* child : parent->transform().children())
    if (child->localScale().x == 0)
      if (auto* sr = child->gameObject().GetComponent<platform::SpriteRenderer>()) return sr;
  return nullptr;
}

// Settles the amount by type. Coins and balls ignore the passed addQty and draw their own, 30 to
// 49 and 3 to 9; money does so outside bonus time, 10 to 24; other types keep what was passed.
// RefreshLook comes last because it reads isSmallReward and currentTipscIcon.
void SlotsController::SetSlotsProp(const SlotsProp& prop) {
  slotsProp = prop;
  currentTipscIcon = FreeTipSlot();
  if (platform::WorldText* label = txtQty.get()) label->setText("");
  isSmallReward = true;
  std::string labelText;
  switch (slotsProp.type) {
    case SlotsType::AddCoin:
      slotsProp.addQty = platform::Random::Range(30, 50);
      labelText = std::to_string(slotsProp.addQty);
      isSmallReward = false;
      break;
    case SlotsType::AddMoney:
      // In bonus time the drawn bonus amount stands.
      if (!MainGameUI::Isjili) slotsProp.addQty = platform::Random::Range(10, 25);
      // An amount of 0 or less leaves the label empty, and ShowBigTips shows nothing for an empty
      // label.
      if (slotsProp.addQty > 0) labelText = LocMoney::MoneyFormat(slotsProp.addQty);
      isSmallReward = slotsProp.addQty == 1 || slotsProp.addQty == 10;
      break;
    case SlotsType::ReplaceObstacleToMoney:
      isSmallReward = false;
      break;
    case SlotsType::AddBall:
      slotsProp.addQty = platform::Random::Range(3, 10);
      labelText = std::to_string(slotsProp.addQty);
      isSmallReward = slotsProp.addQty == 3;
      break;
    default:
      break;
  }
  if (platform::WorldText* label = txtQty.get()) label->setText(labelText);
  RefreshLook();
}

void SlotsController::RefreshLook() {
  const BottomSlotsManager* mgr = BottomSlotsManager::ins;
  const SlotsPropAttribute* look = mgr ? mgr->GetAdBtnAttributeByType(slotsProp.type) : nullptr;
  if (!look) {
    if (mgr) Log::Warning("holes: no look for " + SlotsTypeName(slotsProp.type));
    return;
  }
  if (platform::SpriteRenderer* sr = icon.get()) sr->setSprite(look->icon);
  if (platform::SpriteRenderer* tip = currentTipscIcon.get())
    tip->setSprite(isSmallReward ? look->tips : look->bigTips);
}

// --- the draw ---

void SlotsController::RandomType() {
  // The reroll timer has already unblocked the hole, so a kept reward is paid again, with the same
  // amount, by the next catch.
  if (PlayerStateHooks::IsRewardClosed()) {
    Log::Info("holes: the rewards gate is closed; the hole keeps its reward");
    return;
  }
  BottomSlotsManager* mgr = BottomSlotsManager::ins;
  if (!mgr) {
    Log::Error("holes: no hole row to draw from");
    return;
  }
  mgr->ApplyNearCompletion();
  const SlotsPropBand* band =
      ChooseSlotsPropBand(mgr->slotsPropConfig, PlayerDataManager::Money(), "hole table");
  if (!band) {
    Log::Error("holes: the hole table is empty; the hole keeps its reward");
    return;
  }
  mgr->currentSlotsPropConfig = band->props;
  const std::vector<SlotsProp>& rows = mgr->currentSlotsPropConfig;
  mgr->probabilityConfig.clear();
  for (size_t i = 0; i < rows.size(); ++i) mgr->probabilityConfig[static_cast<int>(i)] = rows[i].probability;

  // The repetition rule: a type another listed hole shows (this one included) is taken again only
  // when it is one of the amount types.
  auto repetitionAccepts = [mgr](const SlotsProp& p) {
    // This hole's slotsProp still holds the reward just paid. If the hole is listed and that type
    // is not repeatable, this draw therefore cannot bring the same type twice running.
    if (IsRepeatableSlotsType(p.type)) return true;
    for (const auto& ref : mgr->SlotsControllerList)
      if (const SlotsController* hole = ref.get(); hole && hole->slotsProp.type == p.type) return false;
    return true;
  };
  std::optional<size_t> row = DrawRow(rows, repetitionAccepts);
  SlotsProp result = row ? rows[*row] : FallbackProp("no row of the hole table passes the repetition rule");

  // Bonus time throws away the drawn row and puts 26 to 50 of money in its place. SetSlotsProp
  // keeps that amount because it tests the same flag.
  if (MainGameUI::Isjili)
    result = SlotsProp{SlotsType::AddMoney, platform::Random::Range(minMoney, maxMoney), 0};

  // Turns a Special row into the reward shown in its place. It raises both the refresh count and
  // the special count, each before the event that reports it, so the numbers sent include this
  // draw.
  auto special = [mgr] {
    const SlotsProp s = mgr->NextSpecialProp();
    RaiseRefreshTimes();
    BallHoled("Special", true, SlotsTypeName(s.type));
    PlayerDataManager::TodaySpecialHoleTriggerTimes(
        Zorvy::Helper::SafeSum::Add(PlayerDataManager::TodaySpecialHoleTriggerTimes(), 1));
    M_SDK::TaEventLog("specialHole", {{"specialHoleTimes", PlayerDataManager::TodaySpecialHoleTriggerTimes()},
                                      {"rewardType", SlotsTypeName(s.type)},
                                      {"triggerCoin", PlayerDataManager::Coin()},
                                      {"triggerMoney", PlayerDataManager::Money() / 1000},
                                      {"todayOnlineTime", PlayerDataManager::TodayOnlineTime()}});
    return s;
  };

  if (result.type == SlotsType::Special) {
    result = special();
  } else if (IsGeneratorSlotsType(result.type) && !mgr->isCanRefreshEelement(result.type)) {
    // A generator that cannot be shown: draw again, without the repetition rule, until the row is no
    // generator or one that can be shown.
    auto usable = [mgr](const SlotsProp& p) {
      return !IsGeneratorSlotsType(p.type) || mgr->isCanRefreshEelement(p.type);
    };
    std::optional<size_t> again = DrawRow(rows, usable);
    if (!again) {
      result = FallbackProp("every row of the hole table is a generator that cannot be shown");
      RaiseRefreshTimes();
      BallHoled(SlotsTypeName(result.type), false, SlotsTypeName(result.type));
    } else {
      result = rows[*again];
      // The second draw may land on Special, which has to be resolved here too: Pay does nothing
      // for Special, so a hole showing it would take balls for no reward.
      if (result.type == SlotsType::Special) {
        result = special();
      } else if (!IsGeneratorSlotsType(result.type)) {
        RaiseRefreshTimes();
        BallHoled(SlotsTypeName(result.type), false, SlotsTypeName(result.type));
      }
    }
  } else {
    RaiseRefreshTimes();
    BallHoled(SlotsTypeName(result.type), false, std::nullopt);
  }
  // Set after the draws, since the repetition rule reads this hole's current slotsProp.
  SetSlotsProp(result);
  Log::Info("holes: hole " + std::to_string(mgr->HoleIndex(this)) + " shows " +
            SlotsTypeName(slotsProp.type));
}

// --- the catch ---

bool SlotsController::BallInSlots(BallController* ball) {
  // Blocked from a catch until the timer fires: of two balls 0.1 s apart the first is paid and the
  // second falls on. A dontChangeType hole is not blocked by its catches, so both would be paid.
  if (!canInSlots) {
    FunctionTrigger("Cd_false", false);
    return false;
  }
  GameManager* game = GameManager::ins;
  if (!game || game->currentGameViewType != GameViewType::MainGame) {
    FunctionTrigger("NotMainGame", false);
    return false;
  }
  FunctionTrigger("TriggerSuc", true);

  const BottomSlotsManager::Hooks& h = BottomSlotsManager::hooks();
  // Read before Pay, so a reward that starts the machine does not keep its own catch from lighting
  // the hole.
  const bool machineRunning = h.slotMachineRunning && h.slotMachineRunning();
  if (!isTriggerSlot && !machineRunning && !PlayerStateHooks::IsRewardClosed()) {
    // Set before the manager's check, so that JudgeIsTriggerSlot can see this hole as lit. While
    // the flag is on, later catches skip this step.
    isTriggerSlot = true;
    SwitchWhitCircle(true);
    if (BottomSlotsManager::ins) BottomSlotsManager::ins->JudgeIsTriggerSlot();
  }
  // During the all-lit effect the current slot belongs to that effect. TipPop would kill its fade,
  // and with it the completion that clears isCurAllJet.
  if (!dontChangeType && currentTipscIcon && !isCurAllJet) TipPop();

  // Comes before the reroll is set up, while slotsProp is still the caught reward. The collector
  // likewise gets the ball before Kill.
  Pay();
  if (CollectBallUI* collector = CollectBallUI::ins) collector->OnHoleCatch(slotsProp.type, ball);

  if (!dontChangeType) {
    canInSlots = false;
    if (platform::SpriteRenderer* sr = icon.get()) sr->setEnabled(false);
    if (platform::WorldText* label = txtQty.get()) label->setEnabled(false);
    if (reroll_) reroll_->Cancel();
    reroll_ = platform::Timer::Register(
        cd,
        [this] {
          canInSlots = true;
          if (platform::SpriteRenderer* sr = icon.get()) sr->setEnabled(true);
          if (platform::WorldText* label = txtQty.get()) label->setEnabled(true);
          RandomType();
        },
        this);
  }
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::InBottomSlots);
  if (ball) ball->Kill();
  return true;
}

void SlotsController::TipPop() {
  platform::SpriteRenderer* tip = currentTipscIcon.get();
  if (!tip) return;
  platform::Transform& t = tip->transform();
  // The scale tween runs on the transform and the fade on the renderer, so both targets are
  // cleared; an older fade left running would shrink the slot in the middle of this pop.
  platform::Tweens::Kill(t);
  platform::Tweens::Kill(tip);
  t.setLocalScale({0, 0, 1});
  platform::DOScale(t, 1, 0.3f);
  tip->setColor(platform::Color::white());
  // The completion keeps its own reference to the slot: the fade ends at 0.8 s, and the reroll at
  // 0.4 s may have pointed currentTipscIcon at another slot by then. Scale 0 marks the slot free
  // again.
  platform::Ref<platform::SpriteRenderer> held(tip);
  platform::DOFade(tip, 0, 0.3f).SetDelay(0.5f).OnComplete([held] {
    if (platform::SpriteRenderer* s = held.get()) {
      platform::Tweens::Kill(s->transform());
      s->transform().setLocalScale({0, 0, 1});
    }
  });
}

// Credit and show are separate: a missing hub, counter or flight object drops just the visuals,
// while coins, money and balls need GameManager alone.
void SlotsController::Pay() {
  GameManager* game = GameManager::ins;
  UIManager* hub = UIManager::ins;
  const BottomSlotsManager::Hooks& h = BottomSlotsManager::hooks();
  const int32_t amount = slotsProp.addQty;
  M_CoinParitcle* flights = game ? game->coinParitcle.get() : nullptr;
  switch (slotsProp.type) {
    case SlotsType::StartMachineSlots:
      if (h.startSlotMachine)
        h.startSlotMachine();
      else
        Log::Warning("holes: no slot machine to start");
      break;
    case SlotsType::AddCoin: {
      if (game) game->AddCoin(amount, "bottomHole");
      platform::Transform* counter = hub ? hub->coinsNumTextParent : nullptr;
      platform::Transform* target = counter ? counter->Find("Icon") : nullptr;
      if (flights && target) {
        const std::string look = h.cellSprite ? h.cellSprite(ObstacleType::coin) : "";
        flights->Launch(5, ScreenPoint(), target->position(), look, false, platform::Ease::Linear, 0.5f, 0.8f,
                        {}, 1);
      }
      ShowBigTips("+" + std::to_string(amount), kYellow);
      break;
    }
    case SlotsType::AddMoney: {
      const std::string text = LocMoney::MoneyFormatWithLogo(amount);
      if (hub && hub->moneyNumTextParent)
        hub->ShowAddValueNumText(text, hub->moneyNumTextParent, kGreen, {1, 1, 1});
      if (flights && hub && hub->transMoneyIcon) {
        const std::string look = h.cellSprite ? h.cellSprite(ObstacleType::money) : "";
        flights->Launch(1, ScreenPoint(), hub->transMoneyIcon->position(), look, false,
                        platform::Ease::Linear, 0.5f, 0.8f, {}, 1);
      }
      if (game) game->AddMoney(amount, false, "bottomHole", 1);
      ShowBigTips(text, kGreen);
      break;
    }
    case SlotsType::AllEntityToCoin:
      if (h.allEntityToCoin) h.allEntityToCoin();
      break;
    case SlotsType::AllEmptyToCoin:
      if (h.allEmptyToCoin) h.allEmptyToCoin();
      break;
    case SlotsType::ReplaceObstacleToMoney:
      if (h.entityToMoney) h.entityToMoney(amount);
      break;
    case SlotsType::AddBall: {
      // The index goes to AddBall with the balls; a negative one, or a missing manager, becomes
      // hole 0.
      const int index = BottomSlotsManager::ins ? BottomSlotsManager::ins->HoleIndex(this) : 0;
      if (game) game->AddBall(amount, true, "bottomHole", 1, {}, std::max(index, 0));
      ShowBigTips("+" + std::to_string(amount), kYellow);
      break;
    }
    case SlotsType::InPowerBall:
      if (h.enterLottery) h.enterLottery("bottomSlots_inPowerball", false);
      break;
    case SlotsType::GenerateLightCoin:
    case SlotsType::GenerateIceMoney:
    case SlotsType::GenerateBoom:
      // Nothing is paid at this point: the cells turn when the particles land.
      GenerateEffect(GeneratorCell(slotsProp.type));
      break;
    case SlotsType::Sphora:
    case SlotsType::Amazon:
    case SlotsType::GoldBrick:
    case SlotsType::Fruit:
    case SlotsType::MoneyBuff:
      if (h.featurePayout)
        h.featurePayout(slotsProp.type, ScreenPoint());
      else
        Log::Warning("holes: nothing pays " + SlotsTypeName(slotsProp.type) + " yet");
      break;
    // No payment here. RandomType swaps Special for the reward from NextSpecialProp before the
    // hole shows it.
    case SlotsType::Moneybar:
    case SlotsType::Special:
      break;
  }
}

// --- the big amount ---

void SlotsController::ShowBigTips(const std::string& text, platform::Color color) {
  // The label is the pattern for parent, position, layer and size, and its text is the switch:
  // empty means no big tip. A separate object is needed because BallInSlots hides the label right
  // after Pay.
  platform::WorldText* label = txtQty.get();
  if (!label || label->text().empty()) return;
  platform::Scene& scene = gameObject().scene();
  platform::Transform& src = label->transform();
  platform::GameObject* go = scene.CreateObject("BigTips", src.parent());
  go->transform().setLocalPosition(src.localPosition());
  auto* big = go->AddComponent<platform::WorldText>(text);
  big->setColor(color);
  big->setFontSize(label->fontSize() * 2);
  big->setBold(true);
  big->setSortingLayer(label->sortingLayer());
  big->setSortingOrder(label->sortingOrder() + 1);
  go->transform().setLocalScale({0, 0, 1});
  platform::DOScale(go->transform(), 1, 1);
  platform::DOBlendableLocalMoveBy(go->transform(), {0, kBigTipsRise, 0}, 1);
  platform::Ref<platform::GameObject> held(go);
  platform::Timer::Register(2.0f, [held] {
    if (platform::GameObject* g = held.get()) g->scene().Destroy(g);
  });
}

// --- generator flights ---

int SlotsController::GetPropsCount(ObstacleType type) {
  return GetPropsCount(type, PlayerDataManager::Coin(), PlayerDataManager::Money());
}

// The higher the balance, the fewer cells turn. Upper limits are inclusive: a coin balance of
// 2000000 gives 3 light coins, 2000001 gives 2, 4500000 gives 1 and 4500001 gives 0. Ice money
// steps the same way on the money balance, 9000 giving 3 and 9001 giving 2. A negative balance
// gives 0 for both.
int SlotsController::GetPropsCount(ObstacleType type, int64_t coin, int64_t money) {
  if (type == ObstacleType::boom) return 1;
  if (type == ObstacleType::lightCoin) {
    if (coin >= 0 && coin <= 2000000) return 3;
    if (coin > 2000000 && coin <= 3500000) return 2;
    if (coin > 3500000 && coin <= 4500000) return 1;
    Log::Error("holes: no light-coin flight at a coin balance of " + std::to_string(coin));
    return 0;
  }
  if (type == ObstacleType::iceMoney) {
    if (money >= 0 && money <= 9000) return 3;
    if (money > 9000 && money <= 15000) return 2;
    if (money > 15000 && money <= 18000) return 1;
    Log::Error("holes: no ice-money flight at a money balance of " + std::to_string(money));
    return 0;
  }
  Log::Error("holes: cell type " + std::to_string(static_cast<int>(type)) + " has no generator flight");
  return 0;
}

std::string SlotsController::ParticleOf(ObstacleType type) const {
  if (type == ObstacleType::lightCoin) return particleLightCoin;
  if (type == ObstacleType::iceMoney) return particleIceMoney;
  return particleBoom;
}

void SlotsController::GenerateEffect(ObstacleType type) {
  const int count = GetPropsCount(type);
  if (count <= 0) return;
  const BottomSlotsManager::Hooks& h = BottomSlotsManager::hooks();

  // Choose every cell first: the type is listed only while flights are really under way.
  std::vector<int> areas{0, 1, 2};
  std::vector<platform::Ref<ObstacleController>> cells;
  // Areas are drawn without return, so no two flights share one. An area without a cell is not
  // replaced: with count 2, areas 2 and 0 drawn and nothing in 2, one flight starts.
  for (int i = 0; i < count && !areas.empty(); ++i) {
    const size_t pick = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(areas.size())));
    const int area = areas[pick];
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(pick));
    ObstacleController* cell = h.getObstacle ? h.getObstacle(type, area) : nullptr;
    if (!cell) {
      Log::Warning("holes: no cell in area " + std::to_string(area) + " for a flight of type " +
                   std::to_string(static_cast<int>(type)));
      continue;
    }
    cells.emplace_back(cell);
  }
  if (cells.empty()) return;

  // Announces as many flights as there are cells chosen, because each flight ends with one
  // EndFlight and the two have to balance.
  BottomSlotsManager::BeginFlights(type, static_cast<int>(cells.size()));
  platform::Scene& scene = gameObject().scene();
  platform::Transform* home = effecthome ? &effecthome->transform() : &transform();
  const std::string tmpl = ParticleOf(type);
  const platform::Vec3 from = transform().position();
  for (auto& cellRef : cells) {
    platform::GameObject* particle =
        scene.HasTemplate(tmpl) ? scene.Instantiate(tmpl, home) : scene.CreateObject("particle", home);
    if (!particle) particle = scene.CreateObject("particle", home);
    particle->transform().setPosition(from);
    ++flightsInAir_;
    // Lands once, whether the flight ends or is cut short (the particle or the board going away).
    auto landed = std::make_shared<bool>(false);
    platform::Ref<SlotsController> self(this);
    platform::Ref<platform::GameObject> held(particle);
    // Ends one flight. Hole, cell and particle are reached through references because each may be
    // gone by then; EndFlight needs none of them, so the flight is reported as over either way.
    // The cell turns only on a real arrival.
    auto land = [landed, self, held, cellRef, type](bool arrived) {
      // Destroying the particle at the end fires the guard, which calls this again with false. The
      // flag is shared by the copies of the lambda, so that second call stops here.
      if (*landed) return;
      *landed = true;
      if (SlotsController* s = self.get()) --s->flightsInAir_;
      BottomSlotsManager::EndFlight(type);
      if (ObstacleController* cell = cellRef.get(); cell && arrived) {
        const BottomSlotsManager::Hooks& hk = BottomSlotsManager::hooks();
        if (hk.setCellType) hk.setCellType(cell, type);
      }
      if (platform::GameObject* g = held.get()) g->scene().Destroy(g);
    };
    particle->AddComponent<FlightGuard>()->onGone = [land] { land(false); };
    ObstacleController* cell = cellRef.get();
    const platform::Vec3 to = cell ? cell->transform().position() : from;
    // A distance of 10 at speed 5 takes 2 s. The lower bound of 0.001 keeps a zero speed from
    // dividing by zero.
    const float seconds = platform::Vec3::Distance(from, to) / std::max(effectMoveSpeed, 0.001f);
    platform::DOMove(particle->transform(), to, seconds).SetEase(platform::Ease::Linear).OnComplete([land] {
      land(true);
    });
  }
}

// --- lit holes ---

void SlotsController::SwitchWhitCircle(bool on) {
  if (platform::GameObject* go = whiteCircle.get()) go->SetActive(on);
}

void SlotsController::DestroyContinuousEffect() {
  if (platform::GameObject* go = continuousEffect.get()) gameObject().scene().Destroy(go);
}

// Borrows a tip slot to flash holeEffectSpr. isCurAllJet stays on until the fade completes, which
// keeps BallInSlots from popping the same slot; with no free slot there is no fade to clear it, so
// it is cleared at once.
void SlotsController::ShowHoleEffect() {
  isCurAllJet = true;
  platform::SpriteRenderer* slot = FreeTipSlot();
  currentTipscIcon = slot;
  if (!slot) {
    isCurAllJet = false;
    return;
  }
  slot->setSprite(holeEffectSpr);
  platform::Transform& t = slot->transform();
  t.setLocalScale({0, 0, 1});
  platform::Tweens::Kill(t);
  platform::Tweens::Kill(slot);
  platform::DOScale(t, 1, 0.3f);
  slot->setColor(platform::Color::white());
  platform::Ref<SlotsController> self(this);
  platform::Ref<platform::SpriteRenderer> held(slot);
  platform::DOFade(slot, 0, 0.3f).SetDelay(0.5f).OnComplete([self, held] {
    platform::SpriteRenderer* s = held.get();
    if (s) {
      platform::Tweens::Kill(s->transform());
      s->transform().setLocalScale({0, 0, 1});
    }
    // The slot held the effect's sprite, so RefreshLook writes the reward's tip again, into
    // another slot if the hole drew a new reward in between.
    if (SlotsController* hole = self.get()) {
      hole->isCurAllJet = false;
      hole->RefreshLook();
    }
  });
}

}  // namespace Plonq
