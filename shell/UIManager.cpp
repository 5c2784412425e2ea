#include "shell/UIManager.h"

namespace Plonq {

void UIManager::ScrapingTips(int /*value*/) {}

}  // namespace Plonq
