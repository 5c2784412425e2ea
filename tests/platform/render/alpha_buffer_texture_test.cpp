#include <gtest/gtest.h>

#include <vector>

#include "platform/render/AlphaBufferTexture.h"
#include "platform/render/Bitmap.h"
#include "platform/render/LookRasterizer.h"
#include "platform/render/TextureRegistry.h"

namespace platform {
namespace {

// A 4x2 picture, row 0 at the top: the top row red, the bottom row blue, all opaque but the last
// pixel, which is half transparent.
RgbaImage TwoRows() {
  RgbaImage img;
  img.width = 4;
  img.height = 2;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool top = y == 0;
      img.pixels.insert(img.pixels.end(),
                        {static_cast<uint8_t>(top ? 255 : 0), 0, static_cast<uint8_t>(top ? 0 : 255),
                         static_cast<uint8_t>(y == 1 && x == 3 ? 128 : 255)});
    }
  return img;
}

TEST(AlphaBufferTexture, ASmallBufferScalesUpOverThePictureAndKeepsItsColours) {
  AlphaBufferTexture tex;
  ASSERT_TRUE(tex.Create(TwoRows()));
  ASSERT_GE(tex.id(), 0);
  auto bitmap = TextureRegistry::Get(tex.id());
  ASSERT_TRUE(bitmap);
  // Shown in full until the first upload; the picture's top row is the bitmap's row 1.
  EXPECT_EQ(tex.PixelAt(0, 1).r, 1.0f);
  EXPECT_EQ(tex.PixelAt(0, 0).b, 1.0f);

  // A 2x1 buffer: its left value covers columns 0-1, its right value columns 2-3, on both rows.
  const uint64_t before = bitmap->version();
  const std::vector<uint8_t> half{255, 0};
  ASSERT_TRUE(tex.Upload(half, 2, 1));
  EXPECT_GT(bitmap->version(), before);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(tex.PixelAt(0, y).a, 1.0f);
    EXPECT_EQ(tex.PixelAt(1, y).a, 1.0f);
    EXPECT_EQ(tex.PixelAt(2, y).a, 0.0f);
    EXPECT_EQ(tex.PixelAt(3, y).a, 0.0f);
  }
  EXPECT_EQ(tex.PixelAt(2, 1).r, 1.0f) << "a hidden pixel keeps its colour";

  // Inverse: 0 shows, 255 hides, in between scales the picture's own alpha.
  const std::vector<uint8_t> cover{0, 0, 0, 255, 0, 0, 0, 0};
  ASSERT_TRUE(tex.Upload(cover, 4, 2, AlphaBufferTexture::Mode::Inverse));
  EXPECT_EQ(tex.PixelAt(3, 0).a, 0.0f);
  EXPECT_EQ(tex.PixelAt(3, 1).a, 1.0f);
  const std::vector<uint8_t> mid{0, 0, 0, 127, 0, 0, 0, 0};
  ASSERT_TRUE(tex.Upload(mid, 4, 2, AlphaBufferTexture::Mode::Inverse));
  // The half-transparent pixel at half cover: about a quarter.
  EXPECT_NEAR(tex.PixelAt(3, 0).a, 0.25f, 0.01f);
  EXPECT_EQ(tex.uploads(), 3u);
}

TEST(AlphaBufferTexture, BadBuffersChangeNothingAndReleaseUnregisters) {
  AlphaBufferTexture tex;
  EXPECT_FALSE(tex.Upload(std::vector<uint8_t>{1}, 1, 1)) << "no texture yet";
  EXPECT_FALSE(tex.Create(RgbaImage{}));
  EXPECT_EQ(tex.id(), -1);
  EXPECT_FALSE(tex.Create("white", 0, 10));
  ASSERT_TRUE(tex.Create("white", 8, 6));
  auto bitmap = TextureRegistry::Get(tex.id());
  ASSERT_TRUE(bitmap);
  const uint64_t version = bitmap->version();
  const std::vector<uint8_t> shortBuffer(5, 0);
  EXPECT_FALSE(tex.Upload(shortBuffer, 2, 3));
  EXPECT_FALSE(tex.Upload(shortBuffer, -5, -1));
  EXPECT_FALSE(tex.Upload({}, 0, 0));
  EXPECT_EQ(bitmap->version(), version);
  EXPECT_EQ(tex.PixelAt(4, 3).a, 1.0f);

  const int id = tex.id();
  tex.Release();
  EXPECT_EQ(tex.id(), -1);
  EXPECT_FALSE(TextureRegistry::Get(id));
  int scopedId = -1;
  {
    AlphaBufferTexture scoped;
    ASSERT_TRUE(scoped.Create("white", 2, 2));
    scopedId = scoped.id();
    EXPECT_TRUE(TextureRegistry::Get(scopedId));
  }
  EXPECT_FALSE(TextureRegistry::Get(scopedId)) << "freed with its owner";
  // Created again on a new size, it replaces its old texture.
  ASSERT_TRUE(tex.Create("white", 3, 3));
  const int first = tex.id();
  ASSERT_TRUE(tex.Create("white", 5, 5));
  EXPECT_FALSE(TextureRegistry::Get(first));
  EXPECT_EQ(tex.width(), 5);
}

}  // namespace
}  // namespace platform
