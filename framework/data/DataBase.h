#pragma once
#include <memory>
#include <string>

#include "framework/data/DataSettings.h"
#include "framework/utils/JsonFields.h"
#include "platform/tasks/Task.h"

namespace Corlane::Data {

// Base of the saved records. Each record class has one file, <persistent data>/<dataRootPath>/<DataPath>,
// holding its listed fields as one line of compact JSON, AES-encrypted and Base64-encoded when the
// data settings ask for it. A subclass lists its serialized fields in declaration order:
//   void Fields(Corlane::JsonFields& f) override { f("time", time); f("isStart", isStart); }
// Loading never fails: a missing, empty or unreadable file leaves the constructed defaults (an
// unreadable one, JSON nested too deep included, is first moved aside to "<file>.bad-<time>", every
// such copy kept). Saving replaces the file atomically, so a crash in the middle leaves the previous
// file whole. With encryption on and no usable key, nothing is read or written (a configuration
// error, logged once) and the files stay as they are.
class DataBase {
 public:
  DataBase() = default;
  virtual ~DataBase() = default;

  // The file name; the simple class name unless a record says otherwise.
  virtual std::string DataPath() const;
  // Runs after every load.
  virtual void OnLoad() {}
  virtual void Fields(JsonFields& /*f*/) {}

  // The cached data settings, loaded again when missing or unloaded; null (and a log) without the asset.
  static std::shared_ptr<DataSettings> Settings();
  // Forgets the cached settings (a new assets folder in tests, a new run).
  static void ResetSettings();

  std::string DirectoryPath() const;
  std::string FilePath() const;

  // Fills this record from its file, then OnLoad().
  void LoadData();
  // Writes the whole record; false (and a log) when it could not be written, leaving the old file.
  bool Save();
  // Writes the whole record on a later frame, without making the folder; ends with false (and a log)
  // when it could not be written, a missing folder included. The text is taken at the call, so the
  // record may go before the write.
  platform::Task<bool> SaveAsync();
  // The text Save writes: the JSON, sealed when encryption is on. Empty when it cannot be sealed.
  std::string CreateSaveString();

 private:
  // Reads `text` into the fields; false with `error` when it is not a JSON object of this shape.
  bool ReadJson(const std::string& text, std::string& error);
};

}  // namespace Corlane::Data
