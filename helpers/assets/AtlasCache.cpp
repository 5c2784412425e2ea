/*
 * Loads sprite atlases by address and shares each loaded asset among its callers. Get answers from
 * the entry map, or queues the callback and starts a load unless one is already running for that
 * address. The loader's reply comes back through Finish, which stores the asset and runs the
 * queue. FindSprite then reads a sprite's look and size from the atlas JSON. The loader setting is
 * shared by the whole process, while the entries belong to one cache.
 */
#include "helpers/assets/AtlasCache.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/LookTable.h"
#ifdef PLONQ_HELPERS_WITH_FRAMEWORK
#include "framework/core/Vanta.h"
#else
#include "platform/resources/AssetStore.h"
#endif

namespace Plonq {
namespace {

void DefaultLoad(const std::string& address, AtlasCache::Ready done) {
#ifdef PLONQ_HELPERS_WITH_FRAMEWORK
  Corlane::Vanta::LoadAsync(address,
                            [done = std::move(done)](Corlane::Vanta::AssetPtr asset) { done(asset); });
#else
  auto* engine = platform::Engine::Current();
  auto* store = engine ? engine->FindSystem<platform::AssetStore>() : nullptr;
  if (!store) {
    platform::Log::Error("AtlasCache: no asset store to load " + address);
    done(nullptr);
    return;
  }
  store->LoadAsync(address, [done = std::move(done)](platform::AssetStore::Handle asset) { done(asset); });
#endif
}

AtlasCache::Loader& LoaderSetting() {
  static AtlasCache::Loader loader;
  return loader;
}

platform::Vec2 NativeSize(const std::string& look) {
  return platform::LookTable::Instance().NativeSize(look);
}

}  // namespace

// A late load reply is stopped by the weak pointer taken in Get, which expires when alive_ is
// released after this body.
AtlasCache::~AtlasCache() { *alive_ = false; }

AtlasCache* AtlasCache::Current() {
  auto* engine = platform::Engine::Current();
  if (!engine) {
    platform::Log::Error("AtlasCache: no running engine");
    return nullptr;
  }
  if (auto* cache = engine->FindSystem<AtlasCache>()) return cache;
  return static_cast<AtlasCache*>(engine->AdoptSystem(std::make_unique<AtlasCache>()));
}

void AtlasCache::SetLoader(Loader loader) { LoaderSetting() = std::move(loader); }

// Uses find rather than operator[], so asking adds no entry. The answer is false during a load and
// after a failed one.
bool AtlasCache::IsLoaded(const std::string& address) const {
  auto it = entries_.find(address);
  return it != entries_.end() && it->second.asset != nullptr;
}

void AtlasCache::Get(const std::string& address, Ready ready) {
  Entry& entry = entries_[address];
  if (entry.asset) {
    if (ready) ready(entry.asset);
    return;
  }
  if (ready) entry.waiting.push_back(std::move(ready));
  if (entry.loading) return;
  // Set, like the queued callback above, before the loader is called, because a loader may answer
  // at once. Finish then clears the flag inside this call; setting it afterwards would leave it
  // true, and after a failed load later requests would only queue.
  entry.loading = true;
  std::weak_ptr<bool> alive = alive_;
  auto done = [this, alive, address](const AssetPtr& asset) {
    if (alive.expired()) return;
    Finish(address, asset);
  };
  if (auto& custom = LoaderSetting())
    custom(address, done);
  else
    DefaultLoad(address, done);
}

void AtlasCache::Finish(const std::string& address, AssetPtr asset) {
  Entry& entry = entries_[address];
  entry.loading = false;
  // Atlas and plain JSON assets both pass; another type counts as a failed load, so the waiting
  // callbacks get null.
  if (asset && asset->type != platform::Asset::Type::Atlas && asset->type != platform::Asset::Type::Json) {
    platform::Log::Error("AtlasCache: " + address + " is not a sprite atlas");
    asset = nullptr;
  }
  entry.asset = asset;
  // The queue is moved out before it runs, so a callback that calls Get for the same failed
  // address joins a new queue and does not change the one being walked.
  auto waiting = std::move(entry.waiting);
  entry.waiting.clear();
  for (auto& ready : waiting) ready(asset);
}

std::optional<AtlasCache::Sprite> AtlasCache::FindSprite(const platform::Asset& atlas,
                                                         const std::string& name) {
  const auto& j = atlas.json;
  if (!j.is_object()) return std::nullopt;
  auto sprites = j.find("sprites");
  if (sprites == j.end() || !sprites->is_object()) return std::nullopt;
  auto it = sprites->find(name);
  if (it == sprites->end()) return std::nullopt;
  Sprite sprite;
  if (it->is_string()) {
    sprite.look = it->get<std::string>();
  } else if (auto look = it->is_object() ? it->find("look") : it->end();
             look != it->end() && look->is_string()) {
    sprite.look = look->get<std::string>();
    // The size is used only when it is an array of exactly two numbers. Otherwise, as with [64],
    // control falls through to the look's native size below.
    auto size = it->find("size");
    if (size != it->end() && size->is_array() && size->size() == 2 && (*size)[0].is_number() &&
        (*size)[1].is_number()) {
      sprite.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
      return sprite;
    }
  } else {
    platform::Log::Warning("AtlasCache: sprite " + name + " of " + atlas.address + " is malformed");
    return std::nullopt;
  }
  sprite.size = NativeSize(sprite.look);
  return sprite;
}

}  // namespace Plonq
