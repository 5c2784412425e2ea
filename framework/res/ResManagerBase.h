#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"
#include "framework/res/AsyncResult.h"
#include "platform/resources/Asset.h"

namespace Corlane {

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

 protected:
  ResManagerBase() = default;
};

}  // namespace Corlane
