/*
 * Links the analytics identity with install attribution and passes the outcome on to the
 * reward-card SDK and the event log. Start takes the distinct id from analytics first, because the
 * attribution SDK and the registration event both use it. The conversion callbacks arrive through
 * the listener and save whether the install was organic. Each return of focus after Start repeats
 * the day-1 check, whose state lives in the saved preferences. The distinct, unique and device ids
 * are static, so all instances share them.
 */
#include "shell/AttributionStarter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "reward_card/sdk/DataManager.h"
#include "shell/EVENTLOG.h"
#include "shell/M_SDK.h"

namespace Plonq {
namespace {

using platform::Log;

platform::PrefsStore* Prefs() { return platform::Context::Get<platform::PrefsStore>(); }

std::string Lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for the negative values
  // that bytes above 127 become where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

DateTime AttributionStarter::UtcNow() {
  const auto seconds = static_cast<std::time_t>(std::floor(platform::Time::Now()));
  std::tm utc{};
  if (!gmtime_r(&seconds, &utc)) return DateTime();
  // The tm struct counts years from 1900 and months from 0, so 124 and 0 become year 2024, month
  // 1; parts that FromParts refuses give a default DateTime.
  return DateTime::FromParts(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                             utc.tm_sec)
      .value_or(DateTime());
}

void AttributionStarter::Start() {
  auto* analytics = platform::Context::Get<platform::Analytics>();
  if (analytics) {
    distinct_id = analytics->distinctId();
    analytics->Identify(distinct_id);
    Log::Info("AttributionStarter: analytics user identified");
    // The analytics stand-in records no automatic events, so there is nothing to switch on.
    analytics->Track(startEvent);
    Log::Info("AttributionStarter: start event sent");
    deviceId = analytics->deviceId();
    analytics->UserSet({{"deviceId", deviceId}});
    Log::Info("AttributionStarter: device id set");
  } else {
    Log::Warning("AttributionStarter: no analytics service");
  }

  if (auto* attribution = platform::Context::Get<platform::Attribution>()) {
    attribution->SetDebug(isDebug);
    attribution->SetCustomerUserId(distinct_id);
    platform::Attribution::Listener listener;
    if (getConversionData) {
      // The callbacks hold a Ref and test it before use, so a reply that finds the component gone
      // does nothing.
      platform::Ref<AttributionStarter> self(this);
      listener.onConversionData = [self](const std::string& json) {
        if (auto* s = self.get()) s->onConversionDataSuccess(json);
      };
      listener.onConversionFailed = [self](const std::string& error) {
        if (auto* s = self.get()) s->onConversionDataFail(error);
      };
    }
    attribution->Start(devKey, std::move(listener));
    Log::Info("AttributionStarter: attribution started");
  } else {
    Log::Warning("AttributionStarter: no attribution service");
  }

  M_SDK::EventLog("ta_registration", "ta_distinct_id", distinct_id);
  Log::Info("AttributionStarter: registration event sent");
  attributionStarted = true;

  if (auto* prefs = Prefs(); prefs && !prefs->HasKey(kFirstOpenKey)) {
    // Written only while the key is absent, so later starts keep the first day. It must be stored
    // before the D1RREvent call below, which reads it back.
    prefs->SetString(kFirstOpenKey, UtcNow().DayText());
    Log::Info("AttributionStarter: first-open day recorded");
  }
  D1RREvent();
}

void AttributionStarter::OnApplicationFocus(bool focused) {
  if (focused && attributionStarted) D1RREvent();
}

void AttributionStarter::D1RREvent() {
  auto* prefs = Prefs();
  // The key is set just before the event is sent, so finding it here means the event must not go
  // out again.
  if (!prefs || prefs->HasKey(kD1rrKey)) return;
  const std::string firstText = prefs->GetString(kFirstOpenKey);
  const auto first = DateTime::Parse(firstText);
  if (!first) {
    Log::Warning("AttributionStarter: first-open day '" + firstText + "' does not parse; no D1RR check");
    return;
  }
  // With a first open on the 5th, the 6th at 23:59:59 is 172799 seconds after the 5th's midnight
  // and 172799 / 86400 = 1, so the event is sent. The 5th itself gives 0 and the 7th at 00:00
  // gives 2, so neither sends it.
  const DateTime now = UtcNow();
  if (now <= first->Date()) return;
  // Whole days, cut toward zero: only the day right after the first-open day counts.
  if (now.SecondsSince(first->Date()) / 86400 != 1) return;
  prefs->SetInt(kD1rrKey, 1);
  M_SDK::EventLog("D1RR", "d1rr", "user");
}

bool AttributionStarter::IsOrganic(const std::string& conversionJson) {
  const auto data = platform::JsonText::Parse(conversionJson, "AttributionStarter: conversion data");
  if (!data.is_object()) return false;
  auto it = data.find("af_status");
  if (it == data.end()) return false;
  // A value that is not a string is compared as its JSON text, since get<std::string> would throw
  // on it. "Organic" gives true; "Non-organic" and null give false.
  const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
  return Lower(text) == "organic";
}

void AttributionStarter::onConversionDataSuccess(const std::string& conversionJson) {
  Log::Info("AttributionStarter: conversion data " + conversionJson);
  // Data that does not parse, or has no status, also counts as not organic and is reported as "2".
  const bool organic = IsOrganic(conversionJson);
  Quenbrook::Sdk::Gift::DataManager::Natural(organic);
  M_SDK::TaSetUserProperties({{ToString(EVENTLOG::UserNatural), organic ? "1" : "2"}});
}

void AttributionStarter::onConversionDataFail(const std::string& error) {
  Log::Info("AttributionStarter: conversion data failed: " + error);
}

void AttributionStarter::onAppOpenAttribution(const std::string& attributionJson) {
  Log::Info("AttributionStarter: app-open attribution " + attributionJson);
}

void AttributionStarter::onAppOpenAttributionFailure(const std::string& error) {
  Log::Info("AttributionStarter: app-open attribution failed: " + error);
}

// --- identity service ---
void AttributionStarter::GetUniqueId() {
  const nlohmann::json body = {{"identifier", platform::Application::identifier()},
                               {"version", platform::Application::version()},
                               {"distinct_id", distinct_id}};
  PostUrl(getUniqueIdUrl, body.dump(), true);
}

void AttributionStarter::GetJundgeRes() {
  platform::Ref<AttributionStarter> self(this);
  // The lambda captures nothing and takes its owner as a parameter, because parameters are copied
  // into the coroutine's frame, while captures would die with this local lambda when the method
  // returns.
  auto wait = [](platform::Ref<AttributionStarter> owner) -> platform::Routine {
    std::function<bool()> ready = [] { return !uniqueId.empty(); };
    // The wait ends once a GetUniqueId reply has filled uniqueId, so the body is built after it
    // and not before.
    co_await platform::WaitUntil{ready};
    if (auto* s = owner.get()) {
      const nlohmann::json body = {{"customer_user_id", uniqueId}, {"metadata_id", s->metadata_id}};
      s->PostUrl(s->getJundgeUrl, body.dump(), false);
    }
  };
  StartRoutine(wait(self));
}

void AttributionStarter::PostUrl(const std::string& url, const std::string& postData, bool isGetID) {
  auto* http = platform::Context::Get<platform::HttpClient>();
  if (!http || url.empty()) {
    Log::Warning("AttributionStarter: identity request not sent (no client or no address)");
    return;
  }
  platform::HttpRequest req;
  req.method = platform::HttpMethod::Post;
  req.url = url;
  req.headers = {{"Content-Type", "application/json"}};
  req.body = postData;
  platform::Ref<AttributionStarter> self(this);
  http->Send(std::move(req), [self, isGetID](const platform::HttpResponse& r) {
    AttributionStarter* s = self.get();
    if (!s) return;
    if (r.networkError) {
      Log::Error("AttributionStarter: identity request failed: " + r.error);
      return;
    }
    if (isGetID) {
      const auto reply = platform::JsonText::Parse(r.body, "AttributionStarter: identity reply");
      // The order of these tests matters: reading a missing key from a const JSON object is
      // undefined, so contains comes before each lookup.
      const bool usable = reply.is_object() && reply.contains("customer_user_id") &&
                          reply["customer_user_id"].is_string() && reply.contains("metadata_id") &&
                          reply["metadata_id"].is_string();
      if (!usable) {
        Log::Error("AttributionStarter: identity reply is not the expected string map");
        return;
      }
      uniqueId = reply["customer_user_id"].get<std::string>();
      if (auto* analytics = platform::Context::Get<platform::Analytics>()) analytics->Login(uniqueId);
      s->metadata_id = reply["metadata_id"].get<std::string>();
      return;
    }
    // The whole body must match after lowercasing: "True" is accepted as true, while "1" or an
    // empty body is refused and leaves isRegistrationSent as it was.
    const std::string text = Lower(r.body);
    if (text != "true" && text != "false") {
      Log::Error("AttributionStarter: registration reply is not a boolean text");
      return;
    }
    s->isRegistrationSent = text == "true";
    // A "false" reply makes the client send the registration event itself, now with the account
    // and metadata ids.
    if (!s->isRegistrationSent)
      M_SDK::EventLog(
          "ta_registration",
          {{"ta_account_id", uniqueId}, {"ta_distinct_id", distinct_id}, {"metadata_id", s->metadata_id}});
  });
}

}  // namespace Plonq
