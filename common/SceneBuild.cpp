/*
 * Builds UI rects, images, texts and world sprites for scene code. The rect functions create an
 * object under the given parent, add a RectTransform and set its layout; AddImage and AddText then
 * put a component on the object of such a rect. The returned pointers let the caller adjust the
 * result further. The rect passed to the Add functions is used without a check, so it must not be
 * null.
 */
#include "common/SceneBuild.h"

#include "common/SceneValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Plonq::SceneBuild {

using platform::RectTransform;
using platform::Vec2;

RectTransform* Rect(platform::Scene& scene, const std::string& name, platform::Transform* parent, Vec2 anchor,
                    Vec2 pos, Vec2 size) {
  return Rect(scene, name, parent, anchor, {0.5f, 0.5f}, pos, size);
}

RectTransform* Rect(platform::Scene& scene, const std::string& name, platform::Transform* parent, Vec2 anchor,
                    Vec2 pivot, Vec2 pos, Vec2 size) {
  platform::GameObject* go = scene.CreateObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // Passing the same point as both anchors makes `size` the rect's own size, independent of the
  // parent's.
  rt->SetLayout(anchor, anchor, pivot, pos, size);
  return rt;
}

RectTransform* CenterRect(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                          Vec2 pos, Vec2 size) {
  return Rect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

RectTransform* Stretch(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                       float inset) {
  platform::GameObject* go = scene.CreateObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // The anchors span the parent, so the size is a difference from the parent's: an inset of 10 in
  // a parent 400 wide gives -20, a width of 380 with 10 free on each side. A negative inset
  // reaches past the parent.
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0 - 2 * inset, 0 - 2 * inset});
  return rt;
}

platform::Image* AddImage(RectTransform* rt, const std::string& look, bool raycast) {
  auto* img = rt->gameObject().AddComponent<platform::Image>();
  img->setSprite(look);
  img->raycastTarget = raycast;
  return img;
}

platform::Text* AddText(RectTransform* rt, float size, platform::Color color, const std::string& text,
                        platform::TextAnchor align, bool wrap) {
  auto* t = rt->gameObject().AddComponent<platform::Text>();
  t->setFontSize(size);
  t->setColor(color);
  t->alignment = align;
  t->bold = true;
  t->wrap = wrap;
  // Keeps a label from taking the presses meant for what lies beneath it.
  t->raycastTarget = false;
  t->setText(text);
  return t;
}

platform::Text* AddTextFrom(RectTransform* rt, const nlohmann::json& j, float size, const char* color,
                            bool wrap) {
  // Read in this order, so a damaged file's warnings come out as the values stand.
  const float fontSize = SceneValues::F(j, "fontSize", size);
  const platform::Color textColor = SceneValues::C(j, "textColor", color);
  // C++ does not fix the order in which arguments are evaluated, so the size and colour are read
  // into locals first and the text is the one read left in this call.
  return AddText(rt, fontSize, textColor, SceneValues::S(j, "text", ""), platform::TextAnchor::MiddleCenter,
                 wrap);
}

platform::SpriteRenderer* Sprite(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                                 const std::string& look, Vec2 size, Vec2 pos, int order) {
  platform::GameObject* go = scene.CreateObject(name, parent);
  // The position is local to the parent with a depth of 0, so the sprite lies in its parent's
  // plane and `order` sets how it is layered.
  go->transform().setLocalPosition({pos.x, pos.y, 0});
  auto* sr = go->AddComponent<platform::SpriteRenderer>();
  sr->setSprite(look);
  sr->setSize(size);
  sr->setSortingOrder(order);
  return sr;
}

}  // namespace Plonq::SceneBuild
