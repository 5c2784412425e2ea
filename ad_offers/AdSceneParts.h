#pragma once
// The pieces the ad offers' scene builders share, on top of the common scene pieces: centred texts,
// buttons with their label, the video spinner and filled bars, so every offer dialog reads alike.
#include <string>

#include "common/SceneBuild.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Plonq::AdSceneParts {

using SceneBuild::Rect;
// A rect at `pos` from its parent's middle.
inline platform::RectTransform* Rect(platform::Scene& scene, const std::string& name,
                                     platform::Transform* parent, platform::Vec2 pos, platform::Vec2 size) {
  return SceneBuild::CenterRect(scene, name, parent, pos, size);
}
inline platform::Image* Img(platform::RectTransform* rt, const std::string& look, bool raycast = false) {
  return SceneBuild::AddImage(rt, look, raycast);
}
// A bold, centred, wrapping text that takes no presses.
inline platform::Text* Txt(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                           platform::Vec2 pos, platform::Vec2 size, float fontSize,
                           const platform::Color& color) {
  return SceneBuild::AddText(Rect(scene, name, parent, pos, size), fontSize, color, "",
                             platform::TextAnchor::MiddleCenter, true);
}
inline platform::Text* Txt(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                           platform::Vec2 pos, platform::Vec2 size, float fontSize,
                           const char* color = "#FFFFFF") {
  return Txt(scene, name, parent, pos, size, fontSize, platform::Color::FromHex(color));
}
// A pressable picture with an optional label across it.
inline platform::Button* Btn(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                             platform::Vec2 pos, platform::Vec2 size, const std::string& look,
                             const std::string& label = "") {
  platform::RectTransform* rt = Rect(scene, name, parent, pos, size);
  Img(rt, look, true);
  if (!label.empty()) Txt(scene, "label", &rt->transform(), {0, 0}, size, 44)->setText(label);
  return rt->gameObject().AddComponent<platform::Button>();
}
// The spinner shown while a video is awaited; hidden until then.
inline platform::GameObject* Spinner(platform::Scene& scene, const std::string& name,
                                     platform::Transform* parent, platform::Vec2 pos) {
  platform::RectTransform* rt = Rect(scene, name, parent, pos, {80, 80});
  Img(rt, "ad_spinner");
  rt->gameObject().SetActive(false);
  return &rt->gameObject();
}
// A picture filled by its fill amount, centred in its parent.
inline platform::Image* Fill(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                             platform::Vec2 size, const std::string& look) {
  platform::Image* img = Img(Rect(scene, name, parent, {0, 0}, size), look);
  img->type = platform::Image::Type::Filled;
  return img;
}

}  // namespace Plonq::AdSceneParts
