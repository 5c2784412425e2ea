#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/net/HttpClient.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "reward_card/sdk/RewardSdkSettings.h"
#include "tests/reward_card/sdk/SdkTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/reward_server/RewardServer.h"

namespace plonq::reward_server::test {

constexpr const char* kAppId = "com.example.rewardtest";
constexpr const char* kReleaseKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
// The clients' fixed vector in these tests.
inline const platform::Crypto::Bytes kClientIv = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                                  0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f};

// A self-signed certificate for 127.0.0.1 (subjectAltName IP:127.0.0.1) made with the openssl
// command, which is also its own CA file.
class SelfSignedCertificate {
 public:
  SelfSignedCertificate() {
    if (!dir_.ok()) return;
    cert_ = dir_.File("cert.pem");
    key_ = dir_.File("key.pem");
    const std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key_ + "' -out '" + cert_ + "' >/dev/null 2>&1";
    ok_ = std::system(cmd.c_str()) == 0;
  }
  bool ok() const { return ok_; }
  const std::string& cert() const { return cert_; }
  const std::string& key() const { return key_; }

 private:
  plonq::test::TempDir dir_{"reward-cert"};
  std::string cert_, key_;
  bool ok_ = false;
};

// A fault with some fields set (designated initializers would trip -Wmissing-field-initializers).
inline Fault MakeFault(const std::function<void(Fault&)>& set) {
  Fault f;
  set(f);
  return f;
}

inline ServerOptions TestOptions(const SelfSignedCertificate* cert) {
  ServerOptions o;
  o.plain = cert == nullptr;
  if (cert) {
    o.certFile = cert->cert();
    o.keyFile = cert->key();
  }
  o.appId = kAppId;
  o.releaseKey = kReleaseKey;
  o.clientIv = kClientIv;
  return o;
}

// Runs the client's loop until a reply arrives (or the limit passes, which reads as a network error).
inline platform::HttpResponse Fetch(platform::HttpClient& client, platform::HttpRequest request,
                                    std::chrono::milliseconds limit = std::chrono::seconds(8)) {
  platform::HttpResponse result;
  bool done = false;
  client.Send(std::move(request), [&](const platform::HttpResponse& r) {
    result = r;
    done = true;
  });
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!done) {
    result.networkError = true;
    result.error = "test: no reply in time";
  }
  return result;
}

inline platform::HttpRequest Request(platform::HttpMethod method, std::string url,
                                     platform::HttpHeaders headers = {}, std::string body = {}) {
  platform::HttpRequest r;
  r.method = method;
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

// The reward SDK keeps its state in statics: a test that runs the whole game against the server puts
// them back before and after, so the next test starts from a fresh install.
inline void ResetRewardSdk() {
  rcsdktest::ResetSdkStatics();
  Quenbrook::Common::CommonUtil::SetIV({});
  Quenbrook::Sdk::Gift::RewardSdkSettings::Reset();
  platform::Application::setInternetReachable(true);
}

}  // namespace plonq::reward_server::test
