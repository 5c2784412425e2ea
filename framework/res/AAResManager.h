#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/res/ResManagerBase.h"
#include "platform/resources/AssetStore.h"

namespace Corlane::Res {

// The resource manager over the platform's address store. Every asynchronous load leaves its handle in
// a tree of address segments ("Support/SettingsUI" under the root "Support", child "SettingsUI"), so a
// release of that address frees its oldest handle, and a release of a folder address that holds no
// handle of its own frees everything below it. Releasing a load that has not finished cancels it: its
// callback gets null and the asset is never handed out.
class AAResManager : public ResManagerBase {
 public:
  // One load as the tree holds it.
  struct LoadHandle {
    uint64_t serial = 0;  // load order, from 1
    std::string address;
    platform::AssetStore::LoadId loadId = platform::AssetStore::kNoLoad;
    bool done = false;
    bool released = false;
    AssetPtr asset;  // null while pending and for failed loads
    LoadResult result;
    std::function<void(AssetPtr)> callback;
  };
  using HandlePtr = std::shared_ptr<LoadHandle>;

  // One node of the tree: the handles loaded at exactly this address, oldest first, and the nodes below.
  class AAResHandler {
   public:
    explicit AAResHandler(std::string key) : key(std::move(key)) {}
    bool IsActive() const { return !_children.empty() || !_handles.empty(); }

    void AddHandle(const std::string& path, HandlePtr handle);
    // Takes the handles that a release of `path` frees out of the tree, in the order they go.
    void Release(const std::string& path, std::vector<HandlePtr>& freed);
    void ReleaseAllHandles(std::vector<HandlePtr>& freed);

    const AAResHandler* Child(const std::string& segment) const;
    size_t handleCount() const { return _handles.size(); }
    size_t childCount() const { return _children.size(); }

    const std::string key;

   private:
    AAResHandler* FindChild(const std::string& segment);
    std::deque<HandlePtr> _handles;
    std::vector<std::pair<std::string, std::unique_ptr<AAResHandler>>> _children;  // in the order added
  };

  ~AAResManager() override;
  void Initialize() override;

  AssetPtr LoadSync(const std::string& path) override;
  AssetList LoadAllSync(const std::string& paths) override;
  LoadAllResult LoadAllAsync(const std::vector<std::string>& paths,
                             std::function<void(const AssetList&)> callback) override;
  LoadResult LoadAsync(const std::string& path, std::function<void(AssetPtr)> callback) override;
  void Release(const std::any& obj) override;
  SceneResult LoadSceneAsync(const std::string& path, LoadSceneMode loadSceneMode, bool activateOnLoad,
                             int priority) override;
  using ResManagerBase::LoadAllSync;
  using ResManagerBase::LoadSync;

  // No caller in the game. The addresses whose catalogue entry carries the label ("labels": [...]),
  // in catalogue order.
  std::shared_ptr<AsyncResult<std::vector<std::string>>> AALoadLocationsAsync(const std::string& label);
  // A copy of the template at the address under `parent`, placed in the parent's space; nothing is
  // recorded. Null when the address holds no template or the parent went meanwhile.
  std::shared_ptr<AsyncResult<platform::Ref<platform::GameObject>>> AAInstantiateAsync(
      const std::string& path, platform::Transform* parent);

  // The node of an address, or null; for checks and tools.
  const AAResHandler* FindNode(const std::string& path) const;
  size_t rootCount() const { return _rootHandlers.size(); }
  // Told about every handle as it is freed, in order.
  std::function<void(const LoadHandle&)> onHandleReleased;

  // Splits an address at every "/", keeping empty segments ("a//b" is "a", "", "b").
  static std::vector<std::string> Split(const std::string& path);

 private:
  AAResManager();
  template <class>
  friend struct Corlane::ManagerConstructor;

  // The root node of an address, made when missing; null for an empty address or one starting with "/".
  AAResHandler* GetRootHandler(const std::string& path);
  // The address store of the running engine, set up on first use.
  platform::AssetStore* Store();
  void Free(std::vector<HandlePtr>& freed);

  std::vector<std::pair<std::string, std::unique_ptr<AAResHandler>>> _rootHandlers;
  uint64_t nextSerial_ = 1;
  std::vector<ScenePtr> loadedScenes_;
};

}  // namespace Corlane::Res
