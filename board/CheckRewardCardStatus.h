#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace platform

namespace Quenbrook::Sdk::Gift {
class RewardGiftSDK;
}

namespace Plonq {

// Keeps the board's cash features out of sight until the rewards gate opens, then rebuilds the
// cells and holes from their tables (so money cells and holes can appear) and shows the features
// for the rest of the run. The B key re-rolls the three hole rewards whether or not the gate is open.
class CheckRewardCardStatus : public platform::Behaviour {
 public:
  static inline CheckRewardCardStatus* ins = nullptr;

  // The lottery title while the gate is closed, and the term translated once it is open.
  static constexpr const char* blColorBallTitleTextCloseRcStr = "Match 5+ to win big prize!";
  static constexpr const char* blColorBallTitleTextOpenRcStr = "Match 5+ to Win MACBOOK";

  // --- scene references (any may be unset) ---
  platform::Ref<platform::Text> blColorBallTitleText;
  platform::Ref<platform::SpriteRenderer> blColorBallBigMoney;
  platform::Ref<platform::SpriteRenderer> blColorBallBigMoneyStreamer;
  platform::Ref<platform::GameObject> blColorBallBtnInfo;
  // The hub's money counter.
  platform::Ref<platform::GameObject> money;
  // The ad-offer button: scaled to zero while hidden, so it keeps running.
  platform::Ref<platform::GameObject> adButton;
  platform::Ref<platform::GameObject> loadingInfo;
  platform::Ref<platform::GameObject> ImageSlider;

  // True on the frame the re-roll key goes down; unset, the keyboard's B key (never on a phone).
  static inline std::function<bool()> reRollKeyDown;

  // The features are shown (the gate opened in this run).
  bool shown() const { return shown_; }
  // The rewards gate, read without the service's missing-object error: closed without a service.
  static bool GateOpen();
  // The scene's reward-card service, found quietly; null when there is none.
  static Quenbrook::Sdk::Gift::RewardGiftSDK* Service();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Routine WaitForGate();
  void ShowFeatures();
  static void ReRollHoles();

  bool shown_ = false;
};

}  // namespace Plonq
