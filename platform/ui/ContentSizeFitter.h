#pragma once
#include "platform/engine/Component.h"

namespace platform {

// Resizes its own RectTransform to what its content needs (a layout group's
// children or a text's measured size), per axis.
class ContentSizeFitter : public Behaviour {
 public:
  ContentSizeFitter();
  ~ContentSizeFitter() override;
  ContentSizeFitter(const ContentSizeFitter&) = delete;
  ContentSizeFitter& operator=(const ContentSizeFitter&) = delete;

  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Runs in the canvas layout pass; callable for an immediate fit.
  void Fit();
};

}  // namespace platform
