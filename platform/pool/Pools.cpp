/*
 * Keeps named pools of reusable game objects, each filled from a scene template or a builder
 * function. Spawning takes a parked copy off the pool's shelf, or builds one when none is left,
 * then places, activates and notifies it; despawning marks and shelves it, notifies it, then
 * deactivates it and moves it under the pool's root. A shared hash index leads from an object's
 * address to its pool and position, and sequence numbers expose entries whose address has been
 * reused. Notifications run game code that may change or destroy pools, so references into a pool
 * are not relied on after them.
 */
#include "platform/pool/Pools.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/pool/IPoolable.h"

namespace platform {

// Needs a table that has grown at least once: callers check for empty cells, or grow first, so
// bits_ is 6 or more and the shift stays below 64.
size_t Pools::Index::Home(const GameObject* key) const {
  // Fibonacci hashing of the address (its low bits are alignment): the top bits index the table.
  const auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> (64 - bits_));
}

// Returns the key's cell, or the empty cell where it would go. Linear probing ends because Set
// keeps at least half the cells empty; the mask works as a modulo since the size is a power of
// two.
size_t Pools::Index::Probe(const GameObject* key) const {
  const size_t mask = cells_.size() - 1;
  size_t i = Home(key);
  while (cells_[i].key && cells_[i].key != key) i = (i + 1) & mask;
  return i;
}

Pools::Entry* Pools::Index::Find(const GameObject* key) {
  if (!key || cells_.empty()) return nullptr;
  Cell& c = cells_[Probe(key)];
  return c.key ? &c.entry : nullptr;
}

void Pools::Index::Set(const GameObject* key, Entry entry) {
  if (!key) return;
  // Grows before the table gets more than half full: 64 cells take 32 keys, and the 33rd gives 66
  // > 64 and doubles it. This must come before Probe, as growing moves the cells.
  if ((size_ + 1) * 2 > cells_.size()) Grow();
  Cell& c = cells_[Probe(key)];
  if (!c.key) ++size_;
  c = {key, entry};
}

void Pools::Index::Erase(const GameObject* key) {
  if (!key || cells_.empty()) return;
  size_t hole = Probe(key);
  if (!cells_[hole].key) return;
  // The cells after the hole in its run move back over it unless their home lies between the hole
  // and them, so a lookup never meets a gap before its key.
  const size_t mask = cells_.size() - 1;
  for (size_t j = (hole + 1) & mask; cells_[j].key; j = (j + 1) & mask) {
    const size_t home = Home(cells_[j].key);
    // The second form handles a run that wraps past the end. With the hole at 5 and j at 7, a home
    // of 6 stays and a home of 4 moves; in 64 cells with the hole at 62 and j at 1, a home of 63
    // stays and a home of 60 moves.
    const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (stays) continue;
    cells_[hole] = cells_[j];
    hole = j;
  }
  cells_[hole] = Cell{};
  --size_;
}

// Every key is placed afresh because its home depends on bits_. The count restarts at 0 as Set
// counts them again, and the doubled table has room, so Set does not grow it meanwhile.
void Pools::Index::Grow() {
  std::vector<Cell> old = std::move(cells_);
  bits_ = std::max(bits_ + 1, 6);
  cells_.assign(size_t{1} << bits_, Cell{});
  size_ = 0;
  for (const Cell& c : old)
    if (c.key) Set(c.key, c.entry);
}

Pools::Pools(Scene& scene) : scene_(scene) {}

bool Pools::Create(const std::string& name, const std::string& templateName, int preload) {
  if (!scene_.HasTemplate(templateName)) {
    Log::Error("pools: pool " + name + " names template " + templateName + ", which is not registered");
    return false;
  }
  Pool p;
  p.templateName = templateName;
  return Add(name, std::move(p), preload);
}

bool Pools::Create(const std::string& name, Scene::TemplateBuilder builder, int preload) {
  if (!builder) {
    Log::Error("pools: pool " + name + " has no builder");
    return false;
  }
  Pool p;
  p.builder = std::move(builder);
  return Add(name, std::move(p), preload);
}

// Shared end of both Create calls. A failed preload build stops the filling but not the creation:
// the pool stays registered and true is returned.
bool Pools::Add(const std::string& name, Pool pool, int preload) {
  if (name.empty() || pools_.count(name)) {
    Log::Error("pools: a pool named \"" + name + "\" already exists or the name is empty");
    return false;
  }
  auto& [key, p] = *pools_.emplace(name, std::move(pool)).first;
  // The name and the id table point into the map's element, so that element must stay in place as
  // long as the pool exists.
  p.name = &key;
  p.id = static_cast<Id>(byId_.size());
  byId_.push_back(&p);
  for (int i = 0; i < preload; ++i) {
    GameObject* go = Build(p);
    if (!go) break;  // Build logged
    AddItem(p, go);
    Shelve(p, p.items.size() - 1);
  }
  return true;
}

Pools::Id Pools::Find(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? 0 : it->second.id;
}

// The index entry and the item get the same sequence number, and the position is read before the
// push, so it is the new item's own. The copy counts as parked but is not on the shelf until
// Shelve is called.
void Pools::AddItem(Pool& pool, GameObject* go) {
  const uint64_t seq = pool.nextSeq++;
  index_.Set(go, Entry{&pool, seq, pool.items.size()});
  pool.items.push_back({Ref<GameObject>(go), go, seq, false});
}

// std::greater makes the heap give the lowest position first: with 4, 1 and 3 shelved, 1 comes out
// next. Copies are appended and Prune keeps their order, so the lowest position is the oldest
// copy.
void Pools::Shelve(Pool& pool, size_t pos) {
  pool.shelf.push_back(pos);
  std::push_heap(pool.shelf.begin(), pool.shelf.end(), std::greater<>());
}

void Pools::Unindex(const Pool& pool, const Item& item) const {
  Entry* found = index_.Find(item.raw);
  // The address may belong to a newer copy by now; that entry stays.
  if (found && found->pool == &pool && found->seq == item.seq) index_.Erase(item.raw);
}

// The parent of parked copies, made on first need and made again if the scene has destroyed it or
// is about to.
Transform* Pools::Root(Pool& pool) {
  if (GameObject* root = pool.root.get(); root && !root->destroyRequested()) return &root->transform();
  GameObject* root = scene_.CreateObject("Pool " + *pool.name);
  pool.root = Ref<GameObject>(root);
  return &root->transform();
}

// Returns an inactive copy under the pool's root, or null after logging. An exception from a
// builder ends here and counts as a failed build. The caller still has to add the copy to the
// pool.
GameObject* Pools::Build(Pool& pool) {
  const std::string& name = *pool.name;
  Transform* root = Root(pool);
  GameObject* go = nullptr;
  {
    // Parked inactive before the scope ends, so a copy wakes only when spawned.
    Scene::BuildScope scope(scene_);
    if (!pool.templateName.empty()) {
      go = scene_.Instantiate(pool.templateName, root);
    } else {
      try {
        go = pool.builder(scene_, root);
      } catch (const std::exception& e) {
        Log::Error("pools: the builder of " + name + " failed: " + e.what());
      } catch (...) {
        Log::Error("pools: the builder of " + name + " failed");
      }
    }
    if (go) {
      if (go->transform().parent() != root) go->transform().SetParent(root, false);
      go->SetActive(false);
    }
  }
  if (!go) Log::Error("pools: cannot build a copy for pool " + name);
  return go;
}

// Closes the gaps left by destroyed copies. Positions change, so the index entries are corrected
// and the shelf is rebuilt; Item pointers and positions taken before this call no longer hold.
void Pools::Prune(Pool& pool) const {
  size_t kept = 0;
  for (size_t i = 0; i < pool.items.size(); ++i) {
    GameObject* go = pool.items[i].go.get();
    if (!go || go->destroyRequested()) {
      Unindex(pool, pool.items[i]);
      continue;
    }
    if (kept != i) {
      pool.items[kept] = std::move(pool.items[i]);
      const Item& moved = pool.items[kept];
      Entry* found = index_.Find(moved.raw);
      if (found && found->pool == &pool && found->seq == moved.seq) found->pos = kept;
    }
    ++kept;
  }
  pool.items.resize(kept);
  // Every live parked copy is on the shelf; rebuilding it drops those that left.
  pool.shelf.clear();
  for (size_t i = 0; i < pool.items.size(); ++i)
    if (!pool.items[i].spawned) pool.shelf.push_back(i);
  std::make_heap(pool.shelf.begin(), pool.shelf.end(), std::greater<>());
}

// Looks up by address and does not dereference `go`. The result points into the pool's vector, so
// it lasts only until items are added or pruned.
Pools::Item* Pools::FindItem(const GameObject* go, Pool** pool) const {
  if (!go) return nullptr;
  const Entry* found = index_.Find(go);
  if (!found || found->pos >= found->pool->items.size()) return nullptr;
  Item* item = &found->pool->items[found->pos];
  // A destroyed copy's address may have been reused by an object of no pool.
  if (item->seq != found->seq || item->go.get() != go) return nullptr;
  if (pool) *pool = found->pool;
  return item;
}

namespace {
// Every IPoolable at or below `go`, inactive objects included, in component then child order. Each
// object remembers whether it has one until its components change, so the many that have none cost
// no cast on every spawn and despawn.
void CollectPoolables(GameObject& go, std::vector<IPoolable*>& out) {
  if (go.GetComponent<IPoolable>())
    for (IPoolable* p : go.GetComponents<IPoolable>()) out.push_back(p);
  for (Transform* ch : go.transform().children()) CollectPoolables(ch->gameObject(), out);
}
}  // namespace

void Pools::Notify(GameObject& go, bool spawned) {
  // None exists at all (the board's effects have none): nothing to look for.
  if (IPoolable::LiveCount() == 0) return;
  std::vector<IPoolable*> told;
  CollectPoolables(go, told);
  // Each call is caught by itself, so one failing component does not keep the others from being
  // told.
  for (IPoolable* p : told) {
    try {
      spawned ? p->OnSpawned() : p->OnDespawned();
    } catch (...) {
      Log::Error(std::string("pools: ") + (spawned ? "OnSpawned" : "OnDespawned") + " of " + go.name() +
                 " failed");
    }
  }
}

// The copy returned is off the shelf but not yet marked spawned; Place does that. Null means that
// building failed.
Pools::Item* Pools::Take(Pool& pool) {
  // The oldest parked copy that is still alive.
  while (!pool.shelf.empty()) {
    std::pop_heap(pool.shelf.begin(), pool.shelf.end(), std::greater<>());
    const size_t pos = pool.shelf.back();
    pool.shelf.pop_back();
    // Positions can be out of date, so both range and state are checked before a copy is used.
    if (pos >= pool.items.size()) continue;
    Item* candidate = &pool.items[pos];
    if (candidate->spawned) continue;
    GameObject* g = candidate->go.get();
    if (g && !g->destroyRequested()) return candidate;  // a dead one waits for Prune
  }
  // Building is the rare path: drop the copies that left first, so the list stays small.
  Prune(pool);
  GameObject* made = Build(pool);
  if (!made) return nullptr;
  AddItem(pool, made);
  return &pool.items.back();
}

// Exactly one of `world` and `local` must be given, as `local` is dereferenced whenever `world` is
// null. The parent is set first because a local position is relative to it.
GameObject* Pools::Place(Item& item, Transform* parent, const Vec3* world, const Vec3* local) {
  GameObject* go = item.go.get();
  if (parent && parent->gameObject().destroyRequested()) parent = nullptr;
  go->transform().SetParent(parent, false);
  if (world)
    go->transform().setPosition(*world);
  else
    go->transform().setLocalPosition(*local);
  // Set before activation and OnSpawned, which can run game code that spawns from the same pool
  // and moves the items; `item` is not touched after that.
  item.spawned = true;
  go->SetActive(true);
  Notify(*go, true);
  return go;
}

GameObject* Pools::Spawn(const std::string& name, Transform* parent, Vec3 position) {
  auto it = pools_.find(name);
  if (it == pools_.end()) {
    Log::Error("pools: no pool named " + name);
    return nullptr;
  }
  Item* item = Take(it->second);
  return item ? Place(*item, parent, &position, nullptr) : nullptr;
}

Pools::Item* Pools::TakeById(Id id) {
  Pool* pool = PoolById(id);
  if (!pool) {
    Log::Error("pools: no pool with handle " + std::to_string(id));
    return nullptr;
  }
  return Take(*pool);
}

GameObject* Pools::Spawn(Id id, Transform* parent, Vec3 position) {
  Item* item = TakeById(id);
  return item ? Place(*item, parent, &position, nullptr) : nullptr;
}

GameObject* Pools::SpawnLocal(Id id, Transform* parent, Vec3 local) {
  Item* item = TakeById(id);
  return item ? Place(*item, parent, nullptr, &local) : nullptr;
}

void Pools::Return(GameObject* go, Pool& pool, Item& item) {
  if (!item.spawned) return;  // despawned twice: nothing to do
  // Marked first, so a Despawn from inside OnDespawned is ignored.
  item.spawned = false;
  // The position comes from pointer distance, so `item` must be an element of this pool's vector.
  Shelve(pool, static_cast<size_t>(&item - pool.items.data()));
  if (go->destroyRequested()) return;
  // The id is copied because `pool` and `item` may be gone once the notification returns; an id
  // outlives its pool as an empty slot.
  const Id id = pool.id;
  Notify(*go, false);
  // What was told may have destroyed the pool (its handle then names nothing) or the copy.
  Pool* still = PoolById(id);
  if (!still || go->destroyRequested()) return;
  go->SetActive(false);
  go->transform().SetParent(Root(*still), false);
}

// An object of no pool is destroyed rather than left in the scene, unless its destruction is
// already requested.
void Pools::Despawn(GameObject* go) {
  if (!go) return;
  Pool* pool = nullptr;
  Item* item = FindItem(go, &pool);
  if (!item) {
    if (go->destroyRequested()) return;
    Log::Warning("pools: " + go->name() + " belongs to no pool; destroying it");
    scene_.Destroy(go);
    return;
  }
  Return(go, *pool, *item);
}

// Returns the copy only if it belongs to pool `id`; otherwise it is left as it was. True also
// covers a copy that was already parked.
bool Pools::Despawn(GameObject* go, Id id) {
  Pool* pool = nullptr;
  Item* item = FindItem(go, &pool);
  if (!item || pool->id != id) return false;
  Return(go, *pool, *item);
  return true;
}

void Pools::DespawnAll(const std::string& name) {
  auto it = pools_.find(name);
  if (it == pools_.end()) {
    Log::Error("pools: no pool named " + name);
    return;
  }
  // Collected first, since OnDespawned may change the item list during the walk. A copy destroyed
  // meanwhile reads as null, which Despawn ignores.
  std::vector<Ref<GameObject>> spawned;
  for (auto& item : it->second.items)
    if (item.spawned) spawned.push_back(item.go);
  for (auto& r : spawned) Despawn(r.get());
}

void Pools::DespawnAll() {
  // Names are copied because a notification may destroy pools; the count check then skips those
  // that are gone.
  std::vector<std::string> names;
  for (auto& [name, pool] : pools_) names.push_back(name);
  for (auto& n : names)
    if (pools_.count(n)) DespawnAll(n);
}

void Pools::DestroyPool(const std::string& name) {
  auto it = pools_.find(name);
  if (it == pools_.end()) return;
  // The index entries go first, while their pool pointer still matches. The id slot is cleared but
  // not removed, so the other ids keep their meaning and a new pool gets a fresh one.
  for (const Item& item : it->second.items) Unindex(it->second, item);
  byId_[it->second.id] = nullptr;
  // Moved out and erased from the map before anything is destroyed, so the pool can no longer be
  // found by name or id during the Destroy calls.
  Pool pool = std::move(it->second);
  pools_.erase(it);
  for (auto& item : pool.items)
    if (GameObject* go = item.go.get()) scene_.Destroy(go);
  if (GameObject* root = pool.root.get()) scene_.Destroy(root);
}

bool Pools::IsSpawned(const GameObject* go) const {
  const Item* item = FindItem(go);
  // `go` is dereferenced only after FindItem has matched it to a live copy.
  return item && item->spawned && !go->destroyRequested();
}

std::string Pools::PoolOf(const GameObject* go) const {
  Pool* pool = nullptr;
  return FindItem(go, &pool) ? *pool->name : std::string();
}

Pools::Id Pools::PoolIdOf(const GameObject* go) const {
  Pool* pool = nullptr;
  return FindItem(go, &pool) ? pool->id : 0;
}

int Pools::spawnedCount(const std::string& name) const {
  auto it = pools_.find(name);
  if (it == pools_.end()) return 0;
  // Pruned first so that destroyed copies are not counted; this also shifts item positions,
  // although the method is const.
  Prune(it->second);
  int n = 0;
  for (auto& item : it->second.items) n += item.spawned ? 1 : 0;
  return n;
}

int Pools::availableCount(const std::string& name) const {
  auto it = pools_.find(name);
  if (it == pools_.end()) return 0;
  Prune(it->second);
  int n = 0;
  for (auto& item : it->second.items) n += item.spawned ? 0 : 1;
  return n;
}

}  // namespace platform
