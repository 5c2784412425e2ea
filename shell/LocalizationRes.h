#pragma once
#include <memory>
#include <string>

namespace platform {
struct Asset;
}

namespace Plonq {

// The item sprite atlas, loaded once from the built-in resources, from which the board and the fly
// effects take their item icons. A sprite is answered as its look name; "" means none.
class LocalizationRes {
 public:
  static inline const std::string _itemSpriteatlas = "Items/Items";
  static inline std::shared_ptr<const platform::Asset> itemSpriteAtlas;

  static void Init();
  static void LoadItemSprites();
  static std::string GetItemIcon(const std::string& iconName);
  // Every language shows the English item pictures.
  static std::string GetLocIcon(const std::string& name);
  // The localised picture, or `fallback` (quietly) while the atlas is not loaded or lacks it.
  static std::string GetLocIconOr(const std::string& name, const std::string& fallback);
};

}  // namespace Plonq
