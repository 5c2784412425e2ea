/*
 * Hands the scratch-card manager its two transforms, null where a reference is unset, and calls
 * Init before ShowEnter.
 */
#include "minigames/scratch_card/ScratchersDemo.h"

#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Plonq {

void ScratchersDemo::Start() {
  ScrapingCardMgr& mgr = ScrapingCardMgr::Instance();
  mgr.Init(transBtnEnter ? &transBtnEnter->transform() : nullptr, uiRoot ? &uiRoot->transform() : nullptr);
  mgr.ShowEnter();
}

}  // namespace Plonq
