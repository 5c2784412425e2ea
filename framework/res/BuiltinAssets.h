#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/resources/Asset.h"

namespace Corlane::Res {

// The game's built-in resources by path inside the assets folder, read at once. A path names a file
// with or without its ".json" or ".txt" extension; ".json" files come parsed. A missing resource is
// an ordinary answer (null, or an empty list) and is not logged: callers decide whether it matters.
class BuiltinAssets {
 public:
  using AssetPtr = std::shared_ptr<const platform::Asset>;

  static AssetPtr Load(std::string_view path);
  // Every file directly in the folder, by name.
  static std::vector<AssetPtr> LoadAll(std::string_view folder);
};

}  // namespace Corlane::Res
