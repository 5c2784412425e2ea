#include "shell/AppraiseManager.h"

#include "platform/engine/Log.h"

namespace Appraise {

AppraiseManager& AppraiseManager::Instance() {
  static AppraiseManager* ins = new AppraiseManager();  // never released, like the rest of the process
  return *ins;
}

void AppraiseManager::Init() { initialized_ = true; }

void AppraiseManager::ShowAppraise() {
  platform::Log::Info("AppraiseManager: no rating prompt in this build");
}

}  // namespace Appraise
