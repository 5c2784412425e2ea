#include "platform/sdk/SdkServices.h"

#include <memory>

#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/Notifications.h"
#include "platform/sdk/Review.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SocialLogin.h"

namespace platform {

void SdkServices::Install(Engine& engine) {
  const nlohmann::json all = SdkSettings::Load();
  auto section = [&](const char* name) { return SdkSettings::Section(all, name); };

  // Attach is called on what Set returns, because the unique_ptr itself has been moved away by
  // then.
  Context::Set(std::make_unique<AdNetwork>(AdNetwork::Settings::FromJson(section("ads"))))->Attach(engine);
  Context::Set(std::make_unique<Attribution>(Attribution::Settings::FromJson(section("attribution"))))
      ->Attach(engine);
  Context::Set(std::make_unique<SocialLogin>(SocialLogin::Settings::FromJson(section("social"))))
      ->Attach(engine);
  Context::Set(std::make_unique<Review>(Review::Settings::FromJson(section("review"))))->Attach(engine);
  Context::Set(std::make_unique<Analytics>());
  Context::Set(std::make_unique<CrashReporting>());
  // The default constructor looks up the persistent data path and loads the saved list at once, so
  // that path must be known before Install runs.
  Context::Set(std::make_unique<Notifications>());
}

}  // namespace platform
