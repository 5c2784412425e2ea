/*
 * Loads tables, checks them and caches them under their class name. GetCfg looks in the cache
 * first; on a miss LoadTableAsset fetches and validates the JSON, and Admit fills the new table,
 * lets it index its rows, caches it and applies the language. Later language changes reach the
 * tables through the cache, so a table outside it is not updated.
 */
#include "framework/cfg/CfgManager.h"

#include "framework/core/Vanta.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace Corlane::Cfg {

CfgManager::CfgManager() = default;
CfgManager::~CfgManager() = default;

void CfgManager::Initialize() {
  // A value delivered during this call finds the cache empty, so no overlay is looked up before
  // the settings are taken.
  languageSubscription_ =
      Language.Subscribe([this](const SystemLanguage& language) { OnLanguageChanged(language); });
  _settings = Vanta::GetSettings<CfgSettings>();
  if (!_settings)
    platform::Log::Error("tables: no CfgSettings asset at Vanta/Settings/CfgSettings; no table can load");
}

// Tables already handed out stay alive through their holders' shared pointers, but no longer
// follow language changes.
void CfgManager::ClearAll() { _cachedCfgs.clear(); }

std::shared_ptr<CfgBase> CfgManager::Cached(const std::string& name) const {
  for (const auto& [key, table] : _cachedCfgs)
    if (key == name) return table;
  return nullptr;
}

std::optional<JsonFields::Json> CfgManager::LoadTableAsset(const std::string& name,
                                                           const std::string& fullName) {
  if (!_settings) {
    platform::Log::Error("tables: " + fullName + " requested without CfgSettings");
    return std::nullopt;
  }
  const std::string path = _settings->cfgAssetsLoadPath + "/" + name;
  auto asset = Vanta::LoadSync(path);
  if (!asset) {
    platform::Log::Error("No Language Cfg Asset of " + fullName);
    return std::nullopt;
  }
  auto json = platform::JsonText::Parse<JsonFields::Json>(asset->text, "tables: " + path);
  if (json.is_discarded() || !json.is_object()) {
    platform::Log::Error("tables: " + path + " is not a JSON object");
    return std::nullopt;
  }
  // The asset names its class; one of another class is not this table.
  auto cls = json.find("class");
  const std::string stored = cls != json.end() && cls->is_string() ? cls->get<std::string>() : std::string();
  if (stored != fullName) {
    platform::Log::Error("tables: " + path + " holds " + (stored.empty() ? std::string("no class") : stored) +
                         ", not " + fullName);
    return std::nullopt;
  }
  return json;
}

bool CfgManager::Admit(const std::string& name, const JsonFields::Json& json,
                       const std::shared_ptr<CfgBase>& table) {
  std::string error;
  if (!table->ReadAsset(json, error)) {
    platform::Log::Error("tables: " + name + " is malformed: " + error);
    return false;
  }
  // No log here, because the table reports its own reason for refusing.
  if (!table->OnCfgLoad()) return false;
  _cachedCfgs.emplace_back(name, table);
  // Comes after the rows are read, as the overlay goes onto existing rows. A missing overlay does
  // not make the table fail.
  table->SetLanguage(Language.Value());
  return true;
}

void CfgManager::OnLanguageChanged(SystemLanguage language) {
  // A copy: an overlay step must not be able to pull the list from under the walk.
  auto tables = _cachedCfgs;
  for (auto& [name, table] : tables) table->SetLanguage(language);
}

}  // namespace Corlane::Cfg
