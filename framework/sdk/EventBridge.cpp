/*
 * Routes each event by platform value to one of five senders that a concrete bridge supplies,
 * while the default bridge ignores the platform and writes the event name to the log.
 */
#include "framework/sdk/EventBridge.h"

#include "platform/engine/Log.h"

namespace Corlane::SdkBridge {

void EventBaseBridge::LogEvent(const std::string& key, const EventParams& obj, EventPlatform eventPlatform) {
  switch (eventPlatform) {
    case EventPlatform::All:
      LogAllPlatformEvent(key, obj);
      break;
    case EventPlatform::Attribution:
      LogAttributionEvent(key, obj);
      break;
    case EventPlatform::Analytics:
      LogAnalyticsEvent(key, obj);
      break;
    case EventPlatform::Social:
      LogSocialEvent(key, obj);
      break;
    case EventPlatform::Statistics:
      LogStatisticsEvent(key, obj);
      break;
    // A number cast to the enum that matches no case sends nothing and leaves no trace.
    default:
      break;
  }
}

void DefaultEventBridge::LogEvent(const std::string& key, const EventParams& obj, EventPlatform) {
  platform::Log::Info("log event: " + key + " param: " + (obj ? "(not logged)" : ""));
}

}  // namespace Corlane::SdkBridge
