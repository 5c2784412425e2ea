#pragma once
#include "platform/engine/Application.h"

namespace helpers_test {

// Points the built-in resources at the repository's assets unless a test set them already.
inline void UseRepoAssets() {
  if (!platform::Application::assetsPath().empty()) return;
  platform::Application::Info info;
  info.identifier =
      platform::Application::identifier().empty() ? "com.plonq.test" : platform::Application::identifier();
  info.version = platform::Application::version();
  info.productName = platform::Application::productName();
  info.persistentDataPath = platform::Application::persistentDataPath();
  info.temporaryCachePath = platform::Application::temporaryCachePath();
  info.assetsPath = PLONQ_ASSETS_DIR;
  platform::Application::Configure(info);
}

}  // namespace helpers_test
