#pragma once
#include <string>

#include "helpers/zell/Node.h"
#include "platform/engine/Input.h"

namespace platform {
class Camera;
}

namespace Zell::Controllers {

// A node with a pause switch and the screen and pointer state.
class Controller : public Zell::Node, public platform::PointerRouter {
 public:
  bool pause = false;

  virtual int GetWidth() const;
  virtual int GetHeight() const;
  // The pointer's last screen position (logical pixels, origin lower-left).
  virtual platform::Vec2 GetMousePosition() const { return mouse_; }
  // Whether the primary pointer is held.
  virtual bool GetMouseState() const { return held_; }
  virtual platform::Camera* GetCamera() const { return nullptr; }
  void OnApplicationPause(bool) override {}
  void OnApplicationFocus(bool) override {}
  virtual void OnPause() {}
  virtual void OnResume() {}
  virtual void Pause();
  virtual void Resume();
  virtual void SwitchPause();
  virtual bool IsPause() const { return pause; }
  virtual void OnPurchaseRestore(const std::string&) {}
  virtual void OnPurchaseReady(const std::string&) {}

  void OnEnable() override;
  void OnDisable() override;
  // Watches the pointer before everyone else and lets every event through.
  int priority() const override { return -1000000; }
  bool Route(const platform::PointerEvent& e) override;

 private:
  platform::Vec2 mouse_{};
  bool held_ = false;
  bool routed_ = false;
};

}  // namespace Zell::Controllers
