/*
 * Reads files of the assets folder at once and wraps them as assets, parsing those that end in
 * ".json". Load finds one file by path and LoadAll takes the files of one folder; both build the
 * asset through the same helper. A ReadOnce scope makes Load share its assets through a pointer
 * kept per thread, while LoadAll reads afresh.
 */
#include "framework/res/BuiltinAssets.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"

namespace Corlane::Res {
namespace fs = std::filesystem;
namespace {

BuiltinAssets::AssetPtr Build(const fs::path& file, std::string address) {
  auto text = platform::Files::ReadFile(file);
  if (!text) return nullptr;  // ReadFile logged why
  auto asset = std::make_shared<platform::Asset>();
  asset->address = std::move(address);
  asset->path = file.string();
  asset->text = std::move(*text);
  if (file.extension() == ".json") {
    asset->type = platform::Asset::Type::Json;
    asset->json = platform::JsonText::Parse(asset->text, file.string());
    if (asset->json.is_discarded()) {
      platform::Log::Error("resources: not valid JSON: " + file.string());
      return nullptr;
    }
  } else {
    asset->type = platform::Asset::Type::Text;
  }
  return asset;
}

thread_local BuiltinAssets::ReadOnce* readOnce = nullptr;

}  // namespace

// Only the outermost scope registers itself. A nested one leaves the pointer alone, keeps no
// assets, and its destructor changes nothing.
BuiltinAssets::ReadOnce::ReadOnce() : outer_(readOnce) {
  if (!outer_) readOnce = this;
}

BuiltinAssets::ReadOnce::~ReadOnce() {
  if (readOnce == this) readOnce = outer_;
}

BuiltinAssets::AssetPtr BuiltinAssets::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  if (ReadOnce* once = readOnce) {
    if (auto it = once->assets_.find(path); it != once->assets_.end()) return it->second;
    // Clearing the pointer makes the nested call take the plain path instead of coming back here.
    // The cache key is the path as asked for, so "a" and "a.json" are held as two entries.
    readOnce = nullptr;  // the uncached read below
    AssetPtr asset = Load(path);
    readOnce = once;
    if (asset) once->assets_.emplace(std::string(path), asset);
    return asset;
  }
  auto full = platform::Resources::Resolve(path);
  if (!full) return nullptr;
  // The exact name wins, then ".json", then ".txt": for "page", a file "page.json" hides
  // "page.txt".
  for (const char* ext : {"", ".json", ".txt"}) {
    fs::path candidate = *full;
    candidate += ext;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return Build(candidate, std::string(path));
  }
  return nullptr;
}

std::vector<BuiltinAssets::AssetPtr> BuiltinAssets::LoadAll(std::string_view folder) {
  std::vector<AssetPtr> out;
  auto full = platform::Resources::Resolve(folder.empty() ? std::string_view(".") : folder);
  std::error_code ec;
  if (!full || !fs::is_directory(*full, ec)) return out;
  auto names = platform::Files::ListDir(*full);
  if (!names) return out;
  for (const auto& name : *names) {
    const fs::path file = *full / name;
    if (!fs::is_regular_file(file, ec)) continue;
    std::string address(folder);
    if (!address.empty()) address += '/';
    // The address drops the last extension, so "menu.json" in "ui" becomes "ui/menu". Files that
    // cannot be read or parsed are left out of the list.
    address += fs::path(name).stem().string();
    if (auto asset = Build(file, std::move(address))) out.push_back(std::move(asset));
  }
  return out;
}

}  // namespace Corlane::Res
