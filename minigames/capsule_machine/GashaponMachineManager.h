#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace Plonq {

// A developer aid: on each press it logs the position of the shape tagged "dd" under the pointer.
// Only the developer build listens; it never takes the press from the screen.
class GashaponMachineManager : public platform::Behaviour, public platform::PointerRouter {
 public:
  static GashaponMachineManager* ins;  // never set

  int priority() const override { return -10; }
  bool Route(const platform::PointerEvent& e) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listening_ = false;
};

}  // namespace Plonq
