/*
 * Outlines a world text with eight child texts. Start remembers the text and creates the children;
 * LateUpdate then copies the text's content and style to them and places them around it in screen
 * space. The screen size used for doubling the distance is one setting shared by all outlines.
 */
#include "helpers/display/M_TextOutline.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"

namespace Plonq {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::WorldText;

// Copies sit this much farther from the camera than the text, so they draw behind it.
constexpr float kBehind = 0.001f;

// A function-local static is built on first use, so it is ready whenever the setter or getter is
// first called.
Vec2& ScreenPixelsSetting() {
  static Vec2 size{static_cast<float>(platform::Renderer::kLogicalWidth),
                   static_cast<float>(platform::Renderer::kLogicalHeight)};
  return size;
}

}  // namespace

void M_TextOutline::SetScreenPixels(Vec2 size) { ScreenPixelsSetting() = size; }
Vec2 M_TextOutline::ScreenPixels() { return ScreenPixelsSetting(); }

Vec3 M_TextOutline::Direction(int i) {
  if (i < 0) return {0, 0, 0};
  static constexpr Vec3 kDirections[kCopies] = {{0, 1, 0},  {1, 1, 0},   {1, 0, 0},  {1, -1, 0},
                                                {0, -1, 0}, {-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}};
  // Indexes past the table wrap round: 9 gives entry 1, {1, 1, 0}. Diagonals are not normalised,
  // so at distance 2 that copy sits 2 pixels off on both axes.
  return kDirections[i % kCopies];
}

void M_TextOutline::Start() {
  auto* text = GetComponent<WorldText>();
  if (!text) {
    platform::Log::Warning("M_TextOutline: '" + gameObject().name() + "' has no world text to outline");
    return;
  }
  text_ = text;
  for (int i = 0; i < kCopies; ++i) {
    platform::GameObject* copy = gameObject().scene().CreateObject("outline", &transform());
    // With a local scale of 1 the copy takes its size from the text's own object.
    copy->transform().setLocalScale({1, 1, 1});
    auto* t = copy->AddComponent<WorldText>();
    t->setSortingLayer(text->sortingLayer());
    t->setSortingOrder(text->sortingOrder());
  }
}

void M_TextOutline::LateUpdate() {
  WorldText* text = text_.get();
  platform::Camera* camera = platform::Camera::main();
  if (!text || !camera) return;
  const Vec3 position = transform().position();
  const Vec2 screen = camera->WorldToScreenPoint(position.xy());
  // Squaring makes the outline fade faster than the text: a text alpha of 0.5 gives 0.25.
  outlineColor.a = text->color().a * text->color().a;
  const Vec2 pixels = ScreenPixels();
  // One side above the limit is enough, and the limit itself does not count: with 1024, 1080 wide
  // doubles and 540x960 does not.
  const bool large =
      pixels.x > static_cast<float>(doubleResolution) || pixels.y > static_cast<float>(doubleResolution);
  const float distance = resolutionDependant && large ? pixelSize * 2 : pixelSize;

  const auto& children = transform().children();
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    auto* copy = children[i]->gameObject().GetComponent<WorldText>();
    if (!copy) continue;
    copy->setColor(outlineColor);
    copy->setText(text->text());
    copy->setAlign(text->align());
    copy->setFontSize(text->fontSize());
    copy->setBold(text->bold());
    copy->setRichText(text->richText());
    copy->setBoxSize(text->boxSize());
    const Vec3 d = Direction(i);
    // The offset is added in screen pixels and then converted back, so the outline's width does
    // not depend on the camera's zoom.
    const Vec2 at = camera->ScreenToWorldPoint(screen + Vec2{d.x, d.y} * distance);
    children[i]->setPosition({at.x, at.y, position.z + kBehind});
    copy->setSortingLayer(text->sortingLayer());
  }
}

}  // namespace Plonq
