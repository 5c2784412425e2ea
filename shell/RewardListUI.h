#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/SupportPage.h"

namespace platform {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace platform
namespace Game::Cfg {
class ReWardCfg;
}

namespace Plonq {

// One row of the reward list.
class ReeardItem : public platform::Behaviour {
 public:
  static constexpr const char* Atlas = "RewardListUI/Atlas";

  platform::Ref<platform::Image> Icon_img;
  platform::Ref<platform::Text> Tip_txt;
  platform::Ref<platform::Text> Pro_txt;

  void SetInfo(int id2, const std::string& tipStr, const std::string& proStr);
};

// The reward list, opened from the slot machine: the prizes and their chances, with the banner ad
// shown exactly while it is open.
class RewardListUI : public SupportPage {
 public:
  platform::Ref<platform::Button> btnClose;
  platform::Ref<platform::ScrollRect> sr;
  std::vector<platform::Ref<ReeardItem>> ReeardItemlist;
  std::shared_ptr<Game::Cfg::ReWardCfg> reWardCfg;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Plonq
