#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace platform {

class GameObject;
class Transform;

// Named pools of reusable scene objects. Spawn hands out an inactive copy
// when there is one and builds a new one otherwise; Despawn deactivates it
// and parks it under the pool's own root object. Copies are held through
// weak handles: one destroyed by someone else simply leaves its pool.
class Pools {
 public:
  // A pool's handle, for callers that spawn and return many copies: no name lookup and no string
  // per call. Handles are never reused, so one kept past DestroyPool names nothing (0 never names
  // a pool).
  using Id = uint32_t;

  explicit Pools(Scene& scene);
  Pools(const Pools&) = delete;
  Pools& operator=(const Pools&) = delete;

  // A pool that builds copies of a registered scene template, or with a
  // builder of its own. Preloads `preload` inactive copies. False (and a
  // log) when the name is taken or the template is unknown.
  bool Create(const std::string& name, const std::string& templateName, int preload = 0);
  bool Create(const std::string& name, Scene::TemplateBuilder builder, int preload = 0);
  bool Has(const std::string& name) const { return pools_.count(name) != 0; }
  // The handle of the pool named `name`, or 0.
  Id Find(const std::string& name) const;
  // Destroys every copy of the pool (spawned or not) and the pool itself.
  void DestroyPool(const std::string& name);

  // A copy placed at the world `position` under `parent` (null: the scene root),
  // active, its IPoolable components told. Null (and a log) on failure.
  GameObject* Spawn(const std::string& pool, Transform* parent, Vec3 position);
  GameObject* Spawn(const std::string& pool, Vec3 position = {}) { return Spawn(pool, nullptr, position); }
  GameObject* Spawn(Id pool, Transform* parent, Vec3 position);
  // A copy placed at `local` in the space of `parent` (null: the scene root); no world position to
  // work out when the caller wants it at a point of its parent.
  GameObject* SpawnLocal(Id pool, Transform* parent, Vec3 local);
  // Returns a spawned copy to its pool. A despawned copy is ignored; an object
  // that belongs to no pool is destroyed (with a log).
  void Despawn(GameObject* go);
  // Returns `go` to `pool` when it is a copy of that pool (spawned or not); false, with nothing
  // done, when it belongs to another pool or to none.
  bool Despawn(GameObject* go, Id pool);
  void DespawnAll(const std::string& pool);
  void DespawnAll();

  bool IsSpawned(const GameObject* go) const;
  // The pool that owns `go`, or empty.
  std::string PoolOf(const GameObject* go) const;
  // The handle of the pool that owns `go`, or 0.
  Id PoolIdOf(const GameObject* go) const;
  int spawnedCount(const std::string& pool) const;
  int availableCount(const std::string& pool) const;

 private:
  struct Item {
    Ref<GameObject> go;
    const GameObject* raw = nullptr;  // the index key, still known once the copy is gone
    uint64_t seq = 0;                 // creation order; items stay sorted by it
    bool spawned = false;
  };
  struct Pool {
    const std::string* name = nullptr;  // its key in pools_
    Id id = 0;
    std::string templateName;
    Scene::TemplateBuilder builder;
    Ref<GameObject> root;
    std::vector<Item> items;
    // Min-heap of the positions in `items` of parked copies (items are in creation order, so the
    // lowest is the oldest): Spawn hands out the oldest one. May hold copies that have since left;
    // those are skipped. Positions only move in Prune, which rebuilds it.
    std::vector<size_t> shelf;
    uint64_t nextSeq = 0;
  };
  // Where a copy lives, so lookups by object need no walk over every pool.
  struct Entry {
    Pool* pool = nullptr;
    uint64_t seq = 0;
    size_t pos = 0;  // in pool->items, kept up to date by Prune
  };
  // The entries by the copy's address, in one open-addressed table (linear probing): every spawn and
  // return looks a copy up, and a run of neighbouring slots is cheaper to read than a bucket's chain.
  class Index {
   public:
    Entry* Find(const GameObject* key);
    void Set(const GameObject* key, Entry entry);
    void Erase(const GameObject* key);

   private:
    struct Cell {
      const GameObject* key = nullptr;  // null: empty
      Entry entry;
    };
    size_t Home(const GameObject* key) const;
    // The cell holding `key`, or the empty one that ends its run.
    size_t Probe(const GameObject* key) const;
    void Grow();
    std::vector<Cell> cells_;
    size_t size_ = 0;
    int bits_ = 0;
  };
  bool Add(const std::string& name, Pool pool, int preload);
  GameObject* Build(Pool& pool);
  Transform* Root(Pool& pool);
  void AddItem(Pool& pool, GameObject* go);
  Pool* PoolById(Id id) const { return id != 0 && id < byId_.size() ? byId_[id] : nullptr; }
  Item* Take(Pool& pool);
  // The next free copy of the pool `id` names; logs and gives null for a handle that names no pool.
  Item* TakeById(Id id);
  GameObject* Place(Item& item, Transform* parent, const Vec3* world, const Vec3* local);
  void Return(GameObject* go, Pool& pool, Item& item);
  static void Shelve(Pool& pool, size_t pos);
  void Unindex(const Pool& pool, const Item& item) const;
  void Prune(Pool& pool) const;
  Item* FindItem(const GameObject* go, Pool** pool = nullptr) const;
  static void Notify(GameObject& go, bool spawned);

  Scene& scene_;
  mutable std::map<std::string, Pool> pools_;
  mutable Index index_;
  std::vector<Pool*> byId_{nullptr};  // by handle; null once the pool is destroyed
};

}  // namespace platform
