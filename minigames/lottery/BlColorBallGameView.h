#pragma once
#include <functional>
#include <string>
#include <vector>

#include "minigames/lottery/BlColorBallType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace Plonq {

class WindComponent;

// The lottery's scene side: a glass drum of white or red balls stirred by the wind, the pipe that
// raises the drawn ball, and the prize display. A draw's number comes from the scripted list
// "BlColorBallConfig", indexed by the draws made so far; it wins when it equals the winning number
// of the slot the player has reached.
class BlColorBallGameView : public platform::Behaviour {
 public:
  static constexpr const char* kConfigAsset = "tables/BlColorBallConfig";
  static inline BlColorBallGameView* ins = nullptr;

  // Templates (scene template names) and looks.
  std::string blColorBallPref;
  std::string whiteImg;
  std::string redImg;
  std::string pipeBigBallPref;
  platform::Transform* blColorBallPrefParent = nullptr;
  int whiteCount = 0;
  int redCount = 0;
  platform::Ref<WindComponent> wind;
  // The pay line of the blocks; it comes down during a draw.
  platform::Ref<platform::GameObject> mask;
  // The pipe's sprite; its object sits on the pipe's base and is moved up by half the drawn height,
  // so the pipe grows upwards from the base, which holds the drawn ball.
  platform::Ref<platform::SpriteRenderer> pipe;
  platform::Ref<platform::SpriteRenderer> bigMoney;
  platform::Ref<platform::SpriteRenderer> bigMoneyStreamer;
  platform::Ref<platform::SpriteRenderer> Win;

  platform::Vec2 oldPipeSize{};
  platform::Vec3 oldMaskPos{};
  std::vector<std::string> blColorBallConfig;
  bool isRun = false;
  BlColorBallType currentBlColorBallType = BlColorBallType::white;
  // The number of the draw under way (0 before its number is fixed).
  int currentValue = 0;

  // Enter and leave the lottery (the view switch).
  void Show(bool autoRun);
  void Hide();
  // Refills the drum in the progress's colour and brings the pay line back up.
  void Init();
  void ShowBigMoney();
  void HideBigMoney();
  void DeleteAllBall();
  void CreateBlColorBallByType(BlColorBallType type);
  // Starts a draw; `runOverAction` runs when a lost draw has ended. False, changing nothing, while a
  // draw runs or when every number is matched already.
  bool Run(std::function<void()> runOverAction);
  // The number of the coming draw.
  int GetBallValue() const;
  // The number an entry of the list draws against these winning numbers: "A1".."A5" and "R1" name
  // slots 0..5, "M1" any white number that is none of the six, "M2" any red number but the sixth;
  // anything else 0.
  static int BallValueFor(const std::vector<std::string>& config, int runTimes,
                          const std::vector<int>& winNum);

  // The drum balls now in the drum.
  int ballCount() const;
  // The pipe's size, with its object kept on the base.
  void SetPipeSize(platform::Vec2 size);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnMaskDown(std::function<void()> runOverAction);
  void OnPipeUp(std::function<void()> runOverAction);
  void Decide(std::function<void()> runOverAction);
  void AfterDraw();
  platform::Ref<platform::GameObject> bigBall_;
};

}  // namespace Plonq
