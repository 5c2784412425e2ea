/*
 * Pins down how Bitmap counts erased pixels and how TextureRegistry hands out ids. An erase
 * returns the number of pixels it newly cleared, clearedPixels keeps the running total and
 * RevealedShare divides that by the bitmap's area, so the tests check these against one another.
 * Brush results are compared with ideal areas within a tolerance, because whole pixels only
 * approximate a round edge.
 */
#include "platform/render/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/render/TextureRegistry.h"

namespace platform {
namespace {

const Color kGrey{0.6f, 0.6f, 0.6f, 1};

TEST(Bitmap, EraseCircleClearsAboutPiRSquared) {
  for (float r : {3.0f, 10.0f, 25.5f}) {
    Bitmap b(200, 200, kGrey);
    int cleared = b.EraseCircle({100, 100}, r);
    float area = kPi * r * r;
    // The fixed 4 carries the small radii: at r = 3 the area is about 28.3 and five percent would
    // allow only 1.4 pixels.
    EXPECT_NEAR(cleared, area, area * 0.05f + 4) << "radius " << r;
    EXPECT_EQ(b.clearedPixels(), cleared);
    EXPECT_NEAR(b.RevealedShare(), cleared / 40000.0f, 1e-6);
    // Inside is clear, just outside is untouched.
    EXPECT_EQ(b.GetPixel(100, 100).a, 0.0f);
    // The cast drops the fraction, so 2 is added to get past the rim: for 25.5 this probes x =
    // 127, which is 27 from the centre.
    EXPECT_EQ(b.GetPixel(100 + static_cast<int>(r) + 2, 100).a, 1.0f);
  }
}

TEST(Bitmap, ErasingTheSamePlaceTwiceCountsOnce) {
  Bitmap b(100, 100, kGrey);
  int first = b.EraseCircle({50, 50}, 10);
  uint64_t v = b.version();
  EXPECT_EQ(b.EraseCircle({50, 50}, 10), 0);
  EXPECT_EQ(b.version(), v);  // nothing changed: no re-upload
  // An overlapping brush counts only the new pixels.
  int second = b.EraseCircle({60, 50}, 10);
  EXPECT_GT(second, 0);
  EXPECT_LT(second, first);
  EXPECT_EQ(b.clearedPixels(), first + second);
  EXPECT_GT(b.version(), v);
}

TEST(Bitmap, EraseLineSweepsACapsule) {
  Bitmap b(300, 100, kGrey);
  const float r = 8, len = 200;
  int cleared = b.EraseLine({50, 50}, {50 + len, 50}, r);
  // A rectangle of 16 by 200 plus two half discs, about 3200 + 201 = 3401 pixels.
  float area = 2 * r * len + kPi * r * r;
  EXPECT_NEAR(cleared, area, area * 0.03f);
  // No gaps along the drag, even between pixel centres.
  for (int x = 50; x <= 250; ++x) EXPECT_EQ(b.GetPixel(x, 50).a, 0.0f) << x;
  // A zero-length line is a dab.
  Bitmap dab(50, 50, kGrey);
  EXPECT_EQ(dab.EraseLine({25, 25}, {25, 25}, 5), Bitmap(50, 50, kGrey).EraseCircle({25, 25}, 5));
}

TEST(Bitmap, BrushesAreClippedAndBadInputIsHarmless) {
  Bitmap b(40, 30, kGrey);
  // Half the brush is off the left edge.
  int cleared = b.EraseCircle({0, 15}, 6);
  EXPECT_NEAR(cleared, kPi * 36 / 2, 8);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(b.EraseCircle({nan, 1}, 5), 0);
  EXPECT_EQ(b.EraseCircle({5, 5}, nan), 0);
  EXPECT_EQ(b.EraseCircle({5, 5}, -3), 0);
  EXPECT_EQ(b.EraseLine({0, 0}, {inf, 0}, 3), 0);
  // Finite, so a check for NaN and infinity lets it through. It must be clipped before any
  // conversion to int, where a value this large is undefined behaviour.
  EXPECT_EQ(b.EraseCircle({-1e30f, 1e30f}, 4), 0);
  // A brush larger than everything clears everything, once.
  b.EraseCircle({20, 15}, 1e30f);
  EXPECT_FLOAT_EQ(b.RevealedShare(), 1.0f);
  // The half disc erased earlier is not counted again, so the total stops at exactly 1200.
  EXPECT_EQ(b.clearedPixels(), 40 * 30);
}

TEST(Bitmap, FillAndSetPixelKeepTheCount) {
  Bitmap b(10, 10, kGrey);
  EXPECT_EQ(b.RevealedShare(), 0.0f);
  b.SetPixel(3, 4, Color::clear());
  b.SetPixel(3, 4, Color::clear());  // already clear
  EXPECT_EQ(b.clearedPixels(), 1);
  // The count also goes down: making a cleared pixel opaque takes it back out of the total.
  b.SetPixel(3, 4, Color::white());
  EXPECT_EQ(b.clearedPixels(), 0);
  b.SetPixel(-1, 99, Color::clear());  // outside: ignored
  EXPECT_EQ(b.clearedPixels(), 0);
  b.Fill(Color::clear());
  EXPECT_FLOAT_EQ(b.RevealedShare(), 1.0f);
  b.Fill(kGrey);
  EXPECT_FLOAT_EQ(b.RevealedShare(), 0.0f);
  // Row 0 is the bottom row, as pixel y = 0 is.
  b.SetPixel(0, 0, Color{1, 0, 0, 1});
  EXPECT_EQ(b.pixels()[0], 255);
  EXPECT_EQ(b.pixels()[1], 0);
}

TEST(Bitmap, DegenerateSizes) {
  // There are no pixels to divide by, and the share is defined as 0 for that case.
  Bitmap empty(0, 5);
  EXPECT_EQ(empty.RevealedShare(), 0.0f);
  EXPECT_EQ(empty.EraseCircle({0, 0}, 3), 0);
  Bitmap huge(1 << 20, 2);  // clamped instead of asking for gigabytes
  EXPECT_LE(huge.width(), 8192);
  Bitmap negative(-4, -4);
  EXPECT_EQ(negative.width(), 0);
}

TEST(TextureRegistry, IdsAreUniqueAndNeverReused) {
  auto a = std::make_shared<Bitmap>(2, 2);
  int ia = TextureRegistry::Register(a);
  int ib = TextureRegistry::Register(std::make_shared<Bitmap>(3, 3));
  EXPECT_GE(ia, 0);
  EXPECT_NE(ia, ib);
  EXPECT_EQ(TextureRegistry::Get(ia), a);
  TextureRegistry::Unregister(ia);
  EXPECT_EQ(TextureRegistry::Get(ia), nullptr);
  int ic = TextureRegistry::Register(std::make_shared<Bitmap>(1, 1));
  // A stale id must find nothing rather than a newer picture, so the freed number is not handed
  // out again.
  EXPECT_NE(ic, ia);
  EXPECT_EQ(TextureRegistry::Register(nullptr), -1);
  EXPECT_EQ(TextureRegistry::Get(-1), nullptr);
  TextureRegistry::Unregister(ib);
  TextureRegistry::Unregister(ic);
}

}  // namespace
}  // namespace platform
