#pragma once
#include <memory>
#include <unordered_map>

namespace platform {

class Bitmap;

// Bitmaps that draw commands can show by id (DrawCmd::textureId). The
// renderer uploads a bitmap again whenever its version changed.
class TextureRegistry {
 public:
  // A fresh id (ids are never reused); -1 for a null bitmap.
  static int Register(std::shared_ptr<Bitmap> bitmap);
  static void Unregister(int id);
  // Null for an unknown id.
  static std::shared_ptr<Bitmap> Get(int id);
  static size_t count();
  static void Clear();

 private:
  static std::unordered_map<int, std::shared_ptr<Bitmap>>& map();
};

}  // namespace platform
