#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/utils/JsonFields.h"
#include "framework/utils/TypeName.h"

namespace Corlane {

// Base of the framework's settings assets. Each is a JSON file of the built-in resources at
// "Vanta/Settings/" + its simple class name, holding the fields its Fields() lists; fields the file
// leaves out keep their defaults. Settings are never written at run time.
class SettingsBase {
 public:
  static constexpr const char* kFolder = "Vanta/Settings/";

  virtual ~SettingsBase() = default;

  // Display data of the settings editor; the run time never reads it.
  virtual int CompareTo(const SettingsBase& other) const { return PriotyInWindow() - other.PriotyInWindow(); }
  virtual std::string SettingsName() const { return TypeName::SimpleOf(typeid(*this)); }
  virtual int PriotyInWindow() const { return 100; }
  virtual bool IsFade() const { return true; }

  // The serialized fields, in order.
  virtual void Fields(JsonFields& /*f*/) {}

  // Marks the asset as unloaded; whoever caches it loads it again on the next read.
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }

  template <class T>
  static std::shared_ptr<T> GetSettings() {
    return LoadFromResources<T>();
  }

  // A fresh copy of the asset, or null when there is none (or it is malformed, which is logged).
  // Keeps no cache: callers that hold on to the result cache it themselves.
  template <class T>
  static std::shared_ptr<T> LoadFromResources() {
    const std::string path = kFolder + TypeName::Simple<T>();
    auto json = LoadJson(path);
    if (!json) return nullptr;
    auto settings = std::make_shared<T>();
    if (!Fill(*settings, *json, path)) return nullptr;
    return settings;
  }

 private:
  static std::optional<JsonFields::Json> LoadJson(const std::string& path);
  static bool Fill(SettingsBase& settings, const JsonFields::Json& json, const std::string& path);
  bool destroyed_ = false;
};

}  // namespace Corlane
