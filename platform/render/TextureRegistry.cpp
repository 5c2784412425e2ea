/*
 * Keeps a process-wide table of shared bitmaps by id, owning a reference to each until it is
 * unregistered or the table is cleared.
 */
#include "platform/render/TextureRegistry.h"

#include "platform/render/Bitmap.h"

namespace platform {
namespace {
// Kept apart from the map, so Clear does not restart the numbering.
int g_nextId = 1;
}

std::unordered_map<int, std::shared_ptr<Bitmap>>& TextureRegistry::map() {
  static std::unordered_map<int, std::shared_ptr<Bitmap>> m;
  return m;
}

int TextureRegistry::Register(std::shared_ptr<Bitmap> bitmap) {
  if (!bitmap) return -1;
  int id = g_nextId++;
  map()[id] = std::move(bitmap);
  return id;
}

void TextureRegistry::Unregister(int id) { map().erase(id); }

std::shared_ptr<Bitmap> TextureRegistry::Get(int id) {
  auto it = map().find(id);
  return it == map().end() ? nullptr : it->second;
}

size_t TextureRegistry::count() { return map().size(); }

void TextureRegistry::Clear() { map().clear(); }

}  // namespace platform
