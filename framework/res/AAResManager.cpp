/*
 * Loads assets by address and remembers each recorded asynchronous load in a tree, so that it can
 * later be released by the same address. LoadAsync starts a load in the engine's asset store and
 * files its handle under the address segments; the store's completion then fills the handle and
 * wakes whoever waits. Release first takes the affected handles out of the tree and only then lets
 * Free give assets back or cancel pending loads. The synchronous loads go to the built-in assets
 * and leave nothing in the tree.
 */
#include "framework/res/AAResManager.h"

#include <filesystem>

#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/resources/Resources.h"

namespace Corlane::Res {
namespace {

// Drops the first segment and joins the rest, so "a", "b", "c" gives "b/c", which is the path as
// the child node "b" expects it.
std::string ChildPath(const std::vector<std::string>& segments) {
  std::string out;
  for (size_t i = 1; i < segments.size(); ++i) {
    if (i > 1) out += '/';
    out += segments[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> AAResManager::Split(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return out;
}

// --- the tree ---------------------------------------------------------------------------------------

AAResManager::AAResHandler* AAResManager::AAResHandler::FindChild(const std::string& segment) {
  for (auto& [k, child] : _children)
    if (k == segment) return child.get();
  return nullptr;
}

const AAResManager::AAResHandler* AAResManager::AAResHandler::Child(const std::string& segment) const {
  for (const auto& [k, child] : _children)
    if (k == segment) return child.get();
  return nullptr;
}

// A path given to a node starts with that node's own key. Each level strips its segment and passes
// the rest down, making missing nodes on the way, until one segment is left and the handle is
// stored there. For "Support/SettingsUI", the root "Support" makes the child "SettingsUI", which
// gets the path "SettingsUI" and keeps the handle.
void AAResManager::AAResHandler::AddHandle(const std::string& path, HandlePtr handle) {
  if (path.empty()) return;
  const auto segments = Split(path);
  if (segments[0] != key) return;
  if (segments.size() >= 2) {
    AAResHandler* child = FindChild(segments[1]);
    if (!child) {
      _children.emplace_back(segments[1], std::make_unique<AAResHandler>(segments[1]));
      child = _children.back().second.get();
    }
    child->AddHandle(ChildPath(segments), std::move(handle));
    return;
  }
  _handles.push_back(std::move(handle));
}

// Walks down like AddHandle but makes no nodes, so an unknown address below this node frees
// nothing. The freed handles are only collected here; no callback runs while the tree is changing.
void AAResManager::AAResHandler::Release(const std::string& path, std::vector<HandlePtr>& freed) {
  if (path.empty()) return;
  const auto segments = Split(path);
  if (segments[0] != key) return;
  if (segments.size() >= 2) {
    for (auto it = _children.begin(); it != _children.end(); ++it) {
      if (it->first != segments[1]) continue;
      it->second->Release(ChildPath(segments), freed);
      // A child left without handles and children is removed as the recursion unwinds, so an
      // emptied branch disappears from the bottom up. The erase invalidates the iterator, so the
      // loop has to end right after it.
      if (!it->second->IsActive()) _children.erase(it);
      return;
    }
    return;
  }
  if (!_handles.empty()) {
    // One handle per release, the oldest; what lies below stays.
    freed.push_back(std::move(_handles.front()));
    _handles.pop_front();
    return;
  }
  // Reached only when this address holds no handle of its own, which makes it a folder release. If
  // it held one, that handle alone would have gone and the children would have stayed.
  for (auto& [k, child] : _children) child->ReleaseAllHandles(freed);
  _children.clear();
}

// Own handles go first, then each child's in the order the children were added. The nodes below
// are destroyed, so no pointer to them may be kept across this call.
void AAResManager::AAResHandler::ReleaseAllHandles(std::vector<HandlePtr>& freed) {
  for (auto& h : _handles) freed.push_back(std::move(h));
  _handles.clear();
  for (auto& [k, child] : _children) child->ReleaseAllHandles(freed);
  _children.clear();
}

// --- the manager ------------------------------------------------------------------------------------

AAResManager::AAResManager() = default;
AAResManager::~AAResManager() = default;

void AAResManager::Initialize() {}

platform::AssetStore* AAResManager::Store() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    platform::Log::Error("assets: no engine is running; loads by address are unavailable");
    return nullptr;
  }
  if (auto* store = engine->FindSystem<platform::AssetStore>()) return store;
  // The store is handed to the engine, which the later lookups find it in. Without a valid
  // "catalog.json" the store is still set up, only with no catalogue loaded.
  auto store = std::make_unique<platform::AssetStore>();
  if (BuiltinAssets::Load("catalog.json")) store->LoadCatalog("catalog.json");
  return static_cast<platform::AssetStore*>(engine->AdoptSystem(std::move(store)));
}

AAResManager::AAResHandler* AAResManager::GetRootHandler(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string root = path.substr(0, path.find('/'));
  if (root.empty()) return nullptr;
  for (auto& [k, node] : _rootHandlers)
    if (k == root) return node.get();
  // Nodes are held by unique_ptr, so a pointer returned here stays good when the vector grows.
  _rootHandlers.emplace_back(root, std::make_unique<AAResHandler>(root));
  return _rootHandlers.back().second.get();
}

// Unlike GetRootHandler this makes nothing: the walk stops at the first segment without a node and
// gives null.
const AAResManager::AAResHandler* AAResManager::FindNode(const std::string& path) const {
  if (path.empty()) return nullptr;
  const auto segments = Split(path);
  const AAResHandler* node = nullptr;
  for (const auto& [k, root] : _rootHandlers)
    if (k == segments[0]) node = root.get();
  for (size_t i = 1; node && i < segments.size(); ++i) node = node->Child(segments[i]);
  return node;
}

AAResManager::AssetPtr AAResManager::LoadSync(const std::string& path) { return BuiltinAssets::Load(path); }

AAResManager::AssetList AAResManager::LoadAllSync(const std::string& paths) {
  return BuiltinAssets::LoadAll(paths);
}

AAResManager::LoadResult AAResManager::LoadAsync(const std::string& path,
                                                 std::function<void(AssetPtr)> callback) {
  auto handle = std::make_shared<LoadHandle>();
  handle->serial = nextSerial_++;
  handle->address = path;
  handle->result = std::make_shared<AsyncResult<AssetPtr>>();
  handle->callback = std::move(callback);
  LoadResult result = handle->result;

  // Without a store the load fails at once and is not recorded. The result is already complete
  // when the caller gets it, so a later Then runs immediately.
  platform::AssetStore* store = Store();
  if (!store) {
    handle->done = true;
    result->Complete(nullptr);
    if (handle->callback) handle->callback(nullptr);
    return result;
  }
  // The completion holds the handle, not the manager: it only hands the asset to the waiting code.
  handle->loadId = store->LoadAsync(path, [handle](platform::AssetStore::Handle asset) {
    if (handle->released) return;
    handle->done = true;
    handle->asset = asset;
    handle->result->Complete(asset);
    if (handle->callback) handle->callback(asset);
  });
  // Recorded when the load starts, so a release before it finishes finds it.
  if (AAResHandler* root = GetRootHandler(path)) root->AddHandle(path, handle);
  return result;
}

// Every path starts its own load with its own handle, so an address listed twice also needs two
// releases. The combined result completes when the last load has ended, and a failed load leaves
// null in its slot.
AAResManager::LoadAllResult AAResManager::LoadAllAsync(const std::vector<std::string>& paths,
                                                       std::function<void(const AssetList&)> callback) {
  struct Gather {
    AssetList assets;
    size_t remaining = 0;
    LoadAllResult all = std::make_shared<AsyncResult<AssetList>>();
  };
  auto gather = std::make_shared<Gather>();
  // The slots and the counter are set for all paths before any load starts, because a continuation
  // may run at once. Each load writes to its own index, so the list follows `paths` even if the
  // third load finishes first.
  gather->assets.resize(paths.size());
  gather->remaining = paths.size();
  LoadAllResult all = gather->all;
  if (callback) all->Then(std::move(callback));
  if (paths.empty()) {
    all->Complete({});
    return all;
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    LoadAsync(paths[i], nullptr)->Then([gather, i](const AssetPtr& asset) {
      gather->assets[i] = asset;
      if (--gather->remaining == 0) gather->all->Complete(gather->assets);
    });
  }
  return all;
}

// any_cast matches the exact stored type and converts nothing, so each accepted string type is
// tried in turn. A null const char* matches none of them and ends in the error below.
void AAResManager::Release(const std::any& obj) {
  std::string path;
  if (const auto* s = std::any_cast<std::string>(&obj)) {
    path = *s;
  } else if (const auto* c = std::any_cast<const char*>(&obj); c && *c) {
    path = *c;
  } else if (const auto* v = std::any_cast<std::string_view>(&obj)) {
    path = std::string(*v);
  } else {
    platform::Log::Error("Error param is not string! 此模块只支持根据路径卸载资源");
    return;
  }
  AAResHandler* root = GetRootHandler(path);
  if (!root) return;
  std::vector<HandlePtr> freed;
  root->Release(path, freed);
  Free(freed);
}

void AAResManager::Free(std::vector<HandlePtr>& freed) {
  // Runs after the tree has settled, so callbacks may load and release again.
  if (freed.empty()) return;
  platform::Engine* engine = platform::Engine::Current();
  platform::AssetStore* store = engine ? engine->FindSystem<platform::AssetStore>() : nullptr;
  for (auto& h : freed) {
    if (h->released) continue;
    // Set before any callback runs: a completion from the store that still arrives for this handle
    // sees the flag and returns without handing the asset out.
    h->released = true;
    // The listener runs before the asset is dropped, so it can still read it from the handle.
    if (onHandleReleased) onHandleReleased(*h);
    if (h->done) {
      if (h->asset && store) store->Release(h->asset);
      h->asset.reset();
      continue;
    }
    // Pending: cancel it, and tell whoever waits that nothing is coming.
    if (store) store->Cancel(h->loadId);
    h->done = true;
    h->result->Complete(nullptr);
    if (h->callback) h->callback(nullptr);
  }
}

}  // namespace Corlane::Res
