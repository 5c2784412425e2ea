#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class DrawSpace { World, Screen };
enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// One thing to draw this frame: a quad (plain, a sprite look, or a bitmap)
// or a text block. World commands are in world units through the main
// camera; screen commands are in logical screen pixels (540x960, origin
// lower-left, y up).
struct DrawCmd {
  DrawSpace space = DrawSpace::World;
  // World: by sorting layer, then order, then farther z first (a larger z is
  // farther from the camera), then submission.
  // Screen: by sortingOrder (the canvas order), then submission (hierarchy order).
  int sortingLayer = 0;
  int sortingOrder = 0;
  float z = 0;

  Vec2 center;
  Vec2 size;  // a negative side mirrors the quad
  float rotation = 0;  // degrees, counter-clockwise
  std::string look;    // sprite look name; empty: a plain rectangle in `color`
  Color color = Color::white();
  bool flipX = false, flipY = false;

  FillMethod fill = FillMethod::None;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;

  // Text, when not empty: laid out inside the quad. Supports the rich-text
  // tags <color=#RRGGBB[AA]>, <size=N>, <b> when `richText` is set. A text
  // command draws only its text, unless it also names a look or a texture,
  // which is then drawn behind it. <size=N> is in fontSize's units.
  std::string text;
  float fontSize = 0;  // pixels (screen) or world units (world)
  TextAnchor align = TextAnchor::MiddleCenter;
  bool bold = false;
  bool richText = true;
  bool wrap = true;

  bool hasClip = false;  // screen-space clip rectangle
  Rect clip;
  int textureId = -1;  // a bitmap of the TextureRegistry instead of a look
};

class DrawList {
 public:
  void Add(DrawCmd cmd) { cmds_.push_back(std::move(cmd)); }
  const std::vector<DrawCmd>& commands() const { return cmds_; }
  std::vector<DrawCmd>& commands() { return cmds_; }
  void Clear() { cmds_.clear(); }

 private:
  std::vector<DrawCmd> cmds_;
};

// Something that puts draw commands in the frame's list. World sprites and
// UI canvases register themselves while enabled.
class Drawable {
 public:
  Drawable() = default;
  // A copy is a new drawable: it is not registered until it adds itself.
  Drawable(const Drawable&) {}
  Drawable& operator=(const Drawable&) { return *this; }
  virtual ~Drawable() = default;
  virtual void CollectDraws(DrawList& out) = 0;

 private:
  friend class DrawRegistry;
  // Its place in the registry's list, -1 when not registered: adding and removing cost no search.
  long drawSlot_ = -1;
};

// Every enabled drawable of the process.
class DrawRegistry {
 public:
  static void Add(Drawable* d);
  static void Remove(Drawable* d);
  // Every registered drawable, in registration order.
  static const std::vector<Drawable*>& all();
  // Collects every registered drawable's commands, sorted for drawing.
  static void Collect(DrawList& out);

 private:
  // Closes the holes that removals left, keeping the order.
  static void Compact();
};

}  // namespace platform
