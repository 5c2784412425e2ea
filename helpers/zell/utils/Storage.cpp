/*
 * Keeps typed values in the platform's preference store, which is looked up again on each call.
 * Booleans are stored as the integers 1 and 0, and increase and decrease read, add and write back
 * through the integer accessors. Writes go to the store at once, and Save is a separate call that
 * no setter makes.
 */
#include "helpers/zell/utils/Storage.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Context.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Zell {

namespace {
platform::PrefsStore* Store() {
  auto* s = platform::Context::Get<platform::PrefsStore>();
  static bool told = false;
  if (!s && !told) {
    told = true;
    platform::Log::Warning("Zell.Storage: no preference store; values are not kept");
  }
  return s;
}

// Adds in 64 bits, then limits the result, so 2147483647 + 1 stays 2147483647 instead of wrapping
// negative.
int32_t ClampedSum(int64_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

int32_t Storage::GetInt(std::string_view key, int32_t value) {
  auto* s = Store();
  return s && s->HasKey(key) ? s->GetInt(key, value) : value;
}

std::string Storage::GetString(std::string_view key, std::string_view value) {
  auto* s = Store();
  return s && s->HasKey(key) ? s->GetString(key, value) : std::string(value);
}

// An integer other than 1 reads as false, 2 included.
bool Storage::GetBool(std::string_view key) { return GetInt(key, 0) == 1; }

void Storage::SetInt(std::string_view key, int32_t value) {
  if (auto* s = Store()) s->SetInt(key, value);
}

void Storage::SetString(std::string_view key, std::string_view value) {
  if (auto* s = Store()) s->SetString(key, value);
}

void Storage::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

void Storage::IncreaseInt(std::string_view key, int32_t value) {
  SetInt(key, ClampedSum(GetInt(key), value));
}

void Storage::DecreaseInt(std::string_view key, int32_t value) {
  // Widened before the minus sign, because the lowest int32_t has no positive counterpart in 32
  // bits.
  SetInt(key, ClampedSum(GetInt(key), -static_cast<int64_t>(value)));
}

void Storage::Save() {
  if (auto* s = Store()) s->Save();
}

void Storage::Clear() {
  if (auto* s = Store()) s->DeleteAll();
}

}  // namespace Zell
