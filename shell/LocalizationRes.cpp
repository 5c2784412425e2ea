/*
 * Loads the item atlas synchronously into a static pointer and looks icons up in it by name. Init
 * has to run before the lookups; until then GetItemIcon logs an error and answers "".
 */
#include "shell/LocalizationRes.h"

#include "framework/core/Vanta.h"
#include "helpers/assets/AtlasCache.h"
#include "platform/engine/Log.h"
#include "platform/resources/Asset.h"

namespace Plonq {

void LocalizationRes::Init() { LoadItemSprites(); }

void LocalizationRes::LoadItemSprites() {
  itemSpriteAtlas = Corlane::Vanta::LoadSync(_itemSpriteatlas);
  if (!itemSpriteAtlas)
    platform::Log::Warning("the item atlas " + _itemSpriteatlas + " is missing; item icons stay empty");
}

std::string LocalizationRes::GetItemIcon(const std::string& iconName) {
  if (!itemSpriteAtlas) {
    platform::Log::Error("GetItemIcon " + iconName + ": the item atlas is not loaded");
    return "";
  }
  auto sprite = AtlasCache::FindSprite(*itemSpriteAtlas, iconName);
  return sprite ? sprite->look : std::string();
}

// "coin" is looked up as "coin_EN".
std::string LocalizationRes::GetLocIcon(const std::string& name) { return GetItemIcon(name + "_EN"); }

std::string LocalizationRes::GetLocIconOr(const std::string& name, const std::string& fallback) {
  // Checked here because GetItemIcon would log an error on every request while the atlas is
  // absent.
  if (!itemSpriteAtlas) return fallback;
  std::string look = GetLocIcon(name);
  return look.empty() ? fallback : look;
}

}  // namespace Plonq
