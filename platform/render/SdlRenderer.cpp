/*
 * Runs the SDL window: Open builds video, window, renderer and drawer in that order, and Close
 * takes them down in reverse. PollEvents passes SDL events to Handle, which maps positions into
 * the logical frame and forwards pointers, focus, pauses and typing. Render collects the
 * registered drawables into a list, draws it through the current view and presents it.
 * SaveScreenshot repeats that drawing without presenting and reads the pixels back. Mouse and
 * finger state persists between events so that each accepted press can be matched with its
 * release.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameDrawer.h"
#include "platform/render/OffscreenFrame.h"
#include "platform/render/TextInput.h"

namespace platform {
namespace {
// Touches get pointer ids from 1 up; the mouse is 0.
constexpr int kMousePointer = 0;
}  // namespace

// Defined here, where FrameDrawer is a complete type, as the unique_ptr member needs for its
// deletion.
SdlRenderer::SdlRenderer() = default;

SdlRenderer::~SdlRenderer() { Close(); }

// The drawer was given the renderer, and the renderer draws to the window, so each goes before
// what it depends on. Pointers and flag are reset, which lets Open, its failure paths and the
// destructor call this at any stage.
void SdlRenderer::Close() {
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

bool SdlRenderer::Open(const RenderOptions& options) {
  // Opening again starts from nothing instead of leaking the earlier window.
  Close();
  options_ = options;
  closeRequested_ = false;
  // The touch events are read as touches; SDL's mouse copies of them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("window: cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  videoStarted_ = true;

  // NaN, infinity and anything up to 0.05 fall back to 1.
  float scale = std::isfinite(options.scale) && options.scale > 0.05f ? options.scale : 1.0f;
  // A window taller than the screen would hide the bottom of the board.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The tighter side decides. On a usable area of 1920x1040 the ratios are about 3.56 and 1.083,
    // so a requested scale of 1.5 drops to 1.083 and the window becomes 585x1040.
    float fit =
        std::min(usable.w / static_cast<float>(kLogicalWidth), usable.h / static_cast<float>(kLogicalHeight));
    if (scale > fit) {
      Log::Info("window: scale " + std::to_string(scale) + " does not fit the display; using " +
                std::to_string(fit));
      scale = fit;
    }
  }
  int w = std::max(1, static_cast<int>(std::lround(kLogicalWidth * scale)));
  int h = std::max(1, static_cast<int>(std::lround(kLogicalHeight * scale)));
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    Close();
    return false;
  }
  // With vsync on, presenting can wait for the display, which paces the frames. The software
  // fallback below does not ask for it.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() +
                 "); drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Log::Error(std::string("window: cannot create a renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  drawer_ = std::make_unique<FrameDrawer>(renderer_);
  // Zeroed first, so the name is null and logs as "?" if the query fails.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info("window: " + std::to_string(w) + "x" + std::to_string(h) + " (" + (info.name ? info.name : "?") +
            ")");
  // SDL starts with text input on; only a focused input field wants it.
  SDL_StopTextInput();
  // Must agree with SDL's real state, because SyncTextInput calls SDL only when this flag differs
  // from what is wanted.
  textInputOn_ = false;
  return true;
}

// SDL never gives a window the id 0, so 0 can stand for no window.
uint32_t SdlRenderer::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

Vec2 SdlRenderer::windowSize() const {
  if (!window_) return {};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Measured afresh on each call, so a resize needs no handling of its own. The size is in output
// pixels; without a renderer the logical size stands in.
FrameView SdlRenderer::CurrentView() const {
  int w = kLogicalWidth, h = kLogicalHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return FrameView::Letterbox(w, h);
}

Vec2 SdlRenderer::WindowToLogical(Vec2 windowPoint) const {
  // Goes from window points to output pixels to logical units. With a 540x960 window and a
  // 1080x1920 output, both factors are 2 and the point (100, 200) becomes pixel (200, 400) before
  // the view maps it.
  FrameView view = CurrentView();
  Vec2 size = windowSize();
  // Under HiDPI the output has more pixels than the window has points.
  float sx = size.x > 0 ? view.outputWidth / size.x : 1.0f;
  float sy = size.y > 0 ? view.outputHeight / size.y : 1.0f;
  return view.PixelToLogical({windowPoint.x * sx, windowPoint.y * sy});
}

// Switches SDL's text input only on a change, so it is cheap to call repeatedly.
void SdlRenderer::SyncTextInput() {
  bool want = TextInput::active();
  if (want == textInputOn_) return;
  textInputOn_ = want;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void SdlRenderer::PollEvents(Engine& engine) {
  if (!window_) return;
  // Applies a focus change made since the last poll before reading events; the second call picks
  // up sessions that began or ended while the events were handled.
  SyncTextInput();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(engine, e);
  SyncTextInput();
}

void SdlRenderer::Handle(Engine& engine, const SDL_Event& e) {
  // The edges count as inside. Only new presses are tested, so a drag may leave the frame and
  // still be followed.
  auto inFrame = [](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= kLogicalWidth && p.y <= kLogicalHeight; };
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      // Events of another window in the process must not pause or close this one.
      if (e.window.windowID != windowId()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Held presses get their Up before the engine is told that focus is gone.
          ReleasePresses(engine);
          engine.SetFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          engine.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          engine.SetPaused(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN: {
      // Mouse events that SDL makes from touches are skipped here as well, in addition to the hint
      // set in Open.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Vec2 p = WindowToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      if (!inFrame(p) || mouseDown_) break;  // a press on the bars is not on the screen
      mouseDown_ = true;
      lastMouse_ = p;
      engine.PushPointer(PointerEvent{PointerEvent::Type::Down, p, kMousePointer});
      break;
    }
    case SDL_MOUSEMOTION: {
      // Movement without a held button is not reported; there is no hover.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      Vec2 p = WindowToLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      lastMouse_ = p;
      engine.PushPointer(PointerEvent{PointerEvent::Type::Move, p, kMousePointer});
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      // A release whose press was refused, such as one on the bars, finds `mouseDown_` false and
      // is dropped, so no Up goes out without its Down.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      Vec2 p = WindowToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      engine.PushPointer(PointerEvent{PointerEvent::Type::Up, p, kMousePointer});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // A window id of 0 names no particular window and is accepted.
      if (e.tfinger.windowID != 0 && e.tfinger.windowID != windowId()) break;
      // Finger positions are shares (0..1) of the window.
      Vec2 size = windowSize();
      Vec2 p = WindowToLogical({e.tfinger.x * size.x, e.tfinger.y * size.y});
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A repeated Down for a known finger is ignored, as is a touch on the bars; later events
        // of a refused finger find no entry and are dropped too.
        if (it != fingers_.end() || !inFrame(p)) break;
        // Takes the lowest free id: with 1 and 3 held, the next finger gets 2. Ids stay small and
        // are reused once released, unlike SDL's own finger ids.
        int id = 1;
        while (
            std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.id == id; }))
          ++id;
        fingers_[e.tfinger.fingerId] = Press{id, p};
        engine.PushPointer(PointerEvent{PointerEvent::Type::Down, p, id});
      } else if (it != fingers_.end()) {
        // Copied out first, because erasing the entry invalidates `it`.
        int id = it->second.id;
        it->second.last = p;
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
        engine.PushPointer(
            PointerEvent{e.type == SDL_FINGERUP ? PointerEvent::Type::Up : PointerEvent::Type::Move, p, id});
      }
      break;
    }
    case SDL_TEXTINPUT:
      TextInput::DeliverText(e.text.text);
      break;
    case SDL_KEYDOWN:
      // While a field is active, characters arrive as SDL_TEXTINPUT, so the game's keyboard must
      // not see the same keys as well.
      if (!TextInput::active()) {
        // The keycodes let through below equal their ASCII values ('a' is 97, Escape is 27), so
        // they fit in a char. Repeats from a held key are dropped.
        const SDL_Keycode k = e.key.keysym.sym;
        // Escape is the desktop's back key.
        if (e.key.repeat == 0 &&
            ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_ESCAPE))
          Keyboard::PushKeyDown(static_cast<char>(k));
        break;
      }
      // Repeats are not filtered here, so holding backspace keeps deleting.
      if (e.key.keysym.sym == SDLK_BACKSPACE) TextInput::DeliverBackspace();
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) TextInput::DeliverSubmit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine.SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine.SetPaused(false);
      break;
    default:
      break;
  }
}

void SdlRenderer::ReleasePresses(Engine& engine) {
  // A press whose release the window will never see (focus went elsewhere)
  // would otherwise hold forever.
  if (mouseDown_) engine.PushPointer(PointerEvent{PointerEvent::Type::Up, lastMouse_, kMousePointer});
  // The real release, if it does arrive later, is then ignored instead of sending a second Up.
  mouseDown_ = false;
  for (auto& [finger, press] : fingers_)
    engine.PushPointer(PointerEvent{PointerEvent::Type::Up, press.last, press.id});
  fingers_.clear();
}

// The list is rebuilt from the registry each frame, so no command survives from the last one. The
// camera is applied to the fresh view before drawing, since CurrentView only covers the letterbox.
void SdlRenderer::Render(Engine&) {
  if (!renderer_) return;
  list_.Clear();
  DrawRegistry::Collect(list_);
  FrameView view = CurrentView();
  view.UseCamera(Camera::main());
  drawer_->Draw(list_, view);
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::ShowError(const std::string& title, const std::string& text) {
  if (!window_) return;
  // Over the window when its driver can; otherwise a dialog of its own.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_) == 0) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
    Log::Warning(std::string("the error dialog could not be shown: ") + SDL_GetError());
}

// Works only with an open window, and needs no earlier Render call.
bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  if (!renderer_) {
    Log::Error("screenshot: no window is open");
    return false;
  }
  // The back buffer after a present is undefined, so draw the current frame
  // again (not presented) and read that back.
  list_.Clear();
  DrawRegistry::Collect(list_);
  FrameView view = CurrentView();
  view.UseCamera(Camera::main());
  drawer_->Draw(list_, view);
  // Covers just the letterboxed frame, so the bars are left out. The picture follows the window's
  // scale: at a view scale of 2 it is 1080x1920.
  SDL_Rect frame{static_cast<int>(std::lround(view.offsetX)), static_cast<int>(std::lround(view.offsetY)),
                 std::max(1, static_cast<int>(std::lround(kLogicalWidth * view.scale))),
                 std::max(1, static_cast<int>(std::lround(kLogicalHeight * view.scale)))};
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, frame.w, frame.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) {
    Log::Error(std::string("screenshot: cannot create a surface: ") + SDL_GetError());
    return false;
  }
  // The surface has the same size and pixel format as the requested rectangle, so the read fills
  // it exactly.
  bool ok = SDL_RenderReadPixels(renderer_, &frame, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (!ok) Log::Error(std::string("screenshot: cannot read the frame back: ") + SDL_GetError());
  // Nothing is written after a failed read, and the surface is freed on either outcome.
  ok = ok && OffscreenFrame::WritePng(shot, pngPath);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace platform
