#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameView.h"
#include "platform/render/LruCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;
struct SDL_Rect;

namespace platform {

struct Look;

// Draws a sorted DrawList into an SDL renderer (a window's or a software one
// over a surface): looks become cached textures per size bucket, text pieces
// cached white textures tinted per draw, bitmaps streaming textures that
// follow their version. One drawer per SDL renderer; it owns its textures.
class FrameDrawer {
 public:
  explicit FrameDrawer(SDL_Renderer* renderer);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Clears the target (bars black, the frame in the background colour) and
  // draws every command in list order.
  void Draw(const DrawList& list, const FrameView& view);

  // The pixel size a look is rasterised at for a drawn size: exact up to 24
  // px, then quarter-octave steps rounded up, so the sizes a scale tween runs
  // through share a few textures.
  static int SizeBucket(float pixels);
  // The texture size for a drawn width and height (pixels).
  static void RasterSize(float width, float height, int& outWidth, int& outHeight);

  size_t cachedLooks() const { return looks_.size(); }
  size_t cachedTexts() const { return texts_.size(); }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const;
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  struct CachedTexture {
    TexturePtr texture;
    int width = 0, height = 0;
  };
  struct BitmapTexture {
    TexturePtr texture;
    int width = 0, height = 0;
    uint64_t version = 0;
  };
  // Command-local (pixels, y up, around the centre) to output pixels.
  struct Placement {
    Vec2 center;  // output pixels
    float cs = 1, sn = 0;
    Vec2 Apply(Vec2 local) const {
      return {center.x + local.x * cs - local.y * sn, center.y - (local.x * sn + local.y * cs)};
    }
  };

  void DrawCommand(const DrawCmd& cmd);
  void DrawQuad(const DrawCmd& cmd, const Placement& at, float unit);
  void DrawText(const DrawCmd& cmd, const Placement& at, float unit);
  SDL_Texture* LookTexture(const std::string& name, const Look& look, float width, float height);
  const CachedTexture* TextTexture(const std::string& text, int pixelSize, bool bold);
  SDL_Texture* BitmapTextureFor(int id);
  bool ApplyClip(const DrawCmd& cmd);
  void Submit(SDL_Texture* texture);
  // Draws a texture (or part of it) into a rectangle centred at `center`,
  // turned about the point `pivot` away from that centre (pixels, y down).
  void Copy(SDL_Texture* texture, const SDL_Rect* src, Vec2 center, Vec2 size, float rotation, Vec2 pivot,
            bool flipX, bool flipY, SDL_Color tint);
  void SweepBitmaps();

  SDL_Renderer* renderer_;
  FrameView view_;
  LruCache<CachedTexture> looks_;
  LruCache<CachedTexture> texts_;
  std::unordered_map<int, BitmapTexture> bitmaps_;
  std::set<int> missingTextures_;
  uint64_t lookVersion_ = 0;
  std::string key_;  // scratch for cache keys
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> polygon_;
  std::vector<float> lineX_;
  int frameRect_[4] = {0, 0, 0, 0};  // x, y, w, h: the logical frame in output pixels
  int clip_[4] = {-1, -1, -1, -1};   // the clip set on the renderer
};

}  // namespace platform
