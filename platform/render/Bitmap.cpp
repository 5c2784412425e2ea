/*
 * Holds an RGBA image in memory, edits it and keeps a running count of its fully transparent
 * pixels. Whole-image writes recount that number, while single-pixel writes and the brushes adjust
 * it by the difference, so RevealedShare needs no scan. Both brushes work out a bounding box and a
 * distance test and hand them to EraseWhere, which does the clearing. Any new code that writes
 * alpha must update the count and the version as well.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace platform {
namespace {
// Rounds to the nearest byte: 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f)); }
// A pixel bound of a brush, kept in range before the cast (a huge radius
// must not overflow the int).
int PixelBound(float v, int limit) {
  // The limits lie just outside the picture, so a brush wholly off one side still yields an empty
  // box after clipping: at width 100 a far right start becomes 101, past the last column 99.
  return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(limit) + 1.0f));
}
// Larger than any screen this game draws; a bad size must not ask for gigabytes.
constexpr int kMaxSide = 8192;
}  // namespace

// The buffer is sized from the clamped members, which relies on width_ and height_ being declared
// before pixels_.
Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  if (width_ != width || height_ != height)
    Log::Warning("Bitmap size " + std::to_string(width) + "x" + std::to_string(height) + " clamped to " +
                 std::to_string(width_) + "x" + std::to_string(height_));
  Fill(fill);
}

void Bitmap::Fill(Color c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
  // Tests the stored byte, not the float: an alpha of 0.001 rounds to 0 and counts as cleared.
  cleared_ = px[3] == 0 ? width_ * height_ : 0;
  ++version_;
}

void Bitmap::SetPixel(int x, int y, Color c) {
  if (!Contains(x, y)) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  bool wasClear = p[3] == 0;
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  // Adds 1 when the pixel turns clear, subtracts 1 when it stops being clear, and otherwise adds
  // 0.
  cleared_ += (p[3] == 0 ? 1 : 0) - (wasClear ? 1 : 0);
  ++version_;
}

Color Bitmap::GetPixel(int x, int y) const {
  if (!Contains(x, y)) return Color::clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Bitmap::CopyPixels(std::span<const uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) return false;
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  int cleared = 0;
  // Starts at 3 to visit only the alpha byte of each pixel.
  for (size_t i = 3; i < pixels_.size(); i += 4) cleared += pixels_[i] == 0 ? 1 : 0;
  cleared_ = cleared;
  ++version_;
  return true;
}

template <class Inside>
int Bitmap::EraseWhere(int x0, int y0, int x1, int y1, Inside inside) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  int newly = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      uint8_t& a = AlphaAt(x, y);
      // Pixels that are already clear are skipped, so overlapping strokes count each one once. The
      // 0.5 offsets test the pixel's centre.
      if (a != 0 && inside(Vec2{x + 0.5f, y + 0.5f})) {
        a = 0;
        ++newly;
      }
    }
  // A stroke that clears nothing leaves the version alone and so causes no new upload.
  if (newly > 0) {
    cleared_ += newly;
    ++version_;
  }
  return newly;
}

int Bitmap::EraseCircle(Vec2 center, float radius) {
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones.
  if (!(radius > 0) || !std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
  float r2 = radius * radius;
  return EraseWhere(
      PixelBound(std::floor(center.x - radius), width_), PixelBound(std::floor(center.y - radius), height_),
      PixelBound(std::ceil(center.x + radius), width_), PixelBound(std::ceil(center.y + radius), height_),
      [&](Vec2 p) { return (p - center).sqrLength() <= r2; });
}

int Bitmap::EraseLine(Vec2 from, Vec2 to, float radius) {
  if (!(radius > 0) || !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
      !std::isfinite(to.y))
    return 0;
  Vec2 d = to - from;
  float len2 = d.sqrLength();
  // A stroke with almost no length is a dot; going on would divide by a near-zero len2 below.
  if (len2 < 1e-12f) return EraseCircle(from, radius);
  float r2 = radius * radius;
  // Every pixel within `radius` of the segment: the capsule the brush sweeps.
  auto inside = [&](Vec2 p) {
    // Position of the nearest segment point, 0 at from and 1 at to. For a stroke from (0,0) to
    // (10,0), the point (12,0) gives 1.2, clamped to 1, so its distance is 2 from the end; this
    // rounds the caps.
    float t = std::clamp(Vec2::Dot(p - from, d) / len2, 0.0f, 1.0f);
    return (p - (from + d * t)).sqrLength() <= r2;
  };
  return EraseWhere(PixelBound(std::floor(std::min(from.x, to.x) - radius), width_),
                    PixelBound(std::floor(std::min(from.y, to.y) - radius), height_),
                    PixelBound(std::ceil(std::max(from.x, to.x) + radius), width_),
                    PixelBound(std::ceil(std::max(from.y, to.y) + radius), height_), inside);
}

// Counts every pixel with alpha 0, including those transparent before any erasing; an empty bitmap
// gives 0.
float Bitmap::RevealedShare() const {
  int total = width_ * height_;
  return total > 0 ? static_cast<float>(cleared_) / static_cast<float>(total) : 0.0f;
}

}  // namespace platform
