/*
 * Keeps the application's facts and state flags in file-level variables, so the whole process
 * shares one copy that the static methods read and write. Configure replaces the entire record,
 * while LoadSettings overlays three of its strings from JSON, so a later Configure discards what
 * was loaded. The system language is worked out afresh from the environment on each call and is
 * not stored.
 */
#include "platform/engine/Application.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {
Application::Info g_info{"com.plonq.game", PLONQ_VERSION, "plonq", "", "", ""};
bool g_reachable = true;
int g_targetFrameRate = -1;
bool g_focused = true;
bool g_paused = false;
bool g_quit = false;
}  // namespace

void Application::Configure(Info info) { g_info = std::move(info); }

bool Application::LoadSettings(const std::string& jsonPath) {
  std::ifstream in(jsonPath);
  if (!in) {
    Log::Error("application settings not found: " + jsonPath);
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto j = JsonText::Parse(text, jsonPath);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("application settings are not a JSON object: " + jsonPath);
    return false;
  }
  // A key that is absent or holds another type, such as a number for "version", leaves the current
  // value alone; an empty string does replace it.
  auto take = [&](const char* key, std::string& into) {
    if (j.contains(key) && j[key].is_string()) into = j[key].get<std::string>();
  };
  take("identifier", g_info.identifier);
  take("version", g_info.version);
  take("productName", g_info.productName);
  return true;
}

// These getters return references into g_info, so a held reference shows the new text after
// Configure or LoadSettings; copy the string to keep the old one.
const std::string& Application::identifier() { return g_info.identifier; }
const std::string& Application::version() { return g_info.version; }
const std::string& Application::productName() { return g_info.productName; }
const std::string& Application::persistentDataPath() { return g_info.persistentDataPath; }
const std::string& Application::temporaryCachePath() { return g_info.temporaryCachePath; }
const std::string& Application::assetsPath() { return g_info.assetsPath; }

std::string Application::systemLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (v && *v) return v;
  }
  return "";
}

// Only the part before the first separator counts, in lower case: "pt_BR.UTF-8" gives "pt" and so
// "Portuguese", and "C.UTF-8" gives "c" and so "English".
std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string code;
  for (char ch : locale) {
    if (ch == '_' || ch == '.' || ch == '@' || ch == '-') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  if (code == "id" || code == "in") return "Indonesian";
  if (code == "fil" || code == "tl") return "Filipino";
  if (code == "zh") return "Chinese";
  if (code == "es") return "Spanish";
  if (code == "pt") return "Portuguese";
  if (code == "fr") return "French";
  if (code == "de") return "German";
  // No locale at all falls back to English, while an unlisted code such as "ja" gives "Unknown".
  if (code == "en" || code.empty() || code == "c" || code == "posix") return "English";
  return "Unknown";
}

std::string Application::systemLanguage() { return LanguageFromLocale(systemLocale()); }

bool Application::internetReachable() { return g_reachable; }
void Application::setInternetReachable(bool on) { g_reachable = on; }
int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::setTargetFrameRate(int fps) { g_targetFrameRate = fps; }
bool Application::isFocused() { return g_focused; }
bool Application::isPaused() { return g_paused; }
void Application::SetFocused(bool f) { g_focused = f; }
void Application::SetPaused(bool p) { g_paused = p; }
// Only raises a flag, which stays up until ResetQuit; constructing an Engine resets focus and
// pause but not this.
void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace platform
