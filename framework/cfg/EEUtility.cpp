/*
 * Recognises spreadsheet files by name and keeps a process-wide map of field comments keyed by
 * class and field name.
 */
#include "framework/cfg/EEUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Corlane::Cfg {

bool EEUtility::IsExcelFileSupported(const std::string& filePath) {
  if (filePath.empty()) return false;
  const std::filesystem::path p(filePath);
  // Excel puts "~$" in front of the lock file it keeps beside an open workbook.
  if (p.filename().string().find("~$") != std::string::npos) return false;
  std::string ext = p.extension().string();
  // Makes "Data.XLSX" match; the unsigned char parameter matters because tolower is undefined for
  // negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".xlsx" || ext == ".xls" || ext == ".xlsm";
}

std::map<std::pair<std::type_index, std::string>, std::string>& EEUtility::Comments() {
  static std::map<std::pair<std::type_index, std::string>, std::string> comments;
  return comments;
}

std::optional<std::string> EEUtility::GetFieldComment(std::type_index classType,
                                                      const std::string& fieldName) {
  auto it = Comments().find({classType, fieldName});
  if (it == Comments().end()) return std::nullopt;
  return it->second;
}

void EEUtility::RegisterFieldComment(std::type_index classType, const std::string& fieldName,
                                     std::string content) {
  // emplace leaves an existing entry alone, so the first comment registered for a field stays.
  Comments().emplace(std::make_pair(classType, fieldName), std::move(content));
}

}  // namespace Corlane::Cfg
