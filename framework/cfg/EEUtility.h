#pragma once
#include <map>
#include <optional>
#include <string>
#include <typeindex>

namespace Corlane::Cfg {

// Helpers of the table generator and tools; the running game does not use them.
class EEUtility {
 public:
  // A workbook the generator reads: .xlsx, .xls or .xlsm, and not an office lock file ("~$").
  static bool IsExcelFileSupported(const std::string& filePath);

  // The sheet comment of a public row field, as registered by the row class; none for others (the
  // generated columns are not public, so they have none).
  static std::optional<std::string> GetFieldComment(std::type_index classType, const std::string& fieldName);
  static void RegisterFieldComment(std::type_index classType, const std::string& fieldName,
                                   std::string content);

  // The name of the row's key property: a row class with a key column says so with
  //   static constexpr const char* kKeyProperty = "mLevel";
  template <class Row>
  static std::optional<std::string> GetRowDataKeyProperty() {
    if constexpr (requires { Row::kKeyProperty; }) {
      return std::string(Row::kKeyProperty);
    } else {
      return std::nullopt;
    }
  }

 private:
  static std::map<std::pair<std::type_index, std::string>, std::string>& Comments();
};

}  // namespace Corlane::Cfg
