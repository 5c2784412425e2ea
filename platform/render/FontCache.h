#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The game's two faces (regular and bold DejaVu Sans) opened per pixel size,
// kept open in a small LRU. Works without a display: only TTF is started.
class FontCache {
 public:
  // Null (logged once) when the font cannot be opened. The pointer stays valid
  // until 64 other sizes have been asked for.
  static TTF_Font* Get(int pixelSize, bool bold);
  // Where the faces are read from; tests or the app may point elsewhere.
  static void SetFontFiles(std::string regular, std::string bold);
  static const std::string& regularFile();
  static const std::string& boldFile();
  // Bumped when the faces change, so caches of measured or drawn text can tell.
  static int generation();

  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 512;
};

}  // namespace platform
