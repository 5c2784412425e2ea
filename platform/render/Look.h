#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// How a sprite name is drawn: a flat shape with optional outline, gradient,
// highlight, extra layers and a centred label. Lengths are shares of the
// shape's smaller side, so a look reads the same at any size.
struct Look {
  enum class Shape { Rect, RoundRect, Circle, Ellipse, Ring, Triangle, Diamond, Star };

  Shape shape = Shape::Rect;
  Color color = Color::white();
  bool gradient = false;  // top to bottom instead of `color`
  Color gradientTop, gradientBottom;
  bool outline = false;
  Color outlineColor = Color::black();
  float outlineWidth = 0.08f;
  float radius = 0.25f;      // roundrect corners
  float thickness = 0.3f;    // ring: share of the outer radius
  int points = 5;            // star
  float innerRatio = 0.45f;  // star: inner radius / outer radius
  float rotation = 0;        // degrees, turns triangle, diamond and star inside the quad
  float shine = 0;           // 0..1: a soft highlight at the upper left

  // Drawn on top in order, each inside a part of the quad.
  struct Layer;
  std::vector<Layer> layers;

  std::string label;
  Color labelColor = Color::white();
  bool labelBold = true;
  float labelSize = 0.5f;  // font height as a share of the quad height
  bool labelOutline = false;
  Color labelOutlineColor = Color::black();

  Vec2 nativeSize{100, 100};  // logical pixels, for a UI image's native size
};

struct Look::Layer {
  Look look;
  Vec2 scale{1, 1};   // share of the quad
  Vec2 offset{0, 0};  // centre offset, as a share of the quad (y up)
};

}  // namespace platform
