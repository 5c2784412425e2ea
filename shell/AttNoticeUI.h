#pragma once
#include "helpers/zell/screens/Screen.h"
#include "platform/engine/Object.h"

namespace Zell::Entities {
class Button;
}

namespace Zell::Platform {

// The notice that explains the tracking-permission request and asks the
// platform when the player taps "allow". This platform asks nothing, so no
// code shows it; it is kept for a platform that must.
class AttNoticeUI : public Screens::Screen {
 public:
  // Scene values.
  platform::Ref<Node> nodeRoot;
  platform::Ref<Entities::Button> btnNext;

  bool CustomShow() override;
  bool CustomHide() override;
  void OnBtnAllow();

  void OnStart() override;
  void OnDestroy() override;

 private:
  int allowListener_ = 0;
};

}  // namespace Zell::Platform
