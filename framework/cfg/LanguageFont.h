#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/cfg/LanguageObserver.h"
#include "platform/resources/Asset.h"
#include "platform/ui/Text.h"

namespace Corlane::Cfg {

// Switches a text label to the font of the current language. A language's fonts and font materials
// are the built-in resources of "<localFontsLoadPath>/<Language>": JSON assets with "kind" "font" or
// "material"; a material is named after its font, " - " and a key ("Main SDF - Outline"). All labels
// share the loaded font and materials, which are loaded once per language.
class LanguageFont : public LanguageObserver {
 public:
  using AssetPtr = std::shared_ptr<const platform::Asset>;
  static constexpr const char* FontMaterialSplit = " - ";

  // The label's weight (400 regular); 600 and above draw bold, which is what our labels can show.
  int fontWeight = 400;
  // The material the label's designer chose; its key picks the language's material of that key.
  std::string sharedMaterialName;

  // The font of the language (loaded when the language differs from the last one asked); null, with
  // "No Such Language Font" logged, when there is none and none was loaded before.
  static AssetPtr GetLanguageFont(SystemLanguage language);
  // The material under the key, else the one under ""; null when there is neither.
  static AssetPtr GetLanguageMaterial(const std::string& materialName);
  // Forgets the loaded font and materials (a new run).
  static void ResetShared();

  // What the label now uses.
  const AssetPtr& currentFont() const { return font_; }
  const AssetPtr& currentMaterial() const { return material_; }
  const std::string& fontMaterialKey() const { return _fontMaterialName; }

 protected:
  void OnObserverAwake() override;
  void OnLanguageChanged(SystemLanguage language) override;

  platform::Text* textLabel = nullptr;

 private:
  static std::string KeyOf(const std::string& name);

  std::string _fontMaterialName;
  AssetPtr font_;
  AssetPtr material_;
};

}  // namespace Corlane::Cfg
