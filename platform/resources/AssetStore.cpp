/*
 * Queues load requests and completes them from the engine's loop. LoadAsync only records an
 * address and a due frame; PollServices later takes the due requests out, finds or builds each
 * asset and runs its callback. The cache counts one handle per successful load, and each needs its
 * own Release before the entry goes. Callbacks may request, cancel or release loads, or destroy
 * the store, and the batch pointer and the shared alive flag exist for those cases.
 */
#include "platform/resources/AssetStore.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/resources/Resources.h"

namespace platform {
namespace {
// Matching is exact and case-sensitive, so "Json" is an unknown type.
std::optional<Asset::Type> ParseType(const std::string& s) {
  if (s == "template") return Asset::Type::Template;
  if (s == "json") return Asset::Type::Json;
  if (s == "text") return Asset::Type::Text;
  if (s == "atlas") return Asset::Type::Atlas;
  return std::nullopt;
}
}  // namespace

AssetStore::AssetStore() = default;

AssetStore::~AssetStore() {
  *alive_ = false;
  // Keeps the engine's loop from calling a destroyed store; there may be no current engine at
  // shutdown.
  if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

void AssetStore::Attach(Engine& engine) { engine.AddSystem(this); }

bool AssetStore::LoadCatalog(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) return false;
  return SetCatalog(*j);
}

bool AssetStore::SetCatalog(const nlohmann::json& catalog) {
  if (!catalog.is_object()) {
    Log::Error("assets: the catalogue is not a JSON object");
    return false;
  }
  // Reached only with a JSON object, so a bad catalogue leaves the old one in place. Cached assets
  // stay as they are, while queued loads that miss the cache look their address up in the new
  // entries.
  catalog_.clear();
  for (const auto& [address, item] : catalog.items()) {
    // The contains test must come first: operator[] on a const JSON object requires the key to
    // exist.
    if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
      Log::Error("assets: catalogue entry " + address + " has no type");
      continue;
    }
    auto type = ParseType(item["type"].get<std::string>());
    if (!type) {
      Log::Error("assets: catalogue entry " + address + " has an unknown type");
      continue;
    }
    Entry e{*type, "", ""};
    const char* field = *type == Asset::Type::Template ? "template" : "path";
    if (!item.contains(field) || !item[field].is_string() || item[field].get<std::string>().empty()) {
      Log::Error("assets: catalogue entry " + address + " needs a \"" + field + "\"");
      continue;
    }
    (*type == Asset::Type::Template ? e.templateName : e.path) = item[field].get<std::string>();
    catalog_.emplace(address, std::move(e));
  }
  return true;
}

// Does not check the address; an unknown one shows up as a null handle at delivery. Ids start at
// 1, so kNoLoad is never returned. At frame 100 with a delay of 1, the load is due at 101.
AssetStore::LoadId AssetStore::LoadAsync(const std::string& address, Callback callback) {
  LoadId id = nextId_++;
  pending_.push_back({id, address, Time::frameCount() + frameDelay_, std::move(callback)});
  return id;
}

void AssetStore::Cancel(LoadId id) {
  // A queued load is erased, but one in the current batch is only marked, because PollServices is
  // walking that vector by index.
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
  // A load of the batch being delivered right now.
  if (batch_)
    for (auto& p : *batch_)
      if (p.id == id) p.cancelled = true;
}

void AssetStore::Release(const Handle& handle) {
  if (!handle) return;
  auto it = cache_.find(handle->address);
  // Compares the asset itself too: after a full release and a reload, an old handle has the same
  // address but must not lower the new asset's count.
  if (it == cache_.end() || it->second.asset != handle) {
    Log::Warning("assets: release of " + handle->address + " that this store does not hold");
    return;
  }
  // Two loads of one address need two releases. The asset itself lives on while someone still
  // holds a pointer to it.
  if (--it->second.handles <= 0) cache_.erase(it);
}

int AssetStore::handleCount(const std::string& address) const {
  auto it = cache_.find(address);
  return it == cache_.end() ? 0 : it->second.handles;
}

// Returns null on any failure. PollServices does not cache that, so a later load tries again.
AssetStore::Handle AssetStore::Build(const std::string& address, Engine& engine) {
  auto entry = catalog_.find(address);
  if (entry == catalog_.end()) {
    Log::Error("assets: unknown address " + address);
    return nullptr;
  }
  const Entry& e = entry->second;
  auto asset = std::make_shared<Asset>();
  asset->address = address;
  asset->type = e.type;
  asset->path = e.path;
  asset->templateName = e.templateName;
  if (e.type == Asset::Type::Template) {
    if (!engine.scene().HasTemplate(e.templateName)) {
      Log::Error("assets: " + address + " names template " + e.templateName + ", which is not registered");
      return nullptr;
    }
    return asset;
  }
  auto text = Resources::LoadText(e.path);
  if (!text) {
    Log::Error("assets: cannot load " + address);
    return nullptr;
  }
  asset->text = std::move(*text);
  if (e.type == Asset::Type::Json || e.type == Asset::Type::Atlas) {
    // A failed parse is recognised by a discarded value; the raw text is kept beside the parsed
    // one.
    asset->json = JsonText::Parse(asset->text, "assets: " + address);
    if (asset->json.is_discarded()) {
      Log::Error("assets: " + address + " is not valid JSON");
      return nullptr;
    }
  }
  return asset;
}

void AssetStore::PollServices(Engine& engine) {
  const int64_t frame = Time::frameCount();
  // Due loads leave pending_ before any callback runs, so callbacks can change that queue freely.
  // Request order is kept.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->dueFrame <= frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return;
  // A local copy of the flag can still be read after a callback has destroyed the store.
  auto alive = alive_;
  batch_ = &due;
  for (size_t i = 0; i < due.size(); ++i) {
    // An earlier callback of this batch may have cancelled this load.
    if (due[i].cancelled) continue;
    Pending& p = due[i];
    Handle h;
    auto cached = cache_.find(p.address);
    if (cached != cache_.end()) {
      h = cached->second.asset;
      // Counted before the callback runs, so the callback may release the handle at once.
      ++cached->second.handles;
    } else if ((h = Build(p.address, engine))) {
      cache_[p.address] = Cached{h, 1};
    }
    Callback cb = std::move(p.callback);
    if (cb) cb(h);
    // The store is gone, so no member may be touched, not even batch_.
    if (!*alive) return;
  }
  // Cancel must not follow a pointer to the local vector once this call ends.
  batch_ = nullptr;
}

}  // namespace platform
