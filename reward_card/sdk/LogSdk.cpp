/*
 * Passes SDK messages to the engine's log while `showLog` is on; LogError without a context also
 * appends them to an on-screen text field if one is set.
 */
#include "reward_card/sdk/LogSdk.h"

#include "platform/engine/Log.h"

namespace Quenbrook::Sdk::Base {

void LogSdk::Log(std::string_view msg) {
  if (showLog) platform::Log::Info(msg);
}

void LogSdk::Log(std::string_view msg, const void* /*context*/) { Log(msg); }

void LogSdk::LogWarning(std::string_view msg) {
  if (showLog) platform::Log::Warning(msg);
}

void LogSdk::LogException(std::string_view msg) {
  if (showLog) platform::Log::Error(msg);
}

void LogSdk::LogError(std::string_view msg) {
  if (!showLog) return;
  platform::Log::Error(msg);
  platform::InputField* field = logIf.get();
  if (!field) return;
  // Only the field's copy is shortened, to the first kFieldCut characters plus dots; the engine
  // log has already received the full message.
  std::string line =
      msg.size() > kFieldLimit ? std::string(msg.substr(0, kFieldCut)) + "......" : std::string(msg);
  field->setText(field->text() + line + "\r\n");
}

void LogSdk::LogError(std::string_view msg, const void* /*context*/) {
  if (showLog) platform::Log::Error(msg);
}

}  // namespace Quenbrook::Sdk::Base
