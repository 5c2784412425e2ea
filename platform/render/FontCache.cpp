/*
 * Opens font faces on demand and keeps them for reuse, with one process-wide FontState behind the
 * static calls. Get starts TTF on first use, looks a face up by size and weight, and opens the
 * file on a miss. SetFontFiles drops the open faces and the record of failed files, so the next
 * Get reads the new paths.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <set>

#include "platform/engine/Log.h"
#include "platform/render/LruCache.h"

namespace platform {
namespace {
struct FontCloser {
  void operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
  }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

struct FontState {
  bool started = false;
  bool startFailed = false;
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  LruCache<FontPtr> fonts{64, 64};
  std::set<std::string> failedFiles;  // logged once each
  int generation = 0;

  // Members are destroyed after this body runs, so without the explicit Clear the faces would be
  // closed after TTF_Quit.
  ~FontState() {
    fonts.Clear();  // close every face before TTF goes
    if (started) TTF_Quit();
  }
};

FontState& State() {
  static FontState s;
  return s;
}
}  // namespace

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  FontState& s = State();
  if (!s.started) {
    if (s.startFailed) return nullptr;
    if (TTF_Init() != 0) {
      // Starting TTF is tried once: nothing resets this flag, not even SetFontFiles.
      s.startFailed = true;
      Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
      return nullptr;
    }
    s.started = true;
  }
  // Clamped before the key is built, so regular sizes 600 and 900 share the entry 512r.
  pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
  std::string key = std::to_string(pixelSize) + (bold ? "b" : "r");
  if (FontPtr* f = s.fonts.Find(key)) return f->get();
  const std::string& file = bold ? s.bold : s.regular;
  if (s.failedFiles.contains(file)) return nullptr;
  // At 72 dpi a point is a pixel, so the size is the font's pixel size.
  FontPtr font(TTF_OpenFont(file.c_str(), pixelSize));
  if (!font) {
    // One failed open stops further opens of this file at every size until SetFontFiles is called.
    s.failedFiles.insert(file);
    Log::Error("text: cannot open font " + file + ": " + TTF_GetError());
    return nullptr;
  }
  return s.fonts.Insert(key, std::move(font)).get();
}

void FontCache::SetFontFiles(std::string regular, std::string bold) {
  FontState& s = State();
  // Pointers handed out earlier by Get must not be used after this.
  s.fonts.Clear();
  s.failedFiles.clear();
  s.regular = std::move(regular);
  s.bold = std::move(bold);
  ++s.generation;
}

int FontCache::generation() { return State().generation; }

const std::string& FontCache::regularFile() { return State().regular; }
const std::string& FontCache::boldFile() { return State().bold; }

}  // namespace platform
