#pragma once
#include <cstdint>
#include <string>

namespace platform {
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace platform

namespace Plonq {

// Small asset and text operations for the screens.
class PlonqTools {
 public:
  // Puts the sprite `name` of the atlas at address `atlas` on the image and
  // sizes the image to the sprite. The first call for an atlas returns at
  // once and the sprite follows when the atlas has loaded; later calls reuse
  // it and apply at once. A name the atlas lacks leaves the image with no
  // sprite; an image destroyed meanwhile, or a failed load, changes nothing.
  static void LoadSprite(platform::Image* image, const std::string& atlas, const std::string& name);
  // The same without the resize.
  static void LoadSprite1(platform::Image* image, const std::string& atlas, const std::string& name);
  // Loads the template at the address; the result goes nowhere.
  static void LoadObjectTemplate(platform::GameObject* game, const std::string& atlas);

  // Downloads the image at an http(s) address (not through the device cache)
  // and shows the whole of it on the raw image. An empty address does nothing;
  // a failed download or an undecodable reply logs and leaves the image as it
  // was, and so does an image destroyed meanwhile.
  static void LoadNetImage(platform::RawImage* image, const std::string& url);
  // Loads the material at parentPath + "/" + name and sets it as the label's
  // font material (null when the load failed).
  static void LoadFontMaterial(platform::Text* text, const std::string& name,
                               const std::string& parentPath = "Common/Font");
  // Puts the text on the system clipboard.
  static void CopyText2Clipboard(const std::string& text);

  // A duration in ticks of 100 ns as days, hours and minutes ("小于1分钟" below a minute).
  static std::string ConvertTimeShowStr(int64_t ticks);
  // The number text with a comma before its last three characters when it
  // has 5 to 7 of them (12345 -> 12,345; 1234567 -> 1234,567).
  static void TextString(platform::Text* game, const std::string& atlas);
  // The same inside "<color=#" + color + ">" ... "</color>".
  static void TextString(platform::Text* game, const std::string& atlas, const std::string& color);
  static std::string WithThousandsComma(const std::string& number);
  // The colour of an HTML code without its "#" (RGB, RGBA, RRGGBB or
  // RRGGBBAA); a code that does not parse logs and keeps the colour.
  static void SetColor(platform::Image* color, const std::string& name);

 private:
  static void Load(platform::Image* image, const std::string& atlas, const std::string& name, bool resize);
};

}  // namespace Plonq
