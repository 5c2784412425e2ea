#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UiDrawState.h"

namespace platform {

class Graphic;
class RectTransform;

// A screen-space overlay canvas. A root canvas covers the 540x960 screen:
// its rect is the screen divided by the scale factor (a CanvasScaler on the
// same object sets it) and its Transform sits at the screen centre scaled by
// that factor, so positions below it are screen pixels. The canvas draws its
// subtree in hierarchy order at `sortingOrder`; a nested canvas draws with
// its parent unless it overrides sorting.
class Canvas : public Behaviour, public Drawable {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only

  float scaleFactor() const;
  void setScaleFactor(float s);

  RectTransform* rectTransform() const;
  Canvas* parentCanvas() const;
  Canvas* rootCanvas();
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  // Draws (and takes presses) on its own: root, or nested with override sorting.
  bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }
  int effectiveSortingOrder() const;

  using Visitor = std::function<void(Graphic&, const UiDrawState&)>;
  // Every active, enabled graphic this canvas draws, in draw order, with the
  // groups and masks above it applied. Nothing unless it is a sorting root.
  void Walk(const Visitor& visit);

  // Sizes a root canvas to the screen, then runs content fitters and layout
  // groups top-down and settles every RectTransform below: the full pass.
  void UpdateLayout();

  void CollectDraws(DrawList& out) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Enabled canvases in the order they were enabled.
  static const std::vector<Canvas*>& all();
  // Sorting roots, bottom first (the last one is drawn on top).
  static std::vector<Canvas*> SortingRootsInDrawOrder();
  // Lays out every root canvas now, in full (layout otherwise runs once a frame, for what changed).
  static void ForceUpdateCanvases();
  // The pass that runs each frame: sizes the root canvases, lays out the subtrees of what was
  // marked (LayoutMarks) and re-runs every live content fitter and layout group, all top-down.
  // The fitters and groups run each time because what they read (texts, layout elements, their
  // children's sizes) changes through plain fields too; what they set is applied at once.
  static void LayOutChanges();
  // The content fitters and layout groups that exist (they list themselves).
  static void AddLayoutDriver(Behaviour* driver);
  static void RemoveLayoutDriver(Behaviour* driver);

 protected:
  void OnAttached() override;

 private:
  void ApplyRootSize();

  float scaleFactor_ = 1;
};

}  // namespace platform
