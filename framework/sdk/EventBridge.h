#pragma once
#include <optional>
#include <string>

#include "framework/utils/JsonFields.h"

namespace Corlane::SdkBridge {

enum class EventPlatform : int32_t { All = 0, Attribution = 1, Analytics = 2, Social = 3, Statistics = 4 };
using EventParams = std::optional<JsonFields::Json>;

class IEventBridge {
 public:
  virtual ~IEventBridge() = default;
  virtual bool IsInitialized() const = 0;
  virtual void LogEvent(const std::string& key, const EventParams& obj,
                        EventPlatform eventPlatform = EventPlatform::All) = 0;
};

// Sends an event to the platform asked for; a concrete bridge supplies the five senders.
class EventBaseBridge : public IEventBridge {
 public:
  void LogEvent(const std::string& key, const EventParams& obj,
                EventPlatform eventPlatform = EventPlatform::All) override;

 protected:
  virtual void LogAllPlatformEvent(const std::string& key, const EventParams& obj) = 0;
  virtual void LogAttributionEvent(const std::string& key, const EventParams& obj) = 0;
  virtual void LogAnalyticsEvent(const std::string& key, const EventParams& obj) = 0;
  virtual void LogSocialEvent(const std::string& key, const EventParams& obj) = 0;
  virtual void LogStatisticsEvent(const std::string& key, const EventParams& obj) = 0;
};

// Without an analytics SDK events only go to the log, by name: their parameters may carry player
// data, so they are not written out.
class DefaultEventBridge : public IEventBridge {
 public:
  bool IsInitialized() const override { return true; }
  void LogEvent(const std::string& key, const EventParams& obj,
                EventPlatform eventPlatform = EventPlatform::All) override;
};

}  // namespace Corlane::SdkBridge
