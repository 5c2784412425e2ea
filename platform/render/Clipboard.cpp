/*
 * Copies and reads text through SDL when its video system is up, and through a process-wide string
 * otherwise.
 */
#include "platform/render/Clipboard.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace platform {

namespace {
std::string& Local() {
  static std::string text;
  return text;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
  // Stored in either case, so GetText can fall back to it when SDL reports no text.
  Local() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("clipboard: ") + SDL_GetError());
}

std::string Clipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated this string, so it is freed here once copied.
    SDL_free(t);
    return out;
  }
  return Local();
}

}  // namespace platform
