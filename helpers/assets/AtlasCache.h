#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/resources/Asset.h"

namespace Plonq {

// Sprite atlases by address, loaded once per engine and then reused. An atlas
// asset is JSON: { "sprites": { "<name>": "<look>" | { "look": "<look>", "size": [w, h] } } };
// without a size a sprite has its look's native size.
class AtlasCache : public platform::EngineSystem {
 public:
  using AssetPtr = std::shared_ptr<const platform::Asset>;
  // Gets the loaded atlas, or null when its load failed.
  using Ready = std::function<void(const AssetPtr&)>;
  // Starts a load of an address; `done` runs once, now or on a later frame, with the asset or null.
  using Loader = std::function<void(const std::string& address, Ready done)>;

  struct Sprite {
    std::string look;
    platform::Vec2 size;
  };

  // The cache of the running engine, made on first need; null without an engine.
  static AtlasCache* Current();
  // Replaces how atlases load (the framework's asset loader by default); empty restores it.
  static void SetLoader(Loader loader);

  // Calls `ready` at once when the atlas is loaded, else when its load ends.
  // A failed load is not kept: the next Get tries again.
  void Get(const std::string& address, Ready ready);
  bool IsLoaded(const std::string& address) const;

  // The sprite of that name in an atlas asset; nullopt when it has none.
  static std::optional<Sprite> FindSprite(const platform::Asset& atlas, const std::string& name);

  ~AtlasCache() override;

 private:
  struct Entry {
    AssetPtr asset;
    bool loading = false;
    std::vector<Ready> waiting;
  };
  void Finish(const std::string& address, AssetPtr asset);

  std::map<std::string, Entry> entries_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Plonq
