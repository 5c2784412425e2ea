/*
 * Finds out whether a usable display exists and builds the two kinds of renderer. The probe starts
 * SDL video briefly and keeps its answer for the life of the process.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"

namespace platform {

bool Renderer::DisplayAvailable() {
  // An empty optional means not probed yet, which a plain bool could not tell from a known "no".
  static std::optional<bool> known;
  if (known) return *known;
  auto set = [](const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
  };
  // A variable set to an empty string counts as unset.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return *(known = false);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return *(known = false);
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL's stand-in drivers start anywhere but show nothing.
  bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
              SDL_GetNumVideoDisplays() > 0;
  // SDL counts subsystem starts, so this undoes only the probe's own and leaves video running for
  // another user.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return *(known = real);
}

std::unique_ptr<Renderer> Renderer::CreateSdl() { return std::make_unique<SdlRenderer>(); }

std::unique_ptr<Renderer> Renderer::CreateNull() { return std::make_unique<NullRenderer>(); }

}  // namespace platform
