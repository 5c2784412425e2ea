#include "framework/data/DataBase.h"

#include <filesystem>

#include "framework/utils/SecurityUtils.h"
#include "framework/utils/TypeName.h"
#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"

namespace Corlane::Data {
namespace fs = std::filesystem;
using platform::Files;
using platform::Log;

namespace {
std::shared_ptr<DataSettings>& Cache() {
  static std::shared_ptr<DataSettings> settings;
  return settings;
}

// Set once the unusable key has been reported for the cached settings.
bool& KeyReported() {
  static bool reported = false;
  return reported;
}

// Encryption on with a key AES cannot take is a configuration error, not damage: without this check
// every good save would fail to decrypt, be moved aside as unreadable, and every later save fail.
// Reported once; records keep their defaults and their files are left as they are.
bool KeyUsable(const DataSettings& settings) {
  if (!settings.isAesCrypted || SecurityUtils::ValidAesKey(settings.aesCryptKey)) return true;
  if (!KeyReported()) {
    KeyReported() = true;
    Log::Error(std::string("saved data: configuration error: the \"aesCryptKey\" of DataSettings is ") +
               (settings.aesCryptKey.empty() ? "missing" : "not 16, 24 or 32 bytes long") +
               "; saved records are neither read nor written, their files are left as they are");
  }
  return false;
}
}  // namespace

std::string DataBase::DataPath() const { return TypeName::SimpleOf(typeid(*this)); }

std::shared_ptr<DataSettings> DataBase::Settings() {
  auto& cache = Cache();
  if (!cache || cache->destroyed()) {
    cache = SettingsBase::GetSettings<DataSettings>();
    if (!cache)
      Log::Error(
          "saved data: no DataSettings asset at Vanta/Settings/DataSettings; records are not loaded or "
          "saved");
  }
  return cache;
}

void DataBase::ResetSettings() {
  Cache().reset();
  KeyReported() = false;
}

std::string DataBase::DirectoryPath() const {
  auto settings = Settings();
  const std::string root = platform::Application::persistentDataPath();
  if (!settings || root.empty()) return {};
  return (fs::path(root) / settings->dataRootPath).string();
}

std::string DataBase::FilePath() const {
  const std::string dir = DirectoryPath();
  if (dir.empty()) return {};
  return (fs::path(dir) / DataPath()).string();
}

bool DataBase::ReadJson(const std::string& text, std::string& error) {
  auto json = platform::JsonText::Parse<JsonFields::Json>(text, "saved data: " + DataPath());
  if (json.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  error = JsonFields::Read(json, *this);
  return error.empty();
}

void DataBase::LoadData() {
  auto settings = Settings();
  const std::string dir = DirectoryPath();
  if (!settings || dir.empty()) {
    if (settings) Log::Error("saved data: no persistent data folder; " + DataPath() + " keeps its defaults");
    OnLoad();
    return;
  }
  if (!KeyUsable(*settings)) {
    OnLoad();
    return;
  }
  const fs::path file = FilePath();
  if (!Files::MakeDirs(dir)) {
    OnLoad();
    return;
  }
  if (!Files::Exists(file)) {
    if (!Files::AtomicWrite(file, "")) Log::Warning("saved data: could not create " + file.string());
  }
  std::string text = Files::ReadFile(file).value_or(std::string());
  if (settings->isAesCrypted && !text.empty()) {
    std::optional<std::string> plain;
    std::string why;
    if (!SecurityUtils::LooksLikeBase64(text)) {
      why = "the file is not Base64 text";
    } else if (!(plain = SecurityUtils::AesDecrypt(text, settings->aesCryptKey))) {
      why = "the file does not decrypt with the save key";
    }
    if (plain) {
      text = std::move(*plain);
    } else {
      // Files written before encryption was on are plain JSON; they still load.
      Log::Info("解密失败，使用存档源文件:" + why);
    }
  }
  if (!text.empty()) {
    std::string error;
    if (!ReadJson(text, error)) {
      Log::Warning("直接解析失败，清档:" + error);
      // Keep the unreadable file for inspection before any save writes the defaults over it; earlier
      // damaged copies stay too.
      const fs::path bad = Files::DamagedCopyPath(file);
      if (Files::Move(file, bad))
        Log::Warning("saved data: " + DataPath() + " could not be read; moved aside to " +
                     bad.filename().string() + ", defaults in use");
    }
  }
  OnLoad();
}

std::string DataBase::CreateSaveString() {
  const std::string json = JsonFields::Write(*this).dump();
  auto settings = Settings();
  if (!settings || !settings->isAesCrypted) return json;
  auto sealed = SecurityUtils::AesEncrypt(json, settings->aesCryptKey);
  if (!sealed) {
    Log::Error("saved data: " + DataPath() +
               " cannot be encrypted: the save key in DataSettings is not usable");
    return {};
  }
  return *sealed;
}

bool DataBase::Save() {
  auto settings = Settings();
  const std::string dir = DirectoryPath();
  if (!settings || dir.empty()) {
    Log::Error("saved data: " + DataPath() + " not saved: no data settings or persistent data folder");
    return false;
  }
  if (!KeyUsable(*settings)) return false;
  const std::string text = CreateSaveString();
  if (text.empty()) return false;  // the JSON of an object is never empty; sealing failed and was logged
  if (!Files::MakeDirs(dir)) return false;
  if (!Files::AtomicWrite(FilePath(), text)) {
    Log::Error("saved data: " + DataPath() + " not saved; the previous file is kept");
    return false;
  }
  return true;
}

}  // namespace Corlane::Data
