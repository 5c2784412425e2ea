/*
 * Reads a table asset in two steps: the source details first, then the rows through the derived
 * class's ReadRows.
 */
#include "framework/cfg/EERowDataCollection.h"

namespace Corlane::Cfg {
namespace {

// Points at the collection's own strings, so reading into this temporary fills the asset directly.
struct Source {
  std::string* file;
  std::string* sheet;
  std::string* key;
  void Fields(JsonFields& f) {
    f("ExcelFileName", *file);
    f("ExcelSheetName", *sheet);
    f("KeyFieldName", *key);
  }
};

}  // namespace

bool EERowDataCollection::ReadAsset(const JsonFields::Json& json, std::string& error) {
  if (!json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  Source source{&ExcelFileName, &ExcelSheetName, &KeyFieldName};
  error = JsonFields::Read(json, source);
  if (!error.empty()) return false;
  return ReadRows(json, error);
}

}  // namespace Corlane::Cfg
