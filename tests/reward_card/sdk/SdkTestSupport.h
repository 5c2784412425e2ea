#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "platform/android/DeviceId.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PrefsStore.h"
#include "player_state/PlayerStateHooks.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "tests/support/HttpStub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace rcsdktest {

using plonq::test::HttpStub;

// The tests read local dates; fix the zone so they do not depend on the machine's.
inline const bool kUtcZone = [] {
  setenv("TZ", "UTC0", 1);
  tzset();
  return true;
}();

// The SDK's class-level state back at its defaults (it keeps it in statics).
inline void ResetSdkStatics() {
  using Quenbrook::Sdk::Gift::RewardGiftSDK;
  Quenbrook::Sdk::Gift::DataManager::InitComplete = false;
  RewardGiftSDK::CountryID = "US";
  RewardGiftSDK::ROOT_URL_CN.clear();
  RewardGiftSDK::ROOT_URL_FO.clear();
  Quenbrook::Sdk::Event::MUIEventManager::Destroy();
  Quenbrook::Sdk::Base::LogSdk::showLog = false;
  Quenbrook::Sdk::Base::LogSdk::logIf.reset();
}

// 2027-01-01 00:00:00 UTC.
constexpr double kEpoch = 1798761600;
constexpr const char* kAppId = "com.plonq.test";
constexpr const char* kVersion = "2.10";

// A clean Context with an in-memory preference store, the application facts of a test app and
// the SDK's class-level state back at its defaults; everything is given back at the end.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : saved_(CurrentInfo()) {
    platform::Context::Clear();
    platform::Application::Configure(
        {kAppId, kVersion, "Plonq Test", dir.path().string(), dir.path().string(), PLONQ_ASSETS_DIR});
    platform::Application::setInternetReachable(true);
    platform::DeviceId::ClearCache();
    platform::Time::SetEpochAtStart(kEpoch);
    Plonq::PlayerStateHooks::Reset();
    prefs = platform::Context::Set(platform::PrefsStore::OpenInMemory());
    ResetStatics();
  }
  ~StoreTest() override {
    ResetStatics();
    platform::Context::Clear();
    Plonq::PlayerStateHooks::Reset();
    platform::Application::setInternetReachable(true);
    platform::Application::Configure(saved_);
    platform::DeviceId::ClearCache();
  }

  static void ResetStatics() { ResetSdkStatics(); }
  static platform::Application::Info CurrentInfo() {
    using platform::Application;
    return {Application::identifier(),         Application::version(),
            Application::productName(),        Application::persistentDataPath(),
            Application::temporaryCachePath(), Application::assetsPath()};
  }

  plonq::test::TempDir dir{"rcsdk"};
  platform::PrefsStore* prefs = nullptr;

 private:
  platform::Application::Info saved_;
};

// The service in a scene of its own, an HTTP client and a loopback stub as both reward roots.
class ServiceTest : public StoreTest {
 protected:
  using RewardGiftSDK = Quenbrook::Sdk::Gift::RewardGiftSDK;

  ServiceTest() {
    platform::Time::SetEpochAtStart(kEpoch);  // the engine starts a fresh clock
    http = platform::Context::Set(std::make_unique<platform::HttpClient>());
    RewardGiftSDK::ROOT_URL_FO = stub.Root();
    RewardGiftSDK::ROOT_URL_CN = stub.Root() + "/cn";
  }
  ~ServiceTest() override { engine.scene().Clear(); }

  // Builds the service and runs its wake and start.
  RewardGiftSDK* Make() {
    {
      platform::Scene::BuildScope build(engine.scene());
      sdk = engine.scene().CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
    }
    Frame(0);
    return sdk;
  }

  // One frame; afterwards the replies in flight arrive before time moves on.
  void Frame(double dt = 1.0 / 60) {
    engine.Step(dt);
    Settle();
  }
  void Settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    http->Poll();
    while (http->InFlight() > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      http->Poll();
    }
  }
  void RunFor(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }

  // The cipher key of the test app under the settings' release key.
  static std::string Key() {
    const std::string text = std::string(kAppId) + Quenbrook::Sdk::Gift::RewardSdkSettings::Get().releaseKey;
    return platform::Crypto::Md5Hex(platform::Crypto::ToBytes(text));
  }
  static std::string Enc(const std::string& json) {
    auto bytes = Quenbrook::Common::CommonUtil::AESEncrypt(json, Key());
    return bytes ? platform::Crypto::Base64Encode(*bytes) : std::string();
  }
  static std::string Dec(const std::string& body) {
    auto raw = platform::Crypto::Base64Decode(body);
    if (!raw) return "<not base64>";
    auto plain = Quenbrook::Common::CommonUtil::AESDecrypt(*raw, Key());
    if (!plain) return "<does not decipher>";
    return platform::Crypto::ToString(platform::Crypto::StripTrailingZeros(*plain));
  }

  platform::Engine engine;
  platform::HttpClient* http = nullptr;
  HttpStub stub;
  RewardGiftSDK* sdk = nullptr;
};

}  // namespace rcsdktest
