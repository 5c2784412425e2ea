/*
 * Holds one font and one keyed set of materials that the labels share, and reloads both when a
 * label asks for a different language. A label works out its material key when it wakes. On a
 * language change it asks for the font first and then looks its material up in what that request
 * loaded. This order matters, because the material lookup never loads anything itself.
 */
#include "framework/cfg/LanguageFont.h"

#include <vector>

#include "framework/core/Vanta.h"
#include "framework/utils/PDebug.h"
#include "platform/engine/Log.h"

namespace Corlane::Cfg {
namespace {

struct Shared {
  std::optional<SystemLanguage> fontLanguage;  // none yet: the first request always loads
  LanguageFont::AssetPtr font;
  std::map<std::string, LanguageFont::AssetPtr> materials;
};
Shared& S() {
  static Shared shared;
  return shared;
}

std::string KindOf(const platform::Asset& a) {
  if (!a.json.is_object()) return "";
  auto it = a.json.find("kind");
  return it != a.json.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string SimpleName(const std::string& address) {
  auto slash = address.rfind('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

}  // namespace

// "Main SDF - Outline" splits into "Main SDF" and "Outline" and gives "Outline". "Main SDF" has
// one piece and gives "", the key of the default material.
std::string LanguageFont::KeyOf(const std::string& name) {
  // Split at the separator, dropping empty pieces; the second piece is the key.
  std::vector<std::string> pieces;
  size_t start = 0;
  const std::string sep = FontMaterialSplit;
  while (true) {
    const size_t at = name.find(sep, start);
    std::string piece = name.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string::npos) break;
    start = at + sep.size();
  }
  return pieces.size() >= 2 ? pieces[1] : "";
}

void LanguageFont::ResetShared() { S() = Shared{}; }

LanguageFont::AssetPtr LanguageFont::GetLanguageFont(SystemLanguage language) {
  Shared& s = S();
  // If a folder holds no font, the previous font stays and is returned, and the folder is not read
  // again until the language changes. While no font has ever been found, each call reads the
  // folder again.
  if (!(s.fontLanguage == language && s.font)) {
    s.fontLanguage = language;
    auto* mgr = Vanta::CfgMgr();
    const std::string root = mgr && mgr->settings() ? mgr->settings()->localFontsLoadPath : "Vanta/Fonts";
    const std::string folder = root + "/" + SystemLanguageName(language);
    const auto assets = Vanta::LoadAllSync<Res::JsonAsset>(folder);
    for (const auto& a : assets)
      if (KindOf(*a) == "font") {
        s.font = a;
        break;
      }
    // Labels that still show the old materials keep them alive through their own shared pointers.
    s.materials.clear();
    for (const auto& a : assets) {
      if (KindOf(*a) != "material") continue;
      const std::string key = KeyOf(SimpleName(a->address));
      // Two materials of one key: the first stays, the second is reported.
      if (!s.materials.emplace(key, a).second)
        PDebug::LogError("LanguageFont: two materials with the key \"" + key + "\" in " + folder);
    }
  }
  if (!s.font) platform::Log::Error("No Such Language Font");
  return s.font;
}

LanguageFont::AssetPtr LanguageFont::GetLanguageMaterial(const std::string& materialName) {
  auto& materials = S().materials;
  if (auto it = materials.find(materialName); it != materials.end()) return it->second;
  if (auto it = materials.find(""); it != materials.end()) return it->second;
  PDebug::LogError("LanguageFont: no material \"" + materialName + "\" and no default one");
  return nullptr;
}

void LanguageFont::OnObserverAwake() {
  textLabel = GetComponent<platform::Text>();
  // The key is taken once here, so changing sharedMaterialName later has no effect on this label.
  _fontMaterialName = KeyOf(sharedMaterialName);
}

void LanguageFont::OnLanguageChanged(SystemLanguage language) {
  // Without a font the label keeps both its earlier font and its earlier material.
  if (auto font = GetLanguageFont(language)) {
    font_ = font;
    material_ = GetLanguageMaterial(_fontMaterialName);
  }
  if (textLabel) textLabel->bold = fontWeight >= 600;
}

}  // namespace Corlane::Cfg
