/*
 * Runs one cell of the board: its type, hit points, payouts and refill. setObstacleType prepares
 * look, collider and hit points; a ball's contact then goes from OnCollisionEnter2D through Hit to
 * AddValue, which pays. When the hit points reach zero, Hit adds the type's closing effect,
 * empties the cell and asks ObstacleManager for a refill. A boom cell clears its neighbours
 * through Kill, which pays and empties without those closing effects. Cells are reached through
 * ObstacleManager's static lists, and MainGameUI::Isjili changes money payouts and refill timing.
 */
#include "board/ObstacleController.h"

#include <string>
#include <vector>

#include "ad_offers/BtnAdController.h"
#include "board/AUDIOTYPE.h"
#include "board/BallController.h"
#include "board/BigMoneyMgr.h"
#include "board/GameManager.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "board/ObstacleManager.h"
#include "board/PoolManager.h"
#include "framework/core/Vanta.h"
#include "helpers/math/SafeSum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/timer/Timer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "shell/LocalizationRes.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

using platform::Log;
using Zorvy::Helper::SafeSum;

constexpr float kCircleRadius = 0.3f;
constexpr float kRainbowRadius = 0.5f;

void Sound(AUDIOTYPE id) {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(id);
}

// Zero without a manager, so coin cells then pay nothing but still wear down.
int32_t CoinsPerHit() { return ObstacleManager::ins ? ObstacleManager::ins->currentHitCoinConfig : 0; }

void SetAlpha(platform::SpriteRenderer* sr, float alpha) {
  if (!sr) return;
  platform::Color c = sr->color();
  c.a = alpha;
  sr->setColor(c);
}

// The screen point of a world position, in the space of the flight area's parent canvas.
platform::Vec3 ScreenOf(platform::Vec3 world) {
  platform::Camera* cam = platform::Camera::main();
  if (!cam) return world;
  const platform::Vec2 p = cam->WorldToScreenPoint(world.xy());
  return {p.x, p.y, 0};
}

}  // namespace

bool ObstacleController::Rewardx2() { return BtnAdController::ins && BtnAdController::ins->Rewardx2; }

bool ObstacleController::Unstoppable() { return BtnAdController::ins && BtnAdController::ins->Unstoppable; }

void ObstacleController::Awake() {
  sr = gameObject().GetComponent<platform::SpriteRenderer>();
  circle = gameObject().GetComponent<platform::CircleCollider2D>();
  // The first child is taken as the light; with no children obslight stays empty and StartLight
  // does nothing.
  if (!transform().children().empty())
    obslight = transform().children()[0]->gameObject().GetComponent<platform::SpriteRenderer>();
  ObstacleManager::obstacleList.push_back(this);
}

// The lists hold bare pointers, so the cell must leave all six of them or a later walk would
// follow a dead one. Erasing from a list it is not in does nothing.
void ObstacleController::OnDestroy() {
  auto drop = [this](std::vector<ObstacleController*>& list) { std::erase(list, this); };
  drop(ObstacleManager::obstacleList);
  drop(ObstacleManager::obstaclesArea0);
  drop(ObstacleManager::obstaclesArea1);
  drop(ObstacleManager::obstaclesArea2);
  drop(ObstacleManager::row4List);
  drop(ObstacleManager::slotMachineBoomPosList);
}

platform::CircleCollider2D* ObstacleController::collisionCircle() const { return circle.get(); }

platform::Vec3 ObstacleController::position() const { return transform().position(); }

// ApplyType comes first because it restores full scale and may start a pulse or enable the circle;
// on a suspended board the lines after it undo exactly that.
void ObstacleController::setObstacleType(ObstacleType type) {
  ApplyType(type);
  // A refill or a hole's flight can land while the board is suspended: keep the cell as the
  // suspension left it.
  if (!ObstacleManager::BoardSuspended()) return;
  platform::Tweens::Kill(transform());
  transform().setLocalScale({0, 0, 0});
  if (platform::CircleCollider2D* c = circle.get()) c->setEnabled(false);
}

void ObstacleController::ApplyType(ObstacleType type) {
  // Two passes at most: a grey block refused under the Unstoppable buff becomes a coin cell.
  for (int pass = 0; pass < 2; ++pass) {
    obstacleType_ = type;
    // Rises even when the same type is set again, so a delayed callback can tell that the cell has
    // been set up anew since it was registered.
    ++typeSerial_;
    // Depends on the order of the enum: types numbered from coin upwards get the appear effect, so
    // a type inserted before coin would go without it.
    if (static_cast<int>(type) >= static_cast<int>(ObstacleType::coin) && PoolManager::ins) {
      if (platform::GameObject* eff = PoolManager::ins->CreateAniCreate(&transform())) {
        eff->transform().setPosition(position());
        PoolManager::ins->DestroyAniCreate(eff, 1);
      }
    }
    obstacleConfig = ObstacleManager::GetObstacleConfigByType(type);
    hp = obstacleConfig.hp;
    platform::SpriteRenderer* s = sr.get();
    platform::CircleCollider2D* c = circle.get();
    if (s) {
      s->setSprite(obstacleConfig.sprite);
      s->setColor(platform::Color::white());
    }
    // Ends what the former type left running; the rainbow's endless pulse would otherwise go on
    // scaling the next type.
    platform::Tweens::Kill(transform());
    if (platform::SpriteRenderer* light = obslight.get()) {
      platform::Tweens::Kill(light->transform());
      light->setEnabled(false);
      light->transform().setLocalScale({0, 0, 0});
      light->transform().setLocalRotation(0);
    }
    // Undoes the wider circle a rainbow may have left.
    if (c) c->setRadius(kCircleRadius);
    transform().setLocalScale({1, 1, 1});

    auto show = [s, c](bool sprite, bool shape) {
      if (s) s->setEnabled(sprite);
      if (c) c->setEnabled(shape);
    };
    switch (type) {
      case ObstacleType::empty:
        show(false, false);
        return;
      case ObstacleType::entity:
        if (Unstoppable()) {
          Log::Error("当前在ad buff中，不能生成灰色方块，默认生成金币");
          type = ObstacleType::coin;
          continue;
        }
        show(true, true);
        return;
      case ObstacleType::coin:
      case ObstacleType::money:
      case ObstacleType::iceMoney:
      case ObstacleType::boom:
      case ObstacleType::bigMoney:
      case ObstacleType::bigCoin:
        show(true, true);
        return;
      // Visible at once, but its circle stays off for one second while the light grows, so balls
      // pass through until LightCoinEnable.
      case ObstacleType::lightCoin: {
        StartLight(1);
        show(true, false);
        platform::Ref<ObstacleController> self(this);
        const uint64_t serial = typeSerial_;
        platform::Timer::Register(
            1,
            [self, serial] {
              // Only the light coin that asked for it: a cell changed since keeps its own circle.
              if (ObstacleController* o = self.get(); o && o->typeSerial_ == serial) o->LightCoinEnable();
            },
            this);
        return;
      }
      case ObstacleType::bigbigMoney:
        StartLight(1.2f);
        show(true, true);
        return;
      case ObstacleType::rainBow:
        // Overrides the configured hit points, so a single hit takes the rainbow. It then swings
        // between scale 1.1 and 0.9 until the next Kill of its tweens.
        hp = 1;
        StartLight(1.2f);
        show(true, true);
        if (c) c->setRadius(kRainbowRadius);
        transform().setLocalScale({1.1f, 1.1f, 1.1f});
        platform::DOScale(transform(), 0.9f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo);
        return;
      case ObstacleType::count:
        return;
    }
    return;
  }
}

// Grows the light to the given scale in 0.5 s, then turns it one full circle every 2 s without
// end. ApplyType has already stopped older tweens and set the scale to zero, so growth starts from
// nothing.
void ObstacleController::StartLight(float scale) {
  platform::SpriteRenderer* light = obslight.get();
  if (!light) return;
  light->setEnabled(true);
  platform::Transform& lt = light->transform();
  platform::DOScale(lt, scale, 0.5f).OnComplete([&lt] {
    // The target lies a whole turn away, so FastBeyond360 is needed: a shortest-way rotation would
    // see no distance to cover.
    platform::DOLocalRotate(lt, lt.localRotation() - 360, 2, platform::RotateMode::FastBeyond360)
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopType::Restart);
  });
}

void ObstacleController::LightCoinEnable() {
  if (ObstacleManager::BoardSuspended()) return;  // the return to the board turns it on
  if (platform::CircleCollider2D* c = circle.get()) c->setEnabled(true);
}

// Objects without the Ball tag are ignored. A tagged one without a BallController still counts as
// a hit, but there is then no ball for a boom cell to remove.
void ObstacleController::OnCollisionEnter2D(const platform::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
  // Hit runs the action first, while the contact is being delivered, so the ball is still there.
  BallController* ball = collision.gameObject->GetComponent<BallController>();
  Hit([this, ball] {
    if (obstacleType_ == ObstacleType::boom && ball) ball->Kill();
  });
}

// Shrinks to 0.9 and back in 0.1 s. Scale is reset first so that quick hits do not start from a
// half-shrunk cell and drift smaller.
void ObstacleController::Squash() {
  platform::Tweens::Kill(transform());
  transform().setLocalScale({1, 1, 1});
  platform::Transform* tr = &transform();
  platform::DOScale(transform(), 0.9f, 0.05f).SetLoops(2, platform::LoopType::Yoyo).OnComplete([tr] {
    tr->setLocalScale({1, 1, 1});
  });
}

// Order matters: the action, the payout, the loss of one hit point, then the closing effect and
// the emptying. Grey blocks run the action and stop there, so hits neither pay nor wear them down.
void ObstacleController::Hit(const std::function<void()>& action) {
  if (action) action();
  if (obstacleType_ == ObstacleType::entity) return;
  Squash();
  if (PoolManager::ins) {
    if (platform::GameObject* eff = PoolManager::ins->CreateAniHit(&transform())) {
      eff->transform().setPosition(position());
      PoolManager::ins->DestroyAniHit(eff, 1);
    }
  }
  // With 5 coins per hit a coin cell passes on 5 and a light coin 15; other types pass 1, which
  // only bigMoney uses, as a factor for its 100.
  int32_t value = 1;
  if (obstacleType_ == ObstacleType::lightCoin)
    value = SafeSum::Mul(3, CoinsPerHit());
  else if (obstacleType_ == ObstacleType::coin)
    value = CoinsPerHit();
  // Called before the hit point is taken, so AddValue sees the count as it was when the ball
  // struck.
  AddValue(value);

  hp = SafeSum::Add(hp, -1);
  // Only an exact zero ends the cell: one configured with 0 hit points goes to -1 and stays.
  if (hp != 0) return;

  if (obstacleType_ == ObstacleType::boom) {
    BoomEvent();
  } else if (obstacleType_ == ObstacleType::iceMoney) {
    // The ice cell's only payout: AddValue just changes its picture on the hits before.
    if (GameManager::ins) GameManager::ins->AddMoney(Rewardx2() ? 100 : 50, position());
    Sound(AUDIOTYPE::HitMoney);
  }
  UIManager* hub = UIManager::ins;
  switch (obstacleType_) {
    case ObstacleType::bigMoney: {
      // The money was already added in AddValue; this is only the picture flying to the money
      // icon, so a missing icon costs the player nothing.
      M_CoinParitcle* flights = GameManager::ins ? GameManager::ins->coinParitcle.get() : nullptr;
      if (flights && hub && hub->transMoneyIcon)
        flights->Launch(1, ScreenOf(position()), hub->transMoneyIcon->position(),
                        ObstacleManager::GetObstacleConfigByType(ObstacleType::bigMoney).sprite, false,
                        platform::Ease::Linear, 0.5f, 0.8f, {}, 2);
      break;
    }
    case ObstacleType::bigCoin:
      if (hub) hub->ShowAdCoinUI(BigMoneyMgr::BigCoinNum(), "obstacle");
      if (ObstacleManager::ins) ObstacleManager::ins->adMoneyBornTime = 0;
      break;
    case ObstacleType::bigbigMoney:
      if (hub) hub->ShowAdMoneyUI(BigMoneyMgr::BigMoneyNum(), "obstacle");
      break;
    case ObstacleType::rainBow: {
      M_CoinParitcle* flights = GameManager::ins ? GameManager::ins->coinParitcle.get() : nullptr;
      MainGameUI* ui = MainGameUI::ins;
      platform::Image* meter = ui ? ui->jiliball_img.get() : nullptr;
      // Looks up the screen again when it runs, since the screen may have gone while the rainbow
      // was in flight.
      auto advance = [] {
        if (MainGameUI::ins) MainGameUI::ins->SliderUpdate(1);
      };
      if (flights && meter) {
        flights->LaunchRainbow(1, ScreenOf(position()), meter->transform().position(), platform::Ease::Linear,
                               0.5f, 0.6f, advance, 2);
      } else {
        // Without a flight the meter still moves, so a rainbow is never lost.
        advance();
      }
      break;
    }
    default:
      break;
  }

  // Copied before the cell turns empty, because the refill needs to know which type went away.
  const ObstacleType emptied = obstacleType_;
  setObstacleType(ObstacleType::empty);
  if (!MainGameUI::Isjili) {
    if (ObstacleManager::ins) ObstacleManager::ins->CheckCreateObstacles(emptied);
  } else {
    // During bonus time the refill comes 2 to 4 s later, with a wait drawn per cell, so cells
    // emptied together do not all return at the same moment.
    const float wait = platform::Random::Range(2.0f, 4.0f);
    auto refill = [emptied] {
      if (ObstacleManager::ins) ObstacleManager::ins->CheckCreateObstacles(emptied);
    };
    // Without the framework's timers the engine's real-time timer stands in, so no refill is lost.
    if (!Corlane::Vanta::Delay(this, wait, refill, "default"))
      platform::Timer::Register(wait, refill, this, /*useRealTime=*/true);
  }
}

// Pays for a hit or a kill and updates the look; types without a case here pay nothing. Money
// cells ignore addValue: 10 normally, 20 in bonus time, 40 when Rewardx2 is on as well.
void ObstacleController::AddValue(int32_t addValue) {
  const int32_t twice = Rewardx2() ? 2 : 1;
  GameManager* gm = GameManager::ins;
  switch (obstacleType_) {
    case ObstacleType::coin:
      // Guards the division. The cell fades with the hit points left, so 2 of 4 gives an alpha of
      // 0.5.
      if (obstacleConfig.hp > 0)
        SetAlpha(sr.get(), static_cast<float>(hp) / static_cast<float>(obstacleConfig.hp));
      if (gm) gm->AddCoin(SafeSum::Mul(addValue, twice), position());
      Sound(AUDIOTYPE::HitCoin);
      break;
    case ObstacleType::money:
      if (gm) gm->AddMoney((MainGameUI::Isjili ? 20 : 10) * twice, position());
      Sound(AUDIOTYPE::HitMoney);
      break;
    case ObstacleType::lightCoin:
      // Fades by a factor instead of by hit points: 1, then 0.7, then 0.49.
      if (platform::SpriteRenderer* s = sr.get()) SetAlpha(s, s->color().a * 0.7f);
      if (gm) gm->AddCoin(SafeSum::Mul(addValue, twice), position());
      Sound(AUDIOTYPE::HitCoin);
      break;
    case ObstacleType::iceMoney: {
      // Chosen by the count before the hit: 3 shows picture 1, 2 shows picture 2, anything else
      // picture 0. The configured sprite stands in if the localized one is not found.
      const char* digit = hp == 3 ? "1" : hp == 2 ? "2" : "0";
      if (platform::SpriteRenderer* s = sr.get())
        s->setSprite(LocalizationRes::GetLocIconOr(std::string("bIce") + digit, obstacleConfig.sprite));
      break;
    }
    case ObstacleType::bigMoney:
      if (gm) gm->AddMoney(SafeSum::Mul(100, SafeSum::Mul<int64_t>(addValue, twice)), position());
      Sound(AUDIOTYPE::HitMoney);
      break;
    default:
      break;
  }
}

// Runs from Hit while this cell still has its boom type; Hit empties it afterwards. Only the child
// named boomEffect1 is played, and the neighbours are cleared even if there is none.
void ObstacleController::BoomEvent() {
  Sound(AUDIOTYPE::Boom);
  for (platform::Transform* child : transform().children()) {
    if (child->gameObject().name() != "boomEffect1") continue;
    child->gameObject().SetActive(true);
    // The blast shows once; it hides itself so the next blast shows it again.
    platform::Ref<platform::GameObject> blast(&child->gameObject());
    platform::Timer::Register(
        0.5f,
        [blast] {
          if (platform::GameObject* g = blast.get()) g->SetActive(false);
        },
        this);
    if (!child->children().empty())
      if (auto* anim = child->children()[0]->gameObject().GetComponent<platform::SkeletonAnimation>())
        anim->SetAnimation(0, "animation", false);
    break;
  }
  // Kills empty the cells without blasting, so bombs in reach never chain.
  for (ObstacleController* near : ObstacleManager::GetNearObstacleList(this)) near->Kill(true);
}

// Pays and empties the cell in one go. With 3 hit points left and 5 coins per hit, a coin cell
// gives 15 and a light coin 150, before any doubling. Grey blocks can be removed this way, though
// hits do nothing to them. Empty cells return at once, so a repeated kill neither pays twice nor
// asks for a second refill.
void ObstacleController::Kill(bool isReCreate) {
  if (obstacleType_ == ObstacleType::empty) return;
  int32_t value = 1;
  if (obstacleType_ == ObstacleType::coin)
    value = SafeSum::Mul(hp, CoinsPerHit());
  else if (obstacleType_ == ObstacleType::lightCoin)
    value = SafeSum::Mul(SafeSum::Mul<int64_t>(hp, CoinsPerHit()), 10);
  // Has to come before hp is set to zero, as the coin's alpha is worked out from it.
  AddValue(value);
  // Kept in a field because the timer's CheckCreateObstacles reads it half a second later, when
  // the cell's own type is already empty.
  temp = obstacleType_;
  hp = 0;
  setObstacleType(ObstacleType::empty);
  // With false the cell stays empty until something else fills it.
  if (!isReCreate) return;
  platform::Ref<ObstacleController> self(this);
  platform::Timer::Register(
      0.5f,
      [self] {
        if (ObstacleController* o = self.get()) o->CheckCreateObstacles();
      },
      this);
}

void ObstacleController::CheckCreateObstacles() {
  if (ObstacleManager::ins) ObstacleManager::ins->CheckCreateObstacles(temp);
}

}  // namespace Plonq
