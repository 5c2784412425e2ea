#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {
class OffscreenFrame;
}

namespace Zell {

// Records the last `time` seconds of its camera at `frames` per second into a
// ring of images (registered textures). Frames are drawn on the software
// surface, windowed or not, so recording works headless too.
class Capture : public platform::Behaviour {
 public:
  Capture();
  ~Capture() override;

  bool state = false;
  int32_t count = 0;
  int32_t size = 0;
  // Texture ids: the next write slot first, then the newest frame to the oldest.
  std::vector<int> textures;
  bool preview = false;  // scene data, read by nothing
  int32_t frames = 10;
  int32_t time = 3;
  int32_t width = 135;
  int32_t height = 240;

  void SetState(bool on);
  virtual void OnStart() { Reset(); }
  virtual void OnFinish() {}
  virtual void Reset() { count = 0; }
  virtual void Swap();
  int32_t GetCount() const { return count - 1; }
  int32_t GetFrames() const { return frames; }
  // -1 (logged) outside the ring.
  int GetTexture(int32_t index) const;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Release();
  std::unique_ptr<platform::OffscreenFrame> frame_;
};

// Plays a Capture's frames on its raw image, oldest to newest, looping.
class CapturePreview : public platform::Behaviour {
 public:
  platform::Ref<Capture> capture;
  int32_t index = 0;

  void OnEnable() override;
  void OnDisable() override {}
  void Update() override;
  virtual void Reset();
  virtual void Apply();
};

}  // namespace Zell
