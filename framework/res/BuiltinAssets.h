#pragma once
#include <map>
#include <memory>
#include <string>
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

  // While one is alive on a thread, Load on that thread reads and parses each path once and hands
  // out the same asset again: composing the scene reads some files from several builders and wakes,
  // and the assets folder does not change meanwhile. Only found, valid files are kept; the
  // outermost scope drops them.
  class ReadOnce {
   public:
    ReadOnce();
    ~ReadOnce();
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;

   private:
    std::map<std::string, AssetPtr, std::less<>> assets_;
    ReadOnce* outer_;
    friend class BuiltinAssets;
  };
  // Every file directly in the folder, by name.
  static std::vector<AssetPtr> LoadAll(std::string_view folder);
};

}  // namespace Corlane::Res
