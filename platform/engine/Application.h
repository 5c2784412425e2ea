#pragma once
#include <string>

namespace platform {

// Facts about the running application, set up once by app/ (or a test).
class Application {
 public:
  struct Info {
    std::string identifier;
    std::string version;
    std::string productName;
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string assetsPath;
  };
  static void Configure(Info info);
  // Reads identifier, version and product name from a JSON settings file;
  // missing fields keep their current values. False (and a log) on failure.
  static bool LoadSettings(const std::string& jsonPath);

  static const std::string& identifier();
  static const std::string& version();
  static const std::string& productName();
  static const std::string& persistentDataPath();
  static const std::string& temporaryCachePath();
  static const std::string& assetsPath();

  // The system language name ("English", "Indonesian", "Filipino", ...) from
  // LC_ALL, LC_MESSAGES or LANG, in that order.
  static std::string systemLanguage();
  static std::string LanguageFromLocale(const std::string& locale);
  // The raw locale ("fil_PH.UTF-8"), for the country checks.
  static std::string systemLocale();

  static bool internetReachable();
  static void setInternetReachable(bool on);
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  static bool isFocused();
  static bool isPaused();

  static void Quit();
  static bool quitRequested();
  static void ResetQuit();

 private:
  friend class Engine;
  static void SetFocused(bool f);
  static void SetPaused(bool p);
};

}  // namespace platform
