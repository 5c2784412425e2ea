#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/resources/Asset.h"

namespace platform {

// Assets by address, from the catalogue assets/catalog.json:
//   { "address": { "type": "json"|"text"|"atlas", "path": "folder/file.json" },
//     "address2": { "type": "template", "template": "TemplateName" } }
// A load always completes on a later frame (in PollServices, `frameDelay`
// frames after the request), as a real asynchronous load would, so callers
// cannot come to rely on it being immediate. Loaded assets are shared while
// handles are out; Release gives one back.
class AssetStore : public EngineSystem {
 public:
  using LoadId = uint64_t;
  using Handle = std::shared_ptr<const Asset>;
  using Callback = std::function<void(Handle)>;  // null on failure
  static constexpr LoadId kNoLoad = 0;

  AssetStore();
  ~AssetStore() override;
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // Joins the engine's loop, where loads complete; leaving is automatic on destruction.
  void Attach(Engine& engine);

  // Replaces the catalogue. False (and a log) when it is not a JSON object;
  // malformed entries are skipped with a log, the rest are kept.
  bool LoadCatalog(const std::string& assetPath = "catalog.json");
  bool SetCatalog(const nlohmann::json& catalog);
  bool HasAddress(const std::string& address) const { return catalog_.count(address) != 0; }

  // Frames between a request and its completion; at least 1.
  void setFrameDelay(int frames) { frameDelay_ = frames < 1 ? 1 : frames; }
  int frameDelay() const { return frameDelay_; }

  // The callback runs exactly once on a later frame unless the load is cancelled.
  LoadId LoadAsync(const std::string& address, Callback callback);
  // The callback of a pending load will not run; unknown or finished ids are ignored.
  void Cancel(LoadId id);
  // Gives one handle back; the store forgets the asset when none are left.
  void Release(const Handle& handle);

  size_t pendingCount() const { return pending_.size(); }
  // Handles given out and not released, for an address.
  int handleCount(const std::string& address) const;

  void PollServices(Engine& engine) override;

 private:
  struct Entry {
    Asset::Type type;
    std::string path;
    std::string templateName;
  };
  struct Pending {
    LoadId id;
    std::string address;
    int64_t dueFrame;
    Callback callback;
    bool cancelled = false;
  };
  struct Cached {
    Handle asset;
    int handles = 0;
  };
  Handle Build(const std::string& address, Engine& engine);

  std::map<std::string, Entry> catalog_;
  std::vector<Pending> pending_;
  std::map<std::string, Cached> cache_;
  std::vector<Pending>* batch_ = nullptr;  // the loads PollServices is delivering
  LoadId nextId_ = 1;
  int frameDelay_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
