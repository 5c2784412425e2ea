/*
 * Runs a spin from the button press to the prize as a chain of timed steps. The free button and a
 * finished video both lead to StartSpin, which draws the prize type, counts the spin and starts
 * the shake; EndShake then raises and opens the capsule, and Reward pays by the type drawn at the
 * start. IsAddForce is the lock shared with the buttons, held from StartSpin until the opened
 * capsule has first popped up. Delayed steps hold a weak reference and stop when the machine is
 * gone. The day's count lives in the saved record, which Awake must load before the daily check.
 */
#include "minigames/capsule_machine/NiuDanContro.h"

#include <algorithm>

#include "board/GameManager.h"
#include "framework/core/Vanta.h"
#include "minigames/capsule_machine/UIGashapon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerStateHooks.h"
#include "player_state/records/NiuDanData.h"
#include "shell/EVENTLOG.h"
#include "shell/M_AdController.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using platform::Log;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr const char* kSource = "NiuDan";
constexpr float kRestTimeScale = 1.5f;
constexpr float kShakeTimeScale = 4.0f;

// "+" and the amount. Appended, not prefixed: GCC 12 warns falsely on a prefixed literal.
std::string Plus(const std::string& amount) {
  std::string s(1, '+');
  s += amount;
  return s;
}
}  // namespace

NiuDanContro* NiuDanContro::ins = nullptr;
bool NiuDanContro::IsAddForce = false;

std::string NiuDanContro::ConvertDataTime2DayString(const DateTime& dateTime) { return dateTime.DayText(); }

std::optional<DateTime> NiuDanContro::ConvertString2DateTime(const std::string& text) {
  // A text such as "2024-05-01" has ten characters, so an empty text or one with a time of day is
  // refused before it is parsed.
  if (text.size() != 10) return std::nullopt;
  return DateTime::Parse(text);
}

void NiuDanContro::Awake() {
  ins = this;
  // A spin cut short by a scene that went away must not hold the buttons of the next one.
  IsAddForce = false;
  // The resting place is read once, before a spin can move the capsule; EndShake puts it back
  // there after each drop.
  if (platform::SpriteRenderer* fall = FallBall.get()) pos = fall->transform().localPosition();
  // This is the height the opened capsule starts from. Each spin ends with it at 0, so later spins
  // need the stored value to rise again.
  if (platform::SpriteRenderer* show = ShowBall.get()) ShowBallY = show->transform().localPosition().y;
  // InitDaily reads and may reset this record, so the load has to come first.
  niuDanData = Corlane::Vanta::LoadData<Data::NiuDanData>();
  QiuInIt();
  InitDaily();
}

void NiuDanContro::OnDestroy() {
  RemoveAdHandlers();
  // Another machine may have taken over the pointer by now; only the current one clears it.
  if (ins == this) ins = nullptr;
  IsAddForce = false;
}

void NiuDanContro::Update() {
#ifdef PLONQ_DEV_TOOLS
  if (platform::Keyboard::GetKeyDown('w'))
    if (GameManager* game = GameManager::ins) game->AddBall(50, true, kSource, 2);
#endif
}

int NiuDanContro::Count() const { return niuDanData ? niuDanData->NiuDanCount.Value() : 0; }

bool NiuDanContro::FreeUsed() const { return niuDanData && niuDanData->IsFirst.Value(); }

void NiuDanContro::QiuInIt() {
  platform::GameObject* holder = QiuPanrt.get();
  if (!holder || Sprites.empty()) return;
  const auto& capsules = holder->transform().children();
  for (size_t i = 0; i < capsules.size(); ++i) {
    platform::Transform* capsule = capsules[i];
    // A capsule without a child has no picture to set. It still uses up its index: with three
    // pictures, capsules 0 to 3 are given pictures 0, 1, 2 and 0.
    if (!capsule || capsule->children().empty()) continue;
    if (auto* sr = capsule->children()[0]->gameObject().GetComponent<platform::SpriteRenderer>())
      sr->setSprite(Sprites[i % Sprites.size()]);
  }
}

void NiuDanContro::InitDaily() {
  if (niuDanData) {
    const DateTime now = DateTime::Now();
    const std::string stored = niuDanData->Time.Value();
    const std::optional<DateTime> day = ConvertString2DateTime(stored);
    if (!stored.empty() && !day)
      Log::Warning("NiuDanContro: the counting day \"" + stored + "\" is not a date; today starts afresh");
    // The kept day counts from its midnight. With "2024-05-01" stored, 23:59:59 that day is 86399
    // s later and keeps the count, while the next midnight reaches 86400 s and starts a new day.
    if (!day || now.SecondsSince(*day) >= kSecondsPerDay) {
      niuDanData->Time.SetValue(ConvertDataTime2DayString(now));
      // Only the count starts again. IsFirst is left alone, so a new day brings no second free
      // spin.
      niuDanData->NiuDanCount.SetValue(0);
    }
  }
  InitUpdate();
}

void NiuDanContro::AddCount() {
  // Without a record nothing is counted, and Count stays at 0.
  if (niuDanData) niuDanData->NiuDanCount.SetValue(Count() + 1);
  InitUpdate();
}

// The text tells the spins left, not those taken: after two spins it reads "3/5".
void NiuDanContro::InitUpdate() {
  if (platform::Text* text = niuDan_txt.get())
    text->setText(std::to_string(MaxEveryDayCount - Count()) + "/" + std::to_string(MaxEveryDayCount));
}

void NiuDanContro::Show() {
  if (platform::GameObject* bg = Bg.get()) bg->SetActive(true);
  if (platform::GameObject* body = panrt.get()) body->SetActive(true);
  if (platform::GameObject* holder = QiuPanrt.get()) {
    for (platform::Transform* capsule : holder->transform().children()) {
      if (!capsule || capsule->children().empty()) continue;
      platform::Transform& sprite = *capsule->children()[0];
      // The drift below loops without end, so one left from an earlier Show would pull on the same
      // capsule as the new one.
      platform::Tweens::Kill(sprite);
      // Each picture drifts to its own random point within 0.2 of its parent's origin on both axes
      // and back, 2 s each way, so the capsules do not move in step.
      const platform::Vec3 to{platform::Random::Range(-0.2f, 0.2f), platform::Random::Range(-0.2f, 0.2f), 0};
      platform::DOLocalMove(sprite, to, 2.0f).SetLoops(-1, platform::LoopType::Yoyo);
    }
  }
  if (UIGashapon* buttons = uIGashapon.get()) buttons->Show();
  if (platform::SkeletonAnimation* anim = Men_Ani.get()) anim->timeScale = kRestTimeScale;
}

// The buttons are not touched here; UIGashapon::OnCloseClick calls this and then hides them
// itself.
void NiuDanContro::Close() {
  if (platform::GameObject* body = panrt.get()) body->SetActive(false);
  if (platform::GameObject* bg = Bg.get()) bg->SetActive(false);
}

void NiuDanContro::StartShake() {
  M_AdController* ads = M_AdController::Instance();
  // This comes before any handler is added, so a press without a ready video leaves nothing
  // registered.
  if (!ads || !ads->IsRewardedVideoReady()) return;
  // Handlers from an earlier press would answer this video too, and their ids would be lost when
  // the new ones overwrite them.
  RemoveAdHandlers();
  platform::Ref<NiuDanContro> self(this);
  adCompleteId_ = ads->onRewardVideoComplete.Add([self](const std::string&) {
    NiuDanContro* machine = self.get();
    if (!machine) return;
    // The events belong to the shared ad controller. A handler left in place would start a spin
    // after a later video shown for some other purpose.
    machine->RemoveAdHandlers();
    machine->StartSpin();
  });
  // A failed video only clears the handlers: no spin is counted and the button can be pressed
  // again.
  adErrorId_ = ads->onRewardVideoError.Add([self](const std::string&) {
    if (NiuDanContro* machine = self.get()) machine->RemoveAdHandlers();
  });
  ads->ShowRewardVideoAd(ToString(EVENTLOG::NiuDan));
}

void NiuDanContro::RemoveAdHandlers() {
  if (M_AdController* ads = M_AdController::Instance()) {
    // An id of 0 means that no handler is registered, which lets this be called at any time and
    // more than once.
    if (adCompleteId_) ads->onRewardVideoComplete.Remove(adCompleteId_);
    if (adErrorId_) ads->onRewardVideoError.Remove(adErrorId_);
  }
  adCompleteId_ = adErrorId_ = 0;
}

void NiuDanContro::FreeNiuDan() {
  // StartSpin makes the same check, but by then the free spin would already be marked as used and
  // would be lost.
  if (IsAddForce) return;
  if (niuDanData) niuDanData->IsFirst.SetValue(true);
  StartSpin();
}

void NiuDanContro::StartSpin() {
  // A video that ends while another spin still shakes must not start a second one over it.
  if (IsAddForce) return;
  // The upper end is excluded, so the type is 0, 1 or 2. It is kept in the field because EndShake
  // and Reward need it seconds later.
  type = platform::Random::Range(0, 3);
  // The remainder keeps the index inside the list when the scene gives fewer than three pictures.
  const std::string prize =
      Sprites.empty() ? std::string() : Sprites[static_cast<size_t>(type) % Sprites.size()];
  if (platform::SpriteRenderer* fall = FallBall.get()) fall->setSprite(prize);
  IsAddForce = true;
  if (platform::GameObject* area = AddForce.get()) area->SetActive(true);
  if (platform::SkeletonAnimation* anim = Men_Ani.get()) anim->timeScale = kShakeTimeScale;
  // The spin is counted when it starts, so one cut short before its prize still uses up one of the
  // day's spins.
  AddCount();
  if (UIGashapon* buttons = uIGashapon.get()) {
    // The order matters: UpdateImage can switch the ad button on, and RuningShow then hides it for
    // the length of the spin.
    buttons->UpdateImage();
    buttons->RuningShow();
  }
  platform::Ref<NiuDanContro> self(this);
  // The shake lasts 2 s; then the push area goes off and the falling capsule appears. It has 1 s
  // to fall before EndShake runs, 3 s after the start.
  Corlane::Vanta::Delay(this, 2.0f, [self] {
    NiuDanContro* machine = self.get();
    if (!machine) return;
    if (platform::GameObject* area = machine->AddForce.get()) area->SetActive(false);
    if (platform::SpriteRenderer* fall = machine->FallBall.get()) fall->gameObject().SetActive(true);
    Corlane::Vanta::Delay(machine, 1.0f, [self] {
      if (NiuDanContro* m = self.get()) m->EndShake();
    });
  });
}

void NiuDanContro::EndShake() {
  if (platform::SpriteRenderer* fall = FallBall.get()) {
    // The capsule is hidden before it is moved back, so the next spin finds it at its starting
    // place.
    fall->gameObject().SetActive(false);
    fall->transform().setLocalPosition(pos);
  }
  if (platform::SkeletonAnimation* anim = Men_Ani.get()) anim->timeScale = kRestTimeScale;
  platform::SpriteRenderer* show = ShowBall.get();
  if (!show) {
    // Without the opened capsule the prize is still paid.
    IsAddForce = false;
    Reward();
    if (UIGashapon* buttons = uIGashapon.get()) buttons->RuningEnd();
    return;
  }
  if (!Sprites.empty()) show->setSprite(Sprites[static_cast<size_t>(type) % Sprites.size()]);
  platform::Transform& t = show->transform();
  // The opened capsule starts small, pops from 0.4 to 0.8 in 0.2 s, then grows to 1.3 while it
  // moves up or down to height 0 in 0.8 s.
  t.setLocalScale({0.4f, 0.4f, 1});
  t.setLocalPosition({0, ShowBallY, 0});
  show->gameObject().SetActive(true);
  // Tweens still running from the spin before would otherwise fight the new ones over scale and
  // height.
  platform::Tweens::Kill(t);
  platform::Ref<NiuDanContro> self(this);
  platform::Ref<platform::SpriteRenderer> capsule(show);
  platform::DOScale(t, 0.8f, 0.2f).OnComplete([self, capsule] {
    NiuDanContro* machine = self.get();
    platform::SpriteRenderer* c = capsule.get();
    // The lock is released before the checks below, so a machine or capsule that has gone cannot
    // keep it held. The ad button itself stays hidden until RuningEnd.
    IsAddForce = false;
    if (!machine || !c) return;
    platform::DOScale(c->transform(), 1.3f, 0.8f);
    platform::DOLocalMoveY(c->transform(), 0.0f, 0.8f).OnComplete([self, capsule] {
      NiuDanContro* m = self.get();
      if (!m) return;
      platform::SkeletonAnimation* open = m->Guan_Ani.get();
      if (open) {
        // The burst takes the capsule's world position while the capsule is still shown, so it
        // opens exactly where the capsule vanishes.
        if (platform::SpriteRenderer* c2 = capsule.get())
          open->transform().setPosition(c2->transform().position());
        open->gameObject().SetActive(true);
        open->SetAnimation(0, "open", false);
      }
      if (platform::SpriteRenderer* c2 = capsule.get()) c2->gameObject().SetActive(false);
      m->Reward();
      // The burst and its prize text stay for 1 s. The buttons thus come back about 5 s after
      // StartSpin: 2 + 1 + 0.2 + 0.8 + 1.
      Corlane::Vanta::Delay(m, 1.0f, [self] {
        NiuDanContro* mm = self.get();
        if (!mm) return;
        if (UIGashapon* buttons = mm->uIGashapon.get()) buttons->RuningEnd();
        if (platform::SkeletonAnimation* o = mm->Guan_Ani.get()) o->gameObject().SetActive(false);
      });
    });
  });
}

void NiuDanContro::Reward() {
  GameManager* game = GameManager::ins;
  // Nothing is paid in this case, though the spin has already been counted.
  if (!game) {
    Log::Error("NiuDanContro: no game manager to pay the capsule's prize");
    return;
  }
  // An empty or reversed range from the scene gives its lower end instead of reaching the random
  // draw.
  auto draw = [](int lo, int hi) { return hi <= lo ? lo : platform::Random::Range(lo, hi); };
  std::string won;
  switch (type) {
    case 0:
    case 1:
      // Money would open the rewards gate for a device the reward server never accepted: with the
      // gate closed the money prize comes as coins.
      if (type == 0 || PlayerStateHooks::IsRewardClosed()) {
        // A money prize turned into coins draws from the coin range, not from the money range.
        const int coins = draw(prizes.coinMin, prizes.coinMax);
        won = Plus(std::to_string(coins) + " COINS");
        game->AddCoin(coins, kSource);
      } else {
        const int money = draw(prizes.moneyMin, prizes.moneyMax);
        // Money is held in thousandths of a dollar and the last digit is dropped from the text.
        // Adding 100 and cutting the first digit keeps a leading zero: 8050 gives 805, then 5, 105
        // and "05", shown as "+$8.05".
        const std::string cents = std::to_string(money / 10 % 100 + 100).substr(1);
        std::string dollars(1, '$');
        dollars += std::to_string(money / 1000);
        dollars += '.';
        dollars += cents;
        won = Plus(dollars);
        game->AddMoney(money, true, kSource, 1);
      }
      break;
    default: {
      const int balls = draw(prizes.ballMin, prizes.ballMax);
      won = Plus(std::to_string(balls) + " BALLS");
      game->AddBall(balls, true, kSource, 2, {}, 0);
      break;
    }
  }
  if (platform::WorldText* text = prize_txt.get()) text->setText(won);
  // Only the image component of the effect layer is switched off; the layer object and its
  // children stay active.
  if (UIManager* hub = UIManager::ins)
    if (platform::CanvasGroup* layer = hub->effectCg.get())
      if (auto* image = layer->gameObject().GetComponent<platform::Image>()) image->setEnabled(false);
}

}  // namespace Plonq
