#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace platform {
class Image;
class RectTransform;
class Scene;
class SpriteRenderer;
class Transform;
}  // namespace platform

// The small pieces every scene builder makes: rects, images and texts on the canvas, sprites in the
// world; built the same way in each so a look set in one builder reads the same in all.
namespace Plonq::SceneBuild {

// A rect of `size` at `pos` from the `anchor` point of its parent, placed by its middle.
platform::RectTransform* Rect(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                              platform::Vec2 anchor, platform::Vec2 pos, platform::Vec2 size);
// The same, placed by its own `pivot`.
platform::RectTransform* Rect(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                              platform::Vec2 anchor, platform::Vec2 pivot, platform::Vec2 pos,
                              platform::Vec2 size);
// A rect at `pos` from its parent's middle, placed by its own middle.
platform::RectTransform* CenterRect(platform::Scene& scene, const std::string& name,
                                    platform::Transform* parent, platform::Vec2 pos, platform::Vec2 size);
// A rect that fills its parent, `inset` in from each side.
platform::RectTransform* Stretch(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                                 float inset = 0);

platform::Image* AddImage(platform::RectTransform* rt, const std::string& look, bool raycast = false);

// A bold text that takes no presses.
platform::Text* AddText(platform::RectTransform* rt, float size, platform::Color color,
                        const std::string& text = "",
                        platform::TextAnchor align = platform::TextAnchor::MiddleCenter, bool wrap = false);
// A bold, centred text whose font size, colour and words are the designer's ("fontSize", "textColor"
// and "text" of `j`), with these fallbacks.
platform::Text* AddTextFrom(platform::RectTransform* rt, const nlohmann::json& j, float size,
                            const char* color, bool wrap = false);

// A world sprite of `look`, `size` world units, at `pos` in its parent, drawn at `order`.
platform::SpriteRenderer* Sprite(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                                 const std::string& look, platform::Vec2 size, platform::Vec2 pos, int order);

}  // namespace Plonq::SceneBuild
