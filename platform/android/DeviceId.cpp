/*
 * Hands out the install's id, looking first in a cache kept per data folder, then in the stored
 * file, and last making a new one from random bytes. Whatever Get settles on goes into the cache,
 * so later calls for that folder skip the file until ClearCache.
 */
#include "platform/android/DeviceId.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace platform {
namespace {
std::map<std::string, std::string>& Cache() {
  static std::map<std::string, std::string> ids;  // data folder -> id
  return ids;
}

std::string NewId() {
  unsigned char bytes[16] = {};
  bool ok = false;
  if (FILE* f = std::fopen("/dev/urandom", "rb")) {
    ok = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
    std::fclose(f);
  }
  // A short read counts as a failure too; random_device then refills all 16 bytes, so no zero
  // bytes are left over from it.
  if (!ok) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: byte 0x3f becomes "3f", and 16 bytes become the 32 characters IsValid asks
    // for.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}
}  // namespace

bool DeviceId::IsValid(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void DeviceId::ClearCache() { Cache().clear(); }

std::string DeviceId::Get() {
  const std::string& folder = Application::persistentDataPath();
  auto& cache = Cache();
  if (auto it = cache.find(folder); it != cache.end()) return it->second;

  std::string id;
  if (folder.empty()) {
    Log::Warning("device id: no data folder; using an id for this run only");
    id = NewId();
  } else {
    const std::filesystem::path file = std::filesystem::path(folder) / "device_id";
    if (auto text = Files::ReadFile(file)) {
      std::string stored = Trim(*text);
      // IsValid rejects uppercase, so lowering the text first keeps an id stored in capitals or
      // with a trailing newline instead of replacing it.
      for (auto& c : stored) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (IsValid(stored))
        id = stored;
      else
        Log::Warning("device id: the stored id is malformed; making a new one");
    }
    // Still empty when the file could not be read or its text was malformed; both cases end in a
    // new id.
    if (id.empty()) {
      id = NewId();
      if (!Files::MakeDirs(folder) || !Files::AtomicWrite(file, id))
        Log::Warning("device id: cannot keep the id; it lasts for this run only");
    }
  }
  // Cached even when there is no folder or the write failed; otherwise each call could return a
  // different id within one run.
  cache[folder] = id;
  return id;
}

}  // namespace platform
