#pragma once

namespace Corlane::Page {

// A page's layer; each has one canvas, drawn above the canvases of lower layers. Hidden is where
// cached pages wait, under an inactive canvas.
enum class E_PageLayer : int { Default = 0, Window = 1, Popup = 2, Top = 3, Hidden = 4 };
inline constexpr int kPageLayerCount = 5;

const char* LayerName(E_PageLayer layer);

}  // namespace Corlane::Page
