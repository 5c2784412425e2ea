#pragma once
// The developer panel exists only in the developer build. The player's game gets a stand-in whose
// `ins` is a constant null, so every "while the panel exists" check folds away and no name of the
// panel reaches the shipped program.
#ifdef PLONQ_DEV_TOOLS
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class InputField;
}  // namespace platform

namespace Plonq {

class M_AdController;

// The developer panel: balance and counter editors, slot start, a random bottom hole, extra balls,
// the offer wall and the wipe. While `ins` is set, rewarded videos pay at once and interstitials
// are skipped.
class DebbugUI : public platform::Behaviour {
 public:
  static inline DebbugUI* ins = nullptr;

  platform::Ref<platform::InputField> coin;
  platform::Ref<platform::InputField> money;
  platform::Ref<platform::Button> btnSave;
  platform::Ref<platform::Button> 启动老虎机;
  platform::Ref<platform::Button> 随机生效一个承接物;
  platform::Ref<platform::Button> 增加球库存;
  platform::Ref<platform::Button> 打开积分墙;
  platform::Ref<platform::Button> btn_clearAllUserData;
  platform::Ref<platform::InputField> time;
  platform::Ref<platform::InputField> day;
  platform::Ref<platform::InputField> Ball;

  void Awake() override { ins = this; }
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void Save();
  void AddBalls();
  void StartSlotMachine();
  void RandomHole();
  void OpenOfferwall();
  void ClearAllUserData();
  void AdComplete(const std::string& from, int credits, int totalCredits);
  void AdError(const std::string& from);

  // A typed 32-bit whole number; empty or unparsable text reads as 0, a number beyond 32 bits is
  // refused (nullopt) so it never replaces a balance with 0.
  static std::optional<int32_t> ParseField(const std::string& text);
  // The last refusal, shown to the developer and kept for tests.
  std::string message;

 private:
  void LeaveOfferwall();
  platform::Ref<M_AdController> offerwallAds_;
  int offerwallComplete_ = 0;
  int offerwallError_ = 0;
};

}  // namespace Plonq
#else
namespace Plonq {
struct DebbugUI {
  static constexpr DebbugUI* ins = nullptr;
};
}  // namespace Plonq
#endif
