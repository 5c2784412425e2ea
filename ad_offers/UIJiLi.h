#pragma once
#include <string>

#include "ad_offers/RewardDialog.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Plonq {

// The bonus-time double: twice the money of the last bonus time for a rewarded video. Nothing in
// the game opens it yet.
class UIJiLi : public RewardDialog {
 public:
  static constexpr int kSpinnerLoops = 6;

  platform::Ref<platform::Text> money_txt;
  platform::Ref<platform::Text> youGot_txt;
  platform::Ref<platform::Button> video_btn;
  platform::Ref<platform::Button> close_btn;
  platform::Ref<platform::GameObject> loadingImage;

  void VideoBtnOnClick();
  void CloseBtnOnClick();
  void AdComplete(const std::string& from);
  void AdError(const std::string& from);
  void StartLoadingSetting();
  void EndLoadingSetting(bool isNormal);

  // A video of this opening is asked for or playing: the buttons take no taps meanwhile.
  bool busy() const { return busy_; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  platform::Routine Spinner();
  void RemoveHandlers();
  int completeId_ = 0;
  int errorId_ = 0;
  bool busy_ = false;
  platform::RoutineHandle spinner_;
};

}  // namespace Plonq
