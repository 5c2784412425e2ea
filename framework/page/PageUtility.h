#pragma once
#include <string>

#include "framework/page/E_PageLayer.h"

namespace platform {
class Canvas;
}

namespace Corlane::Page {

class PageUtility {
 public:
  // "Canvas_" and the layer's name.
  static std::string GetCanvasName(E_PageLayer layer);
  // A new root canvas object for the layer: sorting order layer x orderSpace, scaled from the settings'
  // reference size so that the whole reference area stays visible. Null, with "Not Init" logged,
  // without the PageSettings asset.
  static platform::Canvas* CreateCanvas(E_PageLayer layer);
};

}  // namespace Corlane::Page
