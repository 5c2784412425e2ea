#pragma once
#include <string>

namespace platform {
class Scene;
}

namespace Plonq {

class NewTiXianManager;

// The cash-out objects of the scene, from assets/scene/cashout.json: the ladder's owner, and the
// template of the redeem page that it loads by address ("UItixian/UITiXian").
class CashOutScene {
 public:
  static NewTiXianManager* Build(platform::Scene& scene);
  // Registers the page's template under its address's name; the asset catalogue points there.
  static void RegisterPageTemplate(platform::Scene& scene);
};

}  // namespace Plonq
