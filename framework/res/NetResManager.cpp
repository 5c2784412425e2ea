/*
 * Downloads textures and asset packs and keeps copies of them on disk, named by a hash of their
 * URL. A catalogue file lists the names of the saved copies; it is read on the first cache check
 * and then kept in memory. Loads use a copy when it is both listed and present, and otherwise
 * download and, if asked, save the bytes. Textures and packs have separate folders but share the
 * one catalogue. Failures are logged and come back as null.
 */
#include "framework/res/NetResManager.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "framework/res/ResSettings.h"
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/PDebug.h"
#include "framework/utils/SecurityUtils.h"
#include "platform/engine/Context.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/tasks/Tasks.h"

namespace Corlane::Res {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileScheme = "file://";

struct FetchResult {
  bool ok = false;
  std::string error;
  std::string bytes;
};
struct FetchState {
  bool done = false;
  FetchResult result;
};

// One GET through the platform's HTTP client, or a read of a local file for "file://", ending on a
// later frame either way. `onProgress` hears 0 each frame while it runs and 1 once it is done.
platform::Task<FetchResult> Fetch(std::string url, std::function<void(float)> onProgress) {
  // Shared with the HTTP callback, so the callback's target stays valid even if this coroutine
  // ends before it is called.
  auto state = std::make_shared<FetchState>();
  // rfind with position 0 only tests for a match at the start, so this asks whether the URL begins
  // with the scheme.
  if (url.rfind(kFileScheme, 0) == 0) {
    if (onProgress) onProgress(0);
    co_await platform::Tasks::NextFrame();
    const fs::path path(url.substr(std::char_traits<char>::length(kFileScheme)));
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
      if (auto bytes = platform::Files::ReadFile(path)) {
        state->result.ok = true;
        state->result.bytes = std::move(*bytes);
      } else {
        state->result.error = "Cannot read file";
      }
    } else {
      state->result.error = "Cannot connect to destination host";
    }
  } else if (auto* http = platform::Context::Get<platform::HttpClient>()) {
    http->Download(url, [state](const platform::HttpResponse& r) {
      state->done = true;
      if (r.networkError) {
        state->result.error = r.error.empty() ? "network error" : r.error;
      } else if (!r.Ok()) {
        // A reply that arrived with a failing status is reported by its number, such as "HTTP/1.1
        // 404". Its body is not passed on.
        state->result.error = "HTTP/1.1 " + std::to_string(r.status);
      } else {
        state->result.ok = true;
        state->result.bytes = r.body;
      }
    });
    while (!state->done) {
      // A client that went away takes its callbacks with it.
      if (platform::Context::Get<platform::HttpClient>() != http) {
        state->result.error = "the HTTP client went away";
        break;
      }
      if (onProgress) onProgress(0);
      co_await platform::Tasks::NextFrame();
    }
  } else {
    state->result.error = "no HTTP client";
  }
  if (onProgress) onProgress(1);
  co_return std::move(state->result);
}

void LogHttpError(const std::string& error, const std::string& url) {
  PDebug::LogError("Get HttpError {0} url = {1}", error, url);
}

// With an error_code the check does not throw on a file system error; it answers false.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// Judges by the leading bytes and ignores the file name and any declared type. It checks the
// signature only, so a truncated image still passes.
std::optional<NetTexture::Format> NetTexture::Sniff(const std::string& b) {
  auto starts = [&b](std::string_view sig) {
    return b.size() >= sig.size() && b.compare(0, sig.size(), sig) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return Format::Png;
  if (starts("\xff\xd8\xff")) return Format::Jpeg;
  if (starts("GIF87a") || starts("GIF89a")) return Format::Gif;
  if (starts("BM")) return Format::Bmp;
  // The name "WEBP" stands at bytes 8 to 11, after "RIFF" and four other bytes, hence the minimum
  // length of 12.
  if (starts("RIFF") && b.size() >= 12 && b.compare(8, 4, "WEBP") == 0) return Format::Webp;
  return std::nullopt;
}

// An unknown name gives a null JSON value, the same as an entry whose stored value is null.
JsonFields::Json NetAssetPack::Get(const std::string& name) const {
  auto it = entries.find(name);
  return it == entries.end() ? JsonFields::Json() : *it;
}

// Parsing is told not to throw: bad input comes back as a discarded value. Valid JSON that is not
// an object, such as an array, is refused too.
std::shared_ptr<NetAssetPack> NetAssetPack::FromBytes(const std::string& bytes) {
  auto json = JsonFields::Json::parse(bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return nullptr;
  auto pack = std::make_shared<NetAssetPack>();
  pack->entries = std::move(json);
  return pack;
}

NetResManager::NetResManager() = default;

std::string NetResManager::CacheRootPath() const { return ResUtility::GetNetCacheRootPath(); }

// The hash covers the whole URL, so a different query gives a different copy. What follows the
// last dot is kept as an extension, reduced to letters and digits because it may hold characters
// unfit for a file name: "a.png?v=2" ends in ".pngv2".
std::string NetResManager::GetMd5HashFileName(const std::string& url) {
  std::string name = SecurityUtils::GetMd5Hash(url);
  const auto dot = url.rfind('.');
  if (dot == std::string::npos) return name;
  std::string suffix;
  for (char c : url.substr(dot + 1))
    if (std::isalnum(static_cast<unsigned char>(c))) suffix += c;
  if (!suffix.empty()) name += "." + suffix;
  return name;
}

std::string NetResManager::GetCacheTexurePath(const std::string& url) const {
  return CacheTextureDirectoryPath() + "/" + GetMd5HashFileName(url);
}
std::string NetResManager::GetCacheAssetPackPath(const std::string& url) const {
  return CachePackDirectoryPath() + "/" + GetMd5HashFileName(url);
}

// Tells whether the name is in the catalogue, not whether the file exists or which folder it is
// in. Callers therefore also check for the file.
bool NetResManager::CheckHasCache(const std::string& url) {
  // Runs once per manager, on first use. From then on the list in memory is what counts, and later
  // changes to the file on disk are not noticed.
  if (!_cacheFile) {
    _cacheFile = std::make_unique<CacheFile>();
    platform::Files::MakeDirs(CacheRootPath());
    if (FileExists(CatlogPath())) {
      auto text = platform::Files::ReadFile(CatlogPath());
      // Text that could not be read gives a null value, which the object check below reports like
      // any other malformed catalogue.
      auto json = text ? JsonFields::Json::parse(*text, nullptr, false) : JsonFields::Json();
      const std::string error = json.is_discarded() || !json.is_object()
                                    ? "not a JSON object"
                                    : JsonFields::Read(json, *_cacheFile);
      if (!error.empty()) {
        // Copies it listed are downloaded again and listed anew.
        PDebug::LogWarning("NetResManager: the catalogue " + CatlogPath() + " cannot be read (" + error +
                           "); starting with an empty one");
        // Drops whatever the failed read may have filled in, so the manager starts from an empty
        // list.
        _cacheFile->files.clear();
      }
    }
  }
  const std::string name = GetMd5HashFileName(url);
  for (const auto& f : _cacheFile->files)
    if (f == name) return true;
  return false;
}

// Exceptions from either path are turned into a log entry and null, so the awaiting code only has
// to test for null.
platform::Task<NetResManager::TexturePtr> NetResManager::LoadTexture(std::string url, bool cache) {
  TexturePtr texture;
  std::string failure;
  try {
    // A copy that is listed but no longer on disk fails the second check, and the texture is
    // downloaded again.
    if (cache && CheckHasCache(url) && FileExists(GetCacheTexurePath(url))) {
      texture = co_await LoadTextureFromCache(url);
    } else {
      texture = co_await LoadTexutureFromPath(url);
      // The manager may have gone during the download.
      if (cache && texture && Instance() == this) SaveTextureToCache(url, *texture);
    }
  } catch (...) {
    failure = CollectionExtensions::ExceptionText(std::current_exception());
  }
  if (!failure.empty()) {
    PDebug::LogError("NetResManager.LoadTexture " + url + ": " + failure);
    co_return nullptr;
  }
  co_return texture;
}

// Hands on the task of the general loader, so a cached copy goes through the same read and format
// check as a download.
platform::Task<NetResManager::TexturePtr> NetResManager::LoadTextureFromCache(std::string url) {
  return LoadTexutureFromPath(kFileScheme + GetCacheTexurePath(url));
}

platform::Task<NetResManager::TexturePtr> NetResManager::LoadTexutureFromPath(std::string path) {
  FetchResult got = co_await Fetch(path, nullptr);
  if (!got.ok) {
    LogHttpError(got.error, path);
    co_return nullptr;
  }
  auto format = NetTexture::Sniff(got.bytes);
  if (!format) {
    LogHttpError("Data is not an image", path);
    co_return nullptr;
  }
  auto texture = std::make_shared<NetTexture>();
  texture->url = path;
  texture->bytes = std::move(got.bytes);
  texture->format = *format;
  co_return texture;
}

// The copy is written before its name is listed, so a failed write never adds an entry. Saving the
// same URL again overwrites the copy and leaves the list as it is.
void NetResManager::SaveToCache(const std::string& folder, const std::string& url, const std::string& bytes) {
  // The answer is not needed; the call makes sure _cacheFile is set before it is dereferenced
  // below.
  CheckHasCache(url);  // the catalogue is in memory from here on
  if (!platform::Files::MakeDirs(folder) ||
      !platform::Files::AtomicWrite(folder + "/" + GetMd5HashFileName(url), bytes)) {
    PDebug::LogError("NetResManager: the copy of " + url + " could not be written; it is not listed");
    return;
  }
  const std::string name = GetMd5HashFileName(url);
  bool listed = false;
  for (const auto& f : _cacheFile->files) listed = listed || f == name;
  if (!listed) _cacheFile->files.push_back(name);
  // The whole catalogue is rewritten on each save. If that fails, the name stays in memory and the
  // copy remains usable for as long as this manager lives.
  if (!platform::Files::AtomicWrite(CatlogPath(), JsonFields::Write(*_cacheFile).dump()))
    PDebug::LogError("NetResManager: the catalogue " + CatlogPath() + " could not be written");
}

void NetResManager::SaveTextureToCache(const std::string& url, const NetTexture& texture) {
  SaveToCache(CacheTextureDirectoryPath(), url, texture.bytes);
}

void NetResManager::SaveAssetPackToCache(const std::string& url, const std::string& bytes) {
  SaveToCache(CachePackDirectoryPath(), url, bytes);
}

// Reads from the cache only and never downloads. An unlisted URL gives null without a log, while a
// listed copy that is missing, unreadable or malformed is logged.
NetResManager::PackPtr NetResManager::LoadAssetPack(const std::string& url) {
  if (!CheckHasCache(url)) return nullptr;
  const std::string path = GetCacheAssetPackPath(url);
  auto bytes = FileExists(path) ? platform::Files::ReadFile(path) : std::nullopt;
  if (!bytes) {
    PDebug::LogError("NetResManager.LoadAssetPack: no copy of " + url + " at " + path);
    return nullptr;
  }
  auto pack = NetAssetPack::FromBytes(*bytes);
  if (!pack) PDebug::LogError("NetResManager.LoadAssetPack: the copy of " + url + " is not an asset pack");
  return pack;
}

// Prefers the saved copy and downloads with caching on when there is none. A copy that exists but
// does not parse gives null and a log entry; it does not lead to a download.
platform::Task<NetResManager::PackPtr> NetResManager::LoadAssetPackAsync(std::string url) {
  PackPtr pack;
  std::string failure;
  try {
    if (CheckHasCache(url) && FileExists(GetCacheAssetPackPath(url))) {
      FetchResult got = co_await Fetch(kFileScheme + GetCacheAssetPackPath(url), nullptr);
      if (got.ok) pack = NetAssetPack::FromBytes(got.bytes);
      if (!pack)
        PDebug::LogError("NetResManager.LoadAssetPackAsync: the copy of " + url + " is not an asset pack");
    } else {
      pack = co_await DownloadAssetPack(url, nullptr, true);
    }
  } catch (...) {
    failure = CollectionExtensions::ExceptionText(std::current_exception());
  }
  if (!failure.empty()) {
    PDebug::LogError("NetResManager.LoadAssetPackAsync " + url + ": " + failure);
    co_return nullptr;
  }
  co_return pack;
}

// Does not catch exceptions itself; LoadAssetPackAsync does so for its own calls, and direct
// callers have to expect them.
platform::Task<NetResManager::PackPtr> NetResManager::DownloadAssetPack(std::string url,
                                                                        std::function<void(float)> onProgress,
                                                                        bool cache) {
  FetchResult got = co_await Fetch(url, onProgress);
  if (!got.ok) {
    LogHttpError(got.error, url);
    co_return nullptr;
  }
  PackPtr pack = NetAssetPack::FromBytes(got.bytes);
  if (!pack) {
    PDebug::LogError("NetResManager.DownloadAssetPack: " + url + " is not an asset pack");
    co_return nullptr;
  }
  // Only bytes that parsed as a pack are saved, in the form they arrived. The instance check comes
  // first because the manager may have gone during the download, and saving uses its members.
  if (cache && Instance() == this) SaveAssetPackToCache(url, got.bytes);
  co_return pack;
}

}  // namespace Corlane::Res
