#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "player_state/DateTime.h"

namespace platform {
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Text;
class Transform;
class WorldText;
}  // namespace platform

namespace Plonq::Data {
class NiuDanData;
}

namespace Plonq {

class BallAddForce;
class TriggerBall;
class UIGashapon;

// The capsule machine: five spins a day by the device's calendar, the first spin ever free and the
// others for a rewarded video. A spin shakes the capsules with the push area for 2 s, drops one,
// opens it and pays coins, money or balls.
class NiuDanContro : public platform::Behaviour {
 public:
  static NiuDanContro* ins;
  static NiuDanContro* Ins() { return ins; }
  // A spin is shaking: both spin buttons and the push area wait on it.
  static bool IsAddForce;
  static constexpr int MaxEveryDayCount = 5;

  // The machine's background and body, shown and hidden together.
  platform::Ref<platform::GameObject> Bg;
  platform::Ref<platform::GameObject> panrt;
  // The falling capsule and the opened capsule.
  platform::Ref<platform::SpriteRenderer> FallBall;
  platform::Ref<platform::SpriteRenderer> ShowBall;
  // The capsules inside the machine; each one's first child carries its picture.
  platform::Ref<platform::GameObject> QiuPanrt;
  // The push area, on only while a spin shakes.
  platform::Ref<platform::GameObject> AddForce;
  platform::Ref<UIGashapon> uIGashapon;
  // The prize pictures: 0 coins, 1 money, 2 balls.
  std::vector<std::string> Sprites;
  platform::Ref<platform::SkeletonAnimation> Men_Ani;
  platform::Ref<platform::SkeletonAnimation> Guan_Ani;
  platform::Ref<platform::Text> niuDan_txt;
  // The amount won, shown on the opening burst (hidden with it).
  platform::Ref<platform::WorldText> prize_txt;
  platform::Ref<TriggerBall> triggerBall;  // kept by the scene, not used

  std::shared_ptr<Data::NiuDanData> niuDanData;
  platform::Vec3 pos{0, 0, 0};
  float ShowBallY = 0;
  int type = 0;

  // Prize ranges, the lower end included and the upper excluded (scene values).
  struct Prizes {
    int coinMin = 8000, coinMax = 15000;
    int moneyMin = 8000, moneyMax = 15000;
    int ballMin = 35, ballMax = 70;
  } prizes;

  void Show();
  void Close();
  // The ad button: shows a rewarded video when one is ready; nothing otherwise.
  void StartShake();
  // The free button's spin.
  void FreeNiuDan();

  // The counting day: "yyyy-MM-dd" of a date, and midnight of such a text (nullopt for any other).
  static std::string ConvertDataTime2DayString(const DateTime& dateTime);
  static std::optional<DateTime> ConvertString2DateTime(const std::string& text);

  // A new counting day when none is kept or a whole day has passed since it; then the spins text.
  void InitDaily();
  // One more spin today (saved) and the spins text.
  void AddCount();
  void InitUpdate();
  void EndShake();
  void Reward();
  void QiuInIt();

  // Spins taken in the counting day and the free spin's state, zero when no record is loaded.
  int Count() const;
  bool FreeUsed() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The spin itself, after its button or its video.
  void StartSpin();
  void RemoveAdHandlers();
  int adCompleteId_ = 0;
  int adErrorId_ = 0;
};

}  // namespace Plonq
