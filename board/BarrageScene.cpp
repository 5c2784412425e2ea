/*
 * Builds the winner ticker in two steps, from a config whose values have fallbacks in the code.
 * First it registers a template that makes one text line, then it creates the ticker object under
 * the main screen with a masked background panel inside. The ticker component receives the panel
 * and the template's name, which is its link to the registered factory.
 */
#include "board/BarrageScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "board/MainGameUI.h"
#include "board/ZivuvurBarrageUI.h"
#include "common/SceneValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/barrage";

}  // namespace

ZivuvurBarrageUI* BarrageScene::Build(Scene& scene, MainGameUI* screen) {
  if (!screen) {
    platform::Log::Error("winner ticker: no main screen to sit on");
    return nullptr;
  }
  const json cfg = SceneValues::Load(kConfigPath, "winner ticker");
  const json& line = Obj(cfg, "line");
  const Vec2 lineSize = V2(line, "size", {740, 56});
  const float fontSize = F(line, "fontSize", 26);
  const platform::Color color = C(line, "textColor", "#FFFFFF");
  const std::string name = S(line, "template", "Board/BarrageLine");
  // The size, font size and colour are captured by value, because the factory can run after Build
  // has returned and the config is gone.
  scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) {
    platform::GameObject* go = s.CreateObject("BarrageLine", parent);
    go->AddComponent<RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, lineSize);
    auto* text = go->AddComponent<platform::Text>();
    text->setFontSize(fontSize);
    text->setColor(color);
    text->alignment = platform::TextAnchor::MiddleCenter;
    text->wrap = false;
    // A line stays on one row, and its font may shrink from the configured size, 26 by default,
    // down to 16.
    text->bestFit = true;
    text->minSize = 16;
    text->maxSize = fontSize;
    text->raycastTarget = false;
    return go;
  });

  // Lives until Build returns, so the ticker's fields are assigned while it is still open.
  Scene::BuildScope build(scene);
  platform::GameObject* go = scene.CreateObject("ZivuvurBarrageUI", &screen->transform());
  // Anchored to the screen's top centre: the default -342 puts the ticker's middle 342 units below
  // the top edge.
  go->AddComponent<RectTransform>()->SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                               V2(cfg, "position", {0, -342}), V2(cfg, "size", {760, 60}));
  platform::GameObject* panelGo = scene.CreateObject("barragePanel", &go->transform());
  auto* panel = panelGo->AddComponent<RectTransform>();
  // Anchors spanning the parent with no extra size make the panel exactly as large as the ticker.
  panel->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* bg = panelGo->AddComponent<platform::Image>();
  bg->setSprite(S(cfg, "look", "barrage_bg"));
  bg->raycastTarget = false;
  panelGo->AddComponent<platform::RectMask2D>();
  auto* ticker = go->AddComponent<ZivuvurBarrageUI>();
  ticker->barragePanel = panel;
  ticker->lineTemplate = name;
  return ticker;
}

}  // namespace Plonq
