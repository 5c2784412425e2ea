#include "board/HolesScene.h"

namespace Plonq {

void HolesScene::Build(platform::Scene&, platform::Transform*) {}

}  // namespace Plonq
