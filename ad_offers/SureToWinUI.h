#pragma once
#include <string>

#include "ad_offers/RewardDialog.h"
#include "platform/tween/TweenRef.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Plonq {

// The sure-to-win offer: a rewarded video starts the slot machine with a win. Only the screen hub's
// ShowSureToWinUI opens it, and nothing calls that yet.
class SureToWinUI : public RewardDialog {
 public:
  static inline SureToWinUI* ins = nullptr;
  static constexpr const char* Path = "Support/TermsOfServiceUI";
  static constexpr float kBackDelay = 3.0f;

  platform::Ref<platform::Button> adBtn;
  platform::Ref<platform::Button> backBtn;
  platform::Ref<platform::Text> backContent;
  platform::Ref<platform::Text> backLine;

  // Readies the dialog before it opens: the pulsing video button, the back link after 3 s.
  void BtnEffect();
  void ShowRewardAd();
  void BackBtnEvent();
  // Closes when active; nothing otherwise.
  void Close();
  void ResetBtnState();
  void AdComplete(const std::string& from);
  void AdError(const std::string& from);

  // A video is playing: the video button takes no taps meanwhile.
  bool busy() const { return busy_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void RemoveHandlers();
  int completeId_ = 0;
  int errorId_ = 0;
  bool busy_ = false;
  platform::TweenRef backDelay_;
};

}  // namespace Plonq
