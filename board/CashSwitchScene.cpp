#include "board/CashSwitchScene.h"

namespace Plonq {

void CashSwitchScene::Build(platform::Scene&, UIManager*) {}

}  // namespace Plonq
