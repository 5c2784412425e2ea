/*
 * Turns a text into a toast: a node is taken from the pool, checked, hung under this node and set
 * going, and the fixed messages are translated and sent the same way.
 */
#include "shell/TipMgr.h"

#include "helpers/zell/Pool.h"
#include "helpers/zell/nodes/Node_Misc.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "shell/TipLayer.h"

namespace Zell::Platform {

void TipMgr::OnStart() { _ins = this; }

void TipMgr::OnDestroy() {
  // Another manager may have registered since, and its pointer must survive this one's end.
  if (_ins == this) _ins = nullptr;
}

void TipMgr::Show(const std::string& tip, float /*hideTime*/) {
  Pool* pool = poolTips.get();
  if (!pool) {
    platform::Log::Error("TipMgr: no toast pool; \"" + tip + "\" is not shown");
    return;
  }
  Node* node = pool->Create();
  auto* layer = dynamic_cast<TiXian::TipLayer*>(node);
  if (!layer) {
    platform::Log::Error("TipMgr: the toast pool gives no toast; \"" + tip + "\" is not shown");
    if (node) node->Destroy(true);
    return;
  }
  // The parent is set first, so ShowTip places the toast under its final parent.
  Node_Misc::SetParent(layer, this, false);
  layer->ShowTip(tip);
}

void TipMgr::ShowAdError() {
  Show(platform::Localization::GetTranslation("Ads loading failed, Please try again later."), 2);
}

void TipMgr::ShowNotEnoughDiamond() {
  Show(platform::Localization::GetTranslation("Not enough diamonds"), 2);
}

}  // namespace Zell::Platform
