#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"
#include "framework/res/AsyncResult.h"
#include "framework/res/SceneInstance.h"
#include "platform/resources/Asset.h"

namespace Corlane {

namespace Res {
// Asset kinds for the typed loads. Every built-in file is text; JSON files are also JSON assets.
struct TextAsset {
  static bool Is(const platform::Asset& a) {
    return a.type == platform::Asset::Type::Text || a.type == platform::Asset::Type::Json;
  }
};
struct JsonAsset {
  static bool Is(const platform::Asset& a) { return a.type == platform::Asset::Type::Json; }
};
struct TemplateAsset {
  static bool Is(const platform::Asset& a) { return a.type == platform::Asset::Type::Template; }
};
struct AtlasAsset {
  static bool Is(const platform::Asset& a) { return a.type == platform::Asset::Type::Atlas; }
};
}  // namespace Res

// The resource manager contract: built-in resources by path, read at once, and assets by address,
// loaded asynchronously and given back with Release. Whichever subclass start-up creates is the
// facade's Vanta::ResMgr().
class ResManagerBase : public ManagerBase<ResManagerBase> {
 public:
  using AssetPtr = std::shared_ptr<const platform::Asset>;
  using AssetList = std::vector<AssetPtr>;
  using LoadResult = std::shared_ptr<Res::AsyncResult<AssetPtr>>;
  using LoadAllResult = std::shared_ptr<Res::AsyncResult<AssetList>>;

  // The built-in resource at `path`; null when there is none.
  virtual AssetPtr LoadSync(const std::string& path) = 0;
  // Every built-in resource in the folder; empty when there is none.
  virtual AssetList LoadAllSync(const std::string& paths) = 0;
  // The asset at each address, in order (null where a load failed); `callback` gets the whole list once.
  virtual LoadAllResult LoadAllAsync(const std::vector<std::string>& paths,
                                     std::function<void(const AssetList&)> callback) = 0;
  // The asset at the address, or null when the load failed or was released first. The result completes
  // before `callback` runs.
  virtual LoadResult LoadAsync(const std::string& path, std::function<void(AssetPtr)> callback) = 0;
  // Frees what was loaded at an address (a text); anything else is refused with a log.
  virtual void Release(const std::any& obj) = 0;
  using SceneResult = std::shared_ptr<Res::AsyncResult<Res::ScenePtr>>;
  // The scene template at the address, built once loaded; recorded under the address like an asset.
  virtual SceneResult LoadSceneAsync(const std::string& path, Res::LoadSceneMode loadSceneMode,
                                     bool activateOnLoad, int priority) = 0;

  // The typed forms: null (or left out of the list) when the resource is of another kind.
  template <class T>
  AssetPtr LoadSync(const std::string& path) {
    auto asset = LoadSync(path);
    return asset && T::Is(*asset) ? asset : nullptr;
  }
  template <class T>
  AssetList LoadAllSync(const std::string& path) {
    AssetList out;
    for (auto& a : LoadAllSync(path))
      if (a && T::Is(*a)) out.push_back(std::move(a));
    return out;
  }

 protected:
  ResManagerBase() = default;
};

}  // namespace Corlane
