#pragma once
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace platform::test {

using plonq::test::LogCapture;
using plonq::test::TempDir;

// Draws the commands it holds; registered while it lives.
class CmdDrawable : public Drawable {
 public:
  CmdDrawable() { DrawRegistry::Add(this); }
  ~CmdDrawable() override { DrawRegistry::Remove(this); }
  void CollectDraws(DrawList& out) override {
    for (auto& c : cmds) out.Add(c);
  }
  std::vector<DrawCmd> cmds;
};

inline DrawCmd ScreenQuad(Vec2 center, Vec2 size, Color color, std::string look = "") {
  DrawCmd c;
  c.space = DrawSpace::Screen;
  c.center = center;
  c.size = size;
  c.color = color;
  c.look = std::move(look);
  return c;
}

// A PNG read back with SDL_image, in RGBA.
class Png {
 public:
  explicit Png(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Png() {
    if (s_) SDL_FreeSurface(s_);
  }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;
  bool ok() const { return s_ != nullptr; }
  int width() const { return s_ ? s_->w : 0; }
  int height() const { return s_ ? s_->h : 0; }
  // Pixel at image coordinates (top-left origin).
  Color At(int x, int y) const {
    if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return Color::clear();
    const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  // Pixel at a logical screen point (lower-left origin, y up) of a frame
  // that fills the image.
  Color AtLogical(Vec2 p) const {
    float s = width() / 540.0f;
    return At(static_cast<int>(p.x * s), static_cast<int>((960.0f - p.y) * s));
  }

 private:
  SDL_Surface* s_ = nullptr;
};

// A test's screenshot: written to PLONQ_KEEP_SHOTS (and kept, its path printed) when that is set,
// otherwise to the temp folder and deleted once read back, so test runs leave no files behind.
template <class Renderer>
std::unique_ptr<Png> TakeShot(Renderer& renderer, const std::string& file) {
  const char* keep = std::getenv("PLONQ_KEEP_SHOTS");
  const std::string folder = keep ? keep : ::testing::TempDir();
  const std::string path = folder + "/" + file + "_" + std::to_string(::getpid()) + ".png";
  EXPECT_TRUE(renderer.SaveScreenshot(path)) << path;
  auto png = std::make_unique<Png>(path);
  if (keep) {
    std::cout << "screenshot: " << path << "\n";
  } else {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  return png;
}

inline bool Near(Color a, Color b, float tol = 0.04f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

inline std::string ColorText(Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace platform::test
