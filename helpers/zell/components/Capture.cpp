/*
 * Records recent frames of the scene into a ring of textures and shows them again. Start sets up
 * the textures and one offscreen frame; while recording is on, each LateUpdate draws into slot 0
 * and Swap then moves the ring on. CapturePreview reads that ring through GetCount and GetTexture,
 * counting its index down.
 */
#include "helpers/zell/components/Capture.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameView.h"
#include "platform/render/OffscreenFrame.h"
#include "platform/render/TextureRegistry.h"
#include "platform/ui/RawImage.h"

namespace Zell {

namespace {
// Bounds that keep a scene's numbers from asking for gigabytes of frames.
constexpr int32_t kMaxFrames = 3600;
constexpr int32_t kMaxSide = 2048;
}  // namespace

Capture::Capture() = default;
Capture::~Capture() { Release(); }

void Capture::SetState(bool on) {
  state = on;
  if (on)
    OnStart();
  else
    OnFinish();
}

void Capture::Swap() {
  if (textures.empty()) return;
  // Rotates right by one: slots a, b, c become c, a, b. The frame just drawn moves to slot 1, and
  // the last slot comes to the front to be overwritten next.
  std::rotate(textures.rbegin(), textures.rbegin() + 1, textures.rend());
  count = std::min(count + 1, size);
}

int Capture::GetTexture(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= textures.size()) {
    platform::Log::Warning("Capture: no frame " + std::to_string(index));
    return -1;
  }
  return textures[static_cast<size_t>(index)];
}

void Capture::Start() {
  const int64_t wanted = static_cast<int64_t>(frames) * time;
  // With frames 60 and time 120, the product 7200 is cut to 3600 and logged below.
  size = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, kMaxFrames));
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  if (wanted != size) platform::Log::Warning("Capture: frames x time kept to " + std::to_string(size));
  // Releases the textures of an earlier Start first, or their registrations would be left behind.
  Release();
  for (int32_t i = 0; i < size; ++i)
    textures.push_back(
        platform::TextureRegistry::Register(std::make_shared<platform::Bitmap>(width, height)));
  frame_ = std::make_unique<platform::OffscreenFrame>(width, height);
}

void Capture::LateUpdate() {
  if (!state || textures.empty() || !frame_ || !frame_->ok()) return;
  // The camera is orthographic: the field of view that a perspective camera
  // would switch to 45 for the recording and back to 68 has no part here.
  platform::DrawList list;
  platform::DrawRegistry::Collect(list);
  platform::FrameView view = platform::FrameView::Letterbox(width, height);
  view.UseCamera(GetComponent<platform::Camera>());
  if (frame_->Render(list, view))
    if (auto bitmap = platform::TextureRegistry::Get(textures[0])) frame_->CopyTo(*bitmap);
  Swap();
}

void Capture::OnDestroy() { Release(); }

// May run repeatedly, because the list is emptied once its ids are unregistered; Start, OnDestroy
// and the destructor each call it.
void Capture::Release() {
  for (int id : textures) platform::TextureRegistry::Unregister(id);
  textures.clear();
  count = 0;
}

void CapturePreview::OnEnable() {
  Reset();
  Apply();
}

void CapturePreview::Update() {
  // Below 1 the pass has ended or nothing was captured yet, so the count is read afresh.
  if (index < 1) Reset();
  Apply();
}

void CapturePreview::Reset() {
  Capture* c = capture.get();
  index = c ? c->GetCount() : 0;
}

void CapturePreview::Apply() {
  Capture* c = capture.get();
  if (!c || c->GetCount() < 1) return;
  if (auto* image = GetComponent<platform::RawImage>()) image->textureId = c->GetTexture(index);
  // Counting down moves toward the newest frame, which Swap leaves in slot 1.
  index -= 1;
}

}  // namespace Zell
