/*
 * Reads text and JSON from under the assets folder. Resolve checks a relative path and joins it to
 * the root; LoadText adds the extension search, LoadJson parses its result, and LoadAll reads one
 * folder without descending. Failures are logged and come back as nullopt or an empty list, with
 * file-system calls using error codes.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace platform {
namespace fs = std::filesystem;

std::optional<fs::path> Resources::Resolve(std::string_view path) {
  const std::string p(path);
  // A backslash separates folders on Windows but is an ordinary character elsewhere, so it is
  // refused on all platforms.
  if (p.find('\0') != std::string::npos || p.find('\\') != std::string::npos) {
    Log::Error("resources: refused path with a backslash or NUL: " + p);
    return std::nullopt;
  }
  fs::path rel(p);
  // On Windows "C:file" and "/file" are not absolute, yet joining either would discard part or all
  // of the root.
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    Log::Error("resources: refused absolute path " + p);
    return std::nullopt;
  }
  for (const auto& part : rel)
    if (part == "..") {
      Log::Error("resources: refused path leaving the assets folder: " + p);
      return std::nullopt;
    }
  const std::string& root = Application::assetsPath();
  if (root.empty()) {
    Log::Error("resources: no assets folder configured");
    return std::nullopt;
  }
  return (fs::path(root) / rel).lexically_normal();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (path.empty()) {
    Log::Error("resources: empty path");
    return std::nullopt;
  }
  auto full = Resolve(path);
  if (!full) return std::nullopt;
  for (const char* ext : {"", ".json", ".txt"}) {
    fs::path candidate = *full;
    // Appends rather than replaces: "levels/one" tries "levels/one", "levels/one.json", then
    // "levels/one.txt".
    candidate += ext;
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    if (auto text = Files::ReadFile(candidate)) return text;
    return std::nullopt;  // ReadFile logged why
  }
  Log::Error("resources: not found: " + std::string(path));
  return std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  auto j = JsonText::Parse(*text, path);
  if (j.is_discarded()) {
    Log::Error("resources: not valid JSON: " + std::string(path));
    return std::nullopt;
  }
  return j;
}

std::vector<Resources::TextAsset> Resources::LoadAll(std::string_view folder) {
  std::vector<TextAsset> out;
  // The empty folder name skips Resolve, so the root itself may be empty here. Only that case is
  // logged below, as Resolve reports its own refusals.
  auto full = folder.empty() ? std::optional<fs::path>(Application::assetsPath()) : Resolve(folder);
  if (!full || full->empty()) {
    if (full) Log::Error("resources: no assets folder configured");
    return out;
  }
  std::error_code ec;
  if (!fs::is_directory(*full, ec)) {
    Log::Error("resources: not a folder: " + std::string(folder));
    return out;
  }
  fs::directory_iterator it(*full, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // Has its own error code, so one entry that cannot be examined does not end the listing.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    if (auto text = Files::ReadFile(it->path()))
      out.push_back({it->path().stem().string(), std::move(*text)});
  }
  // Files read before a listing error are still returned.
  if (ec) Log::Error("resources: cannot list " + std::string(folder) + ": " + ec.message());
  // Directory order is unspecified. "a.json" and "a.txt" share the name "a" and both stay.
  std::sort(out.begin(), out.end(), [](const TextAsset& a, const TextAsset& b) { return a.name < b.name; });
  return out;
}

}  // namespace platform
