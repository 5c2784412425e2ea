#pragma once
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Object.h"

namespace Zell {
class Pool;
}

namespace Zell::Platform {

// The toast manager: one node of the scene that shows short texts from a pool of toasts. Any number
// of toasts may be up at once; each lasts 2 s.
class TipMgr : public Node {
 public:
  // The manager; null until its node has woken.
  static TipMgr* Ins() { return _ins; }

  platform::Ref<Pool> poolTips;

  // `hideTime` is kept for callers; every toast lasts 2 s.
  void Show(const std::string& tip, float hideTime = 2);
  // The translated "Ads loading failed, Please try again later.".
  void ShowAdError();
  void ShowNotEnoughDiamond();

  void OnStart() override;
  void OnDestroy() override;

 private:
  static inline TipMgr* _ins = nullptr;
};

}  // namespace Zell::Platform
