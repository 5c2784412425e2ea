#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/cfg/CfgBase.h"
#include "framework/cfg/CfgSettings.h"
#include "framework/cfg/SystemLanguage.h"
#include "framework/core/ManagerBase.h"
#include "framework/utils/TypeName.h"
#include "platform/reactive/ReactiveProperty.h"

namespace Corlane::Cfg {

// The table manager: loads a table asset by its class name on first request, lets it index its rows,
// keeps it for the rest of the run and applies the current language's overlay to it.
class CfgManager : public ManagerBase<CfgManager> {
 public:
  ~CfgManager() override;

  // Subscribes to Language (which delivers English at once) and takes the CfgSettings.
  void Initialize() override;

  // The table of class T, loaded on first use; null (and a log) when its asset is missing or unusable,
  // in which case the next request tries again.
  template <class T>
  std::shared_ptr<T> GetCfg() {
    const std::string& name = TypeName::Simple<T>();
    if (auto cached = Cached(name)) return std::dynamic_pointer_cast<T>(cached);
    return LoadOneCfg<T>();
  }

  // Empties the cache; the next request of each table loads it again.
  void ClearAll();

  // The language of the tables' overlays; a change re-applies the overlays of every cached table.
  platform::ReactiveProperty<SystemLanguage> Language{SystemLanguage::English};

  const CfgSettings* settings() const { return _settings.get(); }
  size_t cachedCount() const { return _cachedCfgs.size(); }

 private:
  CfgManager();
  template <class>
  friend struct Corlane::ManagerConstructor;

  template <class T>
  std::shared_ptr<T> LoadOneCfg() {
    const std::string& name = TypeName::Simple<T>();
    if (auto cached = Cached(name)) return std::dynamic_pointer_cast<T>(cached);
    auto json = LoadTableAsset(name, TypeName::Full<T>());
    if (!json) return nullptr;
    auto table = std::make_shared<T>();
    if (!Admit(name, *json, table)) return nullptr;
    return table;
  }

  std::shared_ptr<CfgBase> Cached(const std::string& name) const;
  // The stored JSON of the table, checked to be a table of class `fullName`.
  std::optional<JsonFields::Json> LoadTableAsset(const std::string& name, const std::string& fullName);
  // Reads the rows, lets the table index them, caches it and applies the language. False when the
  // table cannot be used (logged; nothing cached).
  bool Admit(const std::string& name, const JsonFields::Json& json, const std::shared_ptr<CfgBase>& table);
  void OnLanguageChanged(SystemLanguage language);

  std::vector<std::pair<std::string, std::shared_ptr<CfgBase>>> _cachedCfgs;  // in load order
  std::shared_ptr<CfgSettings> _settings;
  platform::Subscription languageSubscription_;
};

}  // namespace Corlane::Cfg
