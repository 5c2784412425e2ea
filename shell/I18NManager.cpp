/*
 * Turns the device locale, a server country or a direct request into one process-wide language
 * number and money area. Each route ends in SetLanguage, which lets a stored choice override the
 * request, switches the localisation package and then tells the UI manager and the scene's
 * listeners. The state is static, so it lasts across scenes until Reset.
 */
#include "shell/I18NManager.h"

#include <algorithm>
#include <cctype>

#include "platform/android/DeviceLocale.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/PrefsStore.h"
#include "shell/ILocalization.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

I18NManager::TagalogCheck& TagalogHook() {
  static I18NManager::TagalogCheck hook;
  return hook;
}

// The texts follow only when the language's terms are loaded (the package logs otherwise); the area
// is set either way.
void ApplyPackageLanguage(const char* name) { platform::Localization::SetCurrentLanguage(name); }

}  // namespace

void I18NManager::InitLanguage() {
  std::optional<bool> tagalog = IsLanguageTagalogPH();
  if (!tagalog) {
    // Without an answer the device counts as English, so money never shows in the pre-choice area.
    platform::Log::Error("the Philippine language check failed; using English");
    SetLanguage(0);
    return;
  }
  if (*tagalog) {
    platform::Log::Error("---tagalog language----");
    SetLanguage(1);
  } else if (platform::Application::systemLanguage() == "Indonesian") {
    SetLanguage(2);
  } else {
    SetLanguage(0);
  }
}

void I18NManager::SetLanguage(int type) {
  // Compares the requested number, before a saved one replaces it: with 2 saved and applied, a
  // request for 0 passes this test, applies 2 again and notifies the listeners once more.
  if (type == oldLanguage) {
    platform::Log::Error("==same language===");
    return;
  }
  auto* prefs = platform::Context::Get<platform::PrefsStore>();
  if (prefs && prefs->HasKey(SAVE_KEY)) type = prefs->GetInt(SAVE_KEY, type);
  Language = type;
  if (Language == 2) {
    if (prefs) prefs->SetInt(SAVE_KEY, 2);
    ApplyPackageLanguage("Indonesian");
    area = Area::RP;
  } else if (Language == 1) {
    if (prefs) prefs->SetInt(SAVE_KEY, 1);
    ApplyPackageLanguage("Tagalog");
    area = Area::PHP;
  } else {
    // English is not stored, so a later SetCountry("ID") can still move an English player to
    // Indonesian.
    ApplyPackageLanguage("English");
    area = Area::USD;
  }
  // Recorded before anyone is notified, so a listener that asks for the same language again
  // returns early instead of recursing. The area is also set by now, because the listeners choose
  // their pictures from it.
  oldLanguage = Language;
  if (UIManager::ins) UIManager::ins->ResetLanguage();
  UpdateLanguageData();
}

void I18NManager::SetCountry(const std::string& countryId) {
  ServiceCounttry = countryId;
  platform::Log::Info("CountryID : " + countryId);
  std::string upper = countryId;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper == "PH")
    SetLanguage(1);
  else if (upper == "ID")
    SetLanguage(2);
}

std::vector<ILocalization*> I18NManager::FindAllTypes() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return {};
  return engine->scene().FindObjectsOfType<ILocalization>();
}

void I18NManager::UpdateLanguageData() {
  for (ILocalization* target : FindAllTypes()) {
    try {
      target->OnLanguageUpdate();
    } catch (const std::exception& e) {
      // One broken listener ends this broadcast; the next language change tries them all again.
      platform::Log::Error(std::string("language update failed: ") + e.what());
      return;
    } catch (...) {
      platform::Log::Error("language update failed");
      return;
    }
  }
}

std::optional<bool> I18NManager::IsLanguageTagalogPH() {
  if (auto& hook = TagalogHook()) return hook();
  return platform::DeviceLocale::IsTagalogPH();
}

void I18NManager::SetTagalogCheck(TagalogCheck check) { TagalogHook() = std::move(check); }

// The stored preference and the installed device check stay, so a saved 1 or 2 wins again at the
// next choice.
void I18NManager::Reset() {
  Language = 0;
  area = Area::OTHER;
  ServiceCounttry = "US";
  oldLanguage = -1;
}

}  // namespace Plonq
