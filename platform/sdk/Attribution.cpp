/*
 * Delivers one install verdict and logs events, two paths that do not depend on each other. Start
 * posts the conversion data or a failure to the listener, while LogEvent appends to the file at
 * once and works without Start. The user id set before an event is the one written with it.
 */
#include "platform/sdk/Attribution.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/resources/JsonRead.h"

namespace platform {

Attribution::Settings Attribution::Settings::FromJson(const nlohmann::json& section) {
  Settings s;
  // A negative delay becomes 0, so -1 reports without waiting; a value of the wrong type keeps the
  // default. Conversion data given below replaces the default object whole and is not merged into
  // it.
  if (const auto* d = JsonRead::Find(section, "conversionDelaySeconds")) {
    if (d->is_string() && d->get<std::string>() == "never")
      s.conversionDelaySeconds.reset();
    else if (d->is_number())
      s.conversionDelaySeconds = std::max(0.0, d->get<double>());
    else
      Log::Warning("attribution: conversionDelaySeconds is neither a number nor \"never\"");
  }
  if (const auto* c = JsonRead::Find(section, "conversionData")) {
    if (c->is_object())
      s.conversionData = *c;
    else
      Log::Warning("attribution: conversionData is not an object");
  }
  return s;
}

Attribution::Attribution(Settings settings, const std::string& dataFolder)
    : settings_(std::move(settings)), file_([&] {
        const std::string& base = dataFolder.empty() ? Application::persistentDataPath() : dataFolder;
        return base.empty() ? std::string() : (std::filesystem::path(base) / "attribution.jsonl").string();
      }()) {}

void Attribution::Start(const std::string& devKey, Listener listener) {
  if (started_) {
    Log::Warning("attribution: already started");
    return;
  }
  // Set before the key is checked, so a Start with an empty key also uses up the single attempt.
  started_ = true;
  if (devKey.empty()) {
    Log::Error("attribution: started without a dev key");
    // The failure is posted too, so the listener is not called from inside Start.
    Post(0, [l = std::move(listener)] {
      if (l.onConversionFailed) l.onConversionFailed("no dev key");
    });
    return;
  }
  if (debug_) Log::Info("attribution: started");
  if (!settings_.conversionDelaySeconds) return;  // the settings withhold the verdict
  Post(*settings_.conversionDelaySeconds, [this, l = std::move(listener)] {
    const std::string text = settings_.conversionData.dump();
    if (debug_) Log::Info("attribution: conversion data " + text);
    if (l.onConversionData) l.onConversionData(text);
  });
}

void Attribution::LogEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  if (name.empty()) {
    Log::Warning("attribution: event without a name ignored");
    return;
  }
  // `values` becomes a nested object whose values are all strings. The user id is added only when
  // one is set.
  nlohmann::json line = {{"event", name}, {"values", values}, {"time", Time::Now()}};
  if (!customerUserId_.empty()) line["customer_user_id"] = customerUserId_;
  if (debug_) Log::Info("attribution: event " + name);
  file_.Append(line);
}

}  // namespace platform
