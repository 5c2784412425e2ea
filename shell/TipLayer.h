#pragma once
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}
namespace Zell::Entities {
class Button;
}

namespace Zell::TiXian {

// One toast: springs up into place, stays, lifts a little and fades out, 2 s in all, then goes back
// to its pool. A tap fades it out early.
class TipLayer : public Node {
 public:
  platform::Ref<platform::Text> txtTip;
  platform::Ref<Entities::Button> btnClose;

  void ShowTip(const std::string& tip);
  void OnBtnClose();

  void OnStart() override;

 private:
  int closeListener_ = 0;
};

}  // namespace Zell::TiXian
