/*
 * Builds the root canvas object of a page layer and names it after that layer. Creation needs both
 * the page settings and a running engine, and checks for them before it touches the scene. The
 * settings then decide the canvas's place in the drawing order and how its content scales.
 */
#include "framework/page/PageUtility.h"

#include "framework/page/PageSettings.h"
#include "framework/utils/PDebug.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace Corlane::Page {

const char* LayerName(E_PageLayer layer) {
  switch (layer) {
    case E_PageLayer::Default:
      return "Default";
    case E_PageLayer::Window:
      return "Window";
    case E_PageLayer::Popup:
      return "Popup";
    case E_PageLayer::Top:
      return "Top";
    case E_PageLayer::Hidden:
      return "Hidden";
  }
  return "Default";
}

std::string PageUtility::GetCanvasName(E_PageLayer layer) {
  return std::string("Canvas_") + LayerName(layer);
}

platform::Canvas* PageUtility::CreateCanvas(E_PageLayer layer) {
  auto settings = SettingsBase::GetSettings<PageSettings>();
  platform::Engine* engine = platform::Engine::Current();
  if (!settings || !engine) {
    PDebug::LogError("Not Init");
    return nullptr;
  }
  // Must come before the settings are used below: it rules out a zero target size, which is a
  // divisor, and an order spacing outside 0 to 100000.
  settings->Sanitize();
  auto* go = engine->scene().CreateObject(GetCanvasName(layer));
  go->AddComponent<platform::RectTransform>();
  auto* canvas = go->AddComponent<platform::Canvas>();
  // The layer's numeric value sets its band: at the default spacing of 200, a layer of value 2
  // gets order 400.
  canvas->sortingOrder = static_cast<int>(layer) * settings->orderSpace;
  auto* scaler = go->AddComponent<platform::CanvasScaler>();
  scaler->uiScaleMode = platform::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {settings->targetScreenSize.x, settings->targetScreenSize.y};
  // "Expand": follow whichever side needs the smaller scale, so the reference area fits whole.
  const float sx = static_cast<float>(platform::Renderer::kLogicalWidth) / settings->targetScreenSize.x;
  // With a logical screen of 1440 x 1920 and a target of 720 x 1280, sx is 2 and sy is 1.5, so the
  // height is matched.
  const float sy = static_cast<float>(platform::Renderer::kLogicalHeight) / settings->targetScreenSize.y;
  scaler->matchWidthOrHeight = sx <= sy ? 0.0f : 1.0f;
  // Presses reach every canvas through the one UI event system; no per-canvas ray caster is needed.
  return canvas;
}

}  // namespace Corlane::Page
