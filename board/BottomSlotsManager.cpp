/*
 * Gives the row of holes its rewards, tracks generator cells flying toward the board, and plays
 * the all-lit effect and the pipe jet. Awake loads the tables and collects the holes; Start then
 * launches the opening assignment as a coroutine on the board's singleton, which ends in a fixed
 * set of three or a draw hole by hole. The hole list, flight list and flight counts are static, so
 * board callbacks reach them without an instance. A generation number tells a resumed coroutine
 * whether a newer assignment has taken its place.
 */
#include "board/BottomSlotsManager.h"

#include <algorithm>
#include <utility>

#include "board/BallManager.h"
#include "board/CollectBallUI.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "board/SlotMachineManager.h"
#include "board/SlotsController.h"
#include "helpers/math/SafeSum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/timer/Timer.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "shell/LoadingUI.h"
#include "shell/LocalizationRes.h"
#include "shell/M_SDK.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;

// Exclusive upper bound: a balance of 17999 can still get a TypeB opening set, 18000 goes on to
// the ordinary draw.
constexpr int64_t kTypeBMoneyLimit = 18000;

// Each lambda looks its singleton up when called, not when built, so the hooks can be created
// before the board exists. featurePayout stays empty here, so test it before calling: an empty
// std::function throws.
BottomSlotsManager::Hooks DefaultHooks() {
  BottomSlotsManager::Hooks h;
  h.boardHasCell = [](ObstacleType t) { return ObstacleManager::JundgeIsCotainElement(t); };
  h.getObstacle = [](ObstacleType t, int area) { return ObstacleManager::GetObstacle(t, area); };
  h.setCellType = [](ObstacleController* cell, ObstacleType t) {
    if (cell) cell->setObstacleType(t);
  };
  h.allEntityToCoin = [] {
    if (ObstacleManager::ins)
      ObstacleManager::ins->AllEntityToCoin();
    else
      Log::Error("holes: no cell manager for AllEntityToCoin");
  };
  h.allEmptyToCoin = [] {
    if (ObstacleManager::ins)
      ObstacleManager::ins->AllEmptyToCoin();
    else
      Log::Error("holes: no cell manager for AllEmptyToCoin");
  };
  h.entityToMoney = [](int count) {
    if (ObstacleManager::ins)
      ObstacleManager::ins->EntityToMoney(count);
    else
      Log::Error("holes: no cell manager for EntityToMoney");
  };
  h.cellSprite = [](ObstacleType t) { return ObstacleManager::GetObstacleConfigByType(t).sprite; };
  h.enterLottery = [](const std::string& from, bool autoRun) {
    if (GameManager::ins)
      GameManager::ins->InBlColorBallGame(from, autoRun);
    else
      Log::Error("holes: no board singleton to open the lottery");
  };
  h.giftCardProgress = [](SlotsType t) {
    const NewTiXianManager* ladder = NewTiXianManager::ins;
    // Missing data reads as zero progress, so ApplyNearCompletion then leaves the gift-card
    // weights alone.
    if (!ladder || !ladder->GameData) return 0;
    if (t == SlotsType::Sphora) return ladder->GameData->sephoraNum.Value();
    if (t == SlotsType::Amazon) return ladder->GameData->amazonNum.Value();
    return 0;
  };
  h.slotMachineRunning = [] { return SlotMachineManager::ins && SlotMachineManager::ins->isRun; };
  h.startSlotMachine = [] {
    if (SlotMachineManager::ins)
      SlotMachineManager::ins->StartMachine(false, false, SlotTriggerType::slot);
    else
      Log::Warning("holes: no slot machine to start");
  };
  // The dialog payouts come with their owners; until then the empty entries answer neutrally and
  // log.
  return h;
}

SlotsProp Prop(SlotsType t, int32_t qty = 0) { return SlotsProp{t, qty, 0}; }

// A missing hub or loading screen counts as not up, so the wait in OpeningAssignment ends instead
// of hanging.
bool LoadingScreenUp() {
  UIManager* hub = UIManager::ins;
  LoadingUI* loading = hub ? hub->loadingUI.get() : nullptr;
  return loading && loading->gameObject().activeInHierarchy();
}

}  // namespace

// Built on first use and shared by all instances; a replaced entry stays in force until it is set
// again or ResetHooks runs.
BottomSlotsManager::Hooks& BottomSlotsManager::hooks() {
  static Hooks h = DefaultHooks();
  return h;
}

void BottomSlotsManager::ResetHooks() { hooks() = DefaultHooks(); }

void BottomSlotsManager::Awake() {
  ins = this;
  slotsPropConfig = LoadSlotsPropConfig();
  slotsPropSpecialConfig = LoadSlotsPropSpecialConfig();
  // The list is static, so it is emptied first; otherwise the holes of an earlier instance would
  // stay in front of these.
  bottomslotsControllersList.clear();
  for (platform::Transform* child : transform().children()) {
    // A child without a hole is skipped, so a list index equals the child position from HoleIndex
    // only while each child carries a hole.
    if (auto* hole = child->gameObject().GetComponentInChildren<SlotsController>(true))
      bottomslotsControllersList.emplace_back(hole);
  }
  // The board's own conversion flights count as flights toward the board too.
  ObstacleManager::onFlyStart = [](ObstacleType t) { BeginFlights(t, 1); };
  // Starts and ends must pair up, one call per flight, or the type stays listed.
  ObstacleManager::onFlyEnd = [](ObstacleType t) { EndFlight(t); };
}

void BottomSlotsManager::Start() {
  // Balls paid by a hole fly from that hole's amount label; other origins stay as they were.
  if (GameManager* game = GameManager::ins) {
    // Copied before the member is overwritten, so the new function can fall back to it for other
    // triggers, a bad index or a missing hole.
    auto previous = game->ballFlyOrigin;
    platform::Ref<GameManager> gm(game);
    game->ballFlyOrigin = [previous, gm](int triggerIndex, int bottomSlotIndex) -> platform::Vec3 {
      GameManager* g = gm.get();
      M_CoinParitcle* area = g ? g->coinParitcle.get() : nullptr;
      const auto& holes = bottomslotsControllersList;
      // The index is tested for being negative before the cast, which would turn -1 into a huge
      // size_t. With three holes, 0 to 2 pass.
      if (triggerIndex == 1 && area && bottomSlotIndex >= 0 &&
          static_cast<size_t>(bottomSlotIndex) < holes.size()) {
        if (const SlotsController* hole = holes[static_cast<size_t>(bottomSlotIndex)].get()) {
          const platform::WorldText* text = hole->txtQty.get();
          const platform::Vec3 label =
              text ? text->transform().position() : hole->transform().position() + hole->txtQtyOffset;
          // The label goes from world to screen to the coin area's local space, which relies on
          // that area's world space being measured in screen points. Without a main camera the
          // world position is used unconverted.
          platform::Vec3 screen = label;
          if (platform::Camera* cam = platform::Camera::main())
            screen = platform::Vec3(cam->WorldToScreenPoint({label.x, label.y}), 0);
          return area->transform().InverseTransformPoint(screen);
        }
      }
      return previous ? previous(triggerIndex, bottomSlotIndex) : platform::Vec3{};
    };
  }
  InitBottomType();
}

void BottomSlotsManager::OnDestroy() {
  // An instance that is no longer current leaves the shared lists and callbacks alone, since they
  // now serve its successor.
  if (ins != this) return;
  ins = nullptr;
  // The routine runs on the board's scene runner, so it does not end with this component and is
  // stopped by hand.
  if (opening_ && GameManager::ins) GameManager::ins->gameObject().scene().routines().Stop(opening_);
  opening_ = {};
  bottomslotsControllersList.clear();
  tempFlyList.clear();
  flightsInAir_.clear();
  ObstacleManager::onFlyStart = nullptr;
  ObstacleManager::onFlyEnd = nullptr;
}

// --- the opening assignment ---

void BottomSlotsManager::InitBottomType() {
  GameManager* game = GameManager::ins;
  if (!game) return;
  platform::RoutineRunner& runner = game->gameObject().scene().routines();
  // A newer assignment replaces one still waiting, so a new player's opening set is never drawn over.
  if (opening_ && runner.IsRunning(opening_)) {
    Log::Info("holes: a newer opening assignment replaces the one still waiting");
    runner.Stop(opening_);
  }
  // The number rises before the routine is created, so a routine started as 1 that resumes after a
  // second call finds 2 and returns.
  opening_ = game->StartRoutine(OpeningAssignment(++openingGeneration_));
}

// The handle is kept after the routine finishes, so a set handle alone proves nothing and the
// runner is asked.
bool BottomSlotsManager::openingAssignmentRunning() const {
  GameManager* game = GameManager::ins;
  return opening_ && game && game->gameObject().scene().routines().IsRunning(opening_);
}

// Tries the rules in order: closed rewards, new player, TypeB, then the draw. The first that
// applies ends the routine.
platform::Routine BottomSlotsManager::OpeningAssignment(uint64_t generation) {
  platform::Ref<BottomSlotsManager> self(this);
  if (PlayerStateHooks::IsRewardClosed()) {
    std::function<bool()> loaded = [] { return !LoadingScreenUp(); };
    co_await platform::WaitUntil{loaded};
    // This object may be gone after the wait, so self is tested before the member
    // openingGeneration_ is read; keep that order.
    if (!self || generation != openingGeneration_) co_return;
  }
  // Asked again because the gate can open while the loading screen is up; the player then gets the
  // rules below instead of the coin set.
  if (PlayerStateHooks::IsRewardClosed()) {
    GiveSet(
        {Prop(SlotsType::AddCoin, 100), Prop(SlotsType::AllEntityToCoin), Prop(SlotsType::AllEmptyToCoin)});
    co_return;
  }
  if (PlayerDataManager::NewPlayer()) {
    GiveSet({Prop(SlotsType::AddMoney, 100), Prop(SlotsType::ReplaceObstacleToMoney, 5),
             Prop(SlotsType::AllEmptyToCoin)});
    // Cleared once the set is given, so it is given once. A run with rewards closed returns
    // earlier and leaves the flag for later.
    PlayerDataManager::NewPlayer(false);
    co_return;
  }
  if (!isInitOver) {
    // Set before the conditions are checked, so the first run to get here uses up the chance even
    // if it fails them. Closed-reward and new-player runs do not.
    isInitOver = true;
    const int64_t money = PlayerDataManager::Money();
    if (PlayerDataManager::CurUserType() == "TypeB" && PlayerDataManager::PlanBCanUseTimes() > 0 &&
        money >= 0 && money < kTypeBMoneyLimit) {
      TypeBSet(money);
      co_return;
    }
  }
  co_await DrawAllHoles(generation);
}

platform::Routine BottomSlotsManager::DrawAllHoles(uint64_t generation) {
  platform::Ref<BottomSlotsManager> self(this);
  // A copy, so changes to the shared list during the waits cannot upset the loop. Three holes are
  // drawn at about 0, 0.1 and 0.2 seconds.
  const auto holes = bottomslotsControllersList;
  for (size_t i = 0; i < holes.size(); ++i) {
    if (i > 0) {
      co_await platform::WaitForSeconds{0.1};
      if (!self || generation != openingGeneration_) co_return;
    }
    if (SlotsController* hole = holes[i].get()) hole->RandomType();
  }
}

// Picks by balance: 11999 gives the three generators, 12000 to 15999 gives 6 in each hole, and
// 16000 up to the caller's limit gives 1 in each.
void BottomSlotsManager::TypeBSet(int64_t money) {
  if (money < 12000) {
    GiveSet({Prop(SlotsType::GenerateLightCoin), Prop(SlotsType::GenerateIceMoney),
             Prop(SlotsType::GenerateBoom)});
  } else if (money < 16000) {
    SetBottomHoleMoney(6, 6, 6);
  } else {
    SetBottomHoleMoney(1, 1, 1);
  }
  PlayerDataManager::TypeBottomHoleTodayTimes(
      Zorvy::Helper::SafeSum::Add(PlayerDataManager::TypeBottomHoleTodayTimes(), 1));
  PlayerDataManager::TypeBBottomHoleCumulativeTimes(
      Zorvy::Helper::SafeSum::Add(PlayerDataManager::TypeBBottomHoleCumulativeTimes(), 1));
  // Sent after both counters have risen, so it reports totals that include this set: a cumulative
  // 4 is logged as 5.
  M_SDK::TaEventLog("typeBottomHole",
                    {{"typeBBottomHoleCumulativeTimes", PlayerDataManager::TypeBBottomHoleCumulativeTimes()},
                     {"typeBottomHoleTodayTimes", PlayerDataManager::TypeBottomHoleTodayTimes()}});
  // The caller has checked that at least one use is left, so this does not take the count below
  // zero.
  PlayerDataManager::PlanBCanUseTimes(Zorvy::Helper::SafeSum::Add(PlayerDataManager::PlanBCanUseTimes(), -1));
}

void BottomSlotsManager::GiveSet(const std::array<SlotsProp, 3>& props) { SetBottomHoleType(props); }

// The reward index moves on only at a child with a hole. For hole, plain child, hole, hole, the
// rewards go to children 0, 2 and 3. With fewer holes the remaining rewards are dropped.
void BottomSlotsManager::SetBottomHoleType(const std::array<SlotsProp, 3>& props) {
  size_t i = 0;
  for (platform::Transform* child : transform().children()) {
    if (i >= props.size()) break;
    if (auto* hole = child->gameObject().GetComponentInChildren<SlotsController>(true))
      hole->SetSlotsProp(props[i++]);
  }
}

void BottomSlotsManager::SetBottomHoleMoney(int32_t a, int32_t b, int32_t c) {
  SetBottomHoleType(
      {Prop(SlotsType::AddMoney, a), Prop(SlotsType::AddMoney, b), Prop(SlotsType::AddMoney, c)});
}

// --- generators and flights ---

bool BottomSlotsManager::isCanRefreshEelement(SlotsType type) const {
  if (!IsGeneratorSlotsType(type)) {
    Log::Error("holes: isCanRefreshEelement asked about " + SlotsTypeName(type));
    return true;
  }
  GameManager* game = GameManager::ins;
  // Stays false without the board singleton, so no generator is offered then.
  bool gate = false;
  if (game) {
    gate = type == SlotsType::GenerateLightCoin  ? game->isCanGenerateLightCoin()
           : type == SlotsType::GenerateIceMoney ? game->isCanGenerateIceMoney()
                                                 : game->isCanGenerateBoom();
  }
  if (!gate) return false;
  const ObstacleType cell = GeneratorCell(type);
  const Hooks& h = hooks();
  // An empty hook counts as no such cell on the board.
  if (h.boardHasCell && h.boardHasCell(cell)) return false;
  for (const auto& ref : bottomslotsControllersList)
    if (const SlotsController* hole = ref.get(); hole && hole->slotsProp.type == type) return false;
  // Covers the time when a reward has left its hole but its cell has not yet reached the board,
  // which the two checks above would miss.
  return !tempFlyContains(cell);
}

// Keeps one entry per type however many flights there are; the number is in flightsInAir_.
void BottomSlotsManager::tempFlyListAdd(ObstacleType type) {
  if (!tempFlyContains(type)) tempFlyList.push_back(type);
}

void BottomSlotsManager::tempFlyRemove(ObstacleType type) { std::erase(tempFlyList, type); }

bool BottomSlotsManager::tempFlyContains(ObstacleType type) {
  return std::find(tempFlyList.begin(), tempFlyList.end(), type) != tempFlyList.end();
}

void BottomSlotsManager::BeginFlights(ObstacleType type, int count) {
  // A count of zero would list the type with no flight left to take it off again.
  if (count <= 0) return;
  flightsInAir_[type] += count;
  tempFlyListAdd(type);
}

void BottomSlotsManager::EndFlight(ObstacleType type) {
  auto it = flightsInAir_.find(type);
  // The end test must come before the decrement. After BeginFlights with 3, the count goes 2, 1, 0
  // and the third landing removes the type. A type without a count, such as one added through
  // tempFlyListAdd alone, is removed at once.
  if (it == flightsInAir_.end() || --it->second <= 0) {
    if (it != flightsInAir_.end()) flightsInAir_.erase(it);
    tempFlyRemove(type);
  }
}

// --- looks ---

const SlotsPropAttribute* BottomSlotsManager::GetAdBtnAttributeByType(SlotsType type) const {
  // The first match wins. The pointer leads into the vector, so do not keep it across changes to
  // slotsPropAttribute.
  for (const auto& a : slotsPropAttribute)
    if (a.type == type) return &a;
  return nullptr;
}

void BottomSlotsManager::OnLanguageUpdate() {
  for (auto& a : slotsPropAttribute) {
    auto loc = [](std::string& field, const char* name) {
      // The field's current value is passed as the fallback.
      field = LocalizationRes::GetLocIconOr(name, field);
    };
    if (a.type == SlotsType::AddMoney) {
      loc(a.icon, "cMoney");
      loc(a.tips, "cWin1");
      loc(a.bigTips, "cWin2");
    } else if (a.type == SlotsType::ReplaceObstacleToMoney) {
      loc(a.icon, "cBlock2Money");
    } else if (a.type == SlotsType::GenerateIceMoney) {
      loc(a.icon, "cIce");
      loc(a.tips, "cWin1");
      loc(a.bigTips, "cWin2");
    }
  }
}

// --- the draw's tables ---

void BottomSlotsManager::ApplyNearCompletion() {
  const Hooks& h = hooks();
  const int sephora = h.giftCardProgress ? h.giftCardProgress(SlotsType::Sphora) : 0;
  const int amazon = h.giftCardProgress ? h.giftCardProgress(SlotsType::Amazon) : 0;
  // One short of the maximum already counts as full: with a maximum of 10, 9 is enough. The gift
  // cards lose their weight from 950000.
  const bool woodFull = PlayerDataManager::GoldWood() >= PlayerDataManager::MaxGoldWood() - 1;
  for (auto& band : slotsPropConfig) {
    for (auto& p : band.props) {
      if ((p.type == SlotsType::Sphora && sephora > 949999) ||
          (p.type == SlotsType::Amazon && amazon > 949999) || (p.type == SlotsType::GoldBrick && woodFull))
        p.probability = 0;
    }
  }
}

SlotsProp BottomSlotsManager::NextSpecialProp() {
  const SlotsPropBand* band =
      ChooseSlotsPropBand(slotsPropSpecialConfig, PlayerDataManager::Money(), "special reward table");
  currentSlotsPropSpecialConfig = band ? band->props : std::vector<SlotsProp>{};
  const int i = PlayerDataManager::TodaySpecialWaterPipeUseTimes();
  // The index belongs to the day, not to the band, so a balance that moves to another band
  // continues at the same position there. With four entries, index 2 gives the third and stores 3;
  // index 4 falls through.
  if (band && i >= 0 && static_cast<size_t>(i) < band->props.size()) {
    PlayerDataManager::TodaySpecialWaterPipeUseTimes(i + 1);
    return band->props[static_cast<size_t>(i)];
  }
  // Today's list is used up: balls or coins, their amounts from the amount rule.
  return Prop(platform::Random::Range(0, 2) == 0 ? SlotsType::AddBall : SlotsType::AddCoin);
}

int BottomSlotsManager::HoleIndex(const SlotsController* hole) const {
  if (!hole) return -1;
  int i = 0;
  for (platform::Transform* child : const_cast<BottomSlotsManager*>(this)->transform().children()) {
    // Climbs from the hole through its parents, so depth does not matter: a hole two levels below
    // the second child gives 1. Children without a hole are counted too.
    for (const platform::Transform* t = &hole->transform(); t; t = t->parent())
      if (t == child) return i;
    ++i;
  }
  return -1;
}

// --- the all-lit effect and the pipe jet ---

void BottomSlotsManager::JudgeIsTriggerSlot() {
  if (bottomslotsControllersList.empty()) return;
  // One unlit or missing hole ends the call, which is why the loops below use the references
  // without testing them.
  for (const auto& ref : bottomslotsControllersList)
    if (!ref || !ref->isTriggerSlot) return;
  for (const auto& ref : bottomslotsControllersList) ref->DestroyContinuousEffect();
  for (const auto& ref : bottomslotsControllersList) ref->ShowHoleEffect();
  for (const auto& ref : bottomslotsControllersList) {
    ref->DestroyContinuousEffect();
    // Unlit again, so the next effect needs each hole to be lit anew.
    ref->isTriggerSlot = false;
    ref->SwitchWhitCircle(false);
  }
}

void BottomSlotsManager::PipelineJetBall(int count) {
  Log::Info("holes: pipe jet from " + std::to_string(bottomslotsControllersList.size()) + " pipes");
  // The fire button rests while the pipes jet.
  if (CollectBallUI::ins) CollectBallUI::ins->SwitchFireBtn(false);
  StartRoutine(JetBursts(count));
}

platform::Routine BottomSlotsManager::JetBursts(int count) {
  for (int burst = 0; burst < 3; ++burst) {
    for (const auto& ref : bottomslotsControllersList) {
      SlotsController* hole = ref.get();
      // Without a template no ball is shown, but the sound, the drop and the button's return still
      // happen.
      if (!hole || greenBall.empty()) continue;
      platform::Ref<SlotsController> held(hole);
      const std::string tmpl = greenBall;
      platform::Timer::Register(
          percentage,
          [held, tmpl] {
            SlotsController* h = held.get();
            if (!h) return;
            platform::Scene& scene = h->gameObject().scene();
            platform::GameObject* ball = scene.Instantiate(tmpl, &h->transform());
            if (!ball) return;
            ball->transform().setLocalPosition({0, 0, 0});
            platform::Ref<platform::GameObject> b(ball);
            // The ball rises 3 local units in 0.3 seconds while fading to half, then is destroyed,
            // so none pile up under the pipes.
            platform::DOLocalMoveY(ball->transform(), 3, 0.3f).OnComplete([b] {
              if (platform::GameObject* g = b.get()) g->scene().Destroy(g);
            });
            if (auto* sr = ball->GetComponent<platform::SpriteRenderer>()) platform::DOFade(sr, 0.5f, 0.3f);
          },
          hole);
    }
    platform::Timer::Register(
        0.45f,
        [] {
          if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::Boom);
        },
        this);
    // Tied to the first burst so that the balls drop once: a count of 10 gives 10, not 30. It
    // comes 1.0 second in, just before the second burst.
    if (burst == 0) {
      platform::Timer::Register(
          1.0f,
          [count] {
            if (BallManager::ins) BallManager::ins->DropBall(count, BallType::Green);
          },
          this);
    }
    co_await platform::WaitForSeconds{1.1};
  }
  // The last burst is waited out too, so the button returns about 3.3 seconds after the jet began.
  if (CollectBallUI::ins) CollectBallUI::ins->SwitchFireBtn(true);
}

}  // namespace Plonq
