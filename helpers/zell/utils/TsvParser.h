#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/zell/utils/TsvList.h"

namespace Zell {

// Splits delimited text into a TsvList. No quoting and no escaping: every
// occurrence of the delimiter splits. A table that cannot be built (no line
// at all, or a header line narrower than the widest line) logs and gives nullopt.
class TsvParser {
 public:
  explicit TsvParser(std::string delimiter = "\t", bool firstIsHeader = true, std::string noneIn = "",
                     std::string noneOut = "");

  // Blank lines vanish.
  std::optional<TsvList> Parse(std::string_view text) const;
  std::optional<TsvList> Parse(const std::vector<std::string>& textLines) const;
  std::optional<TsvList> Parse(const std::vector<std::vector<std::string>>& textLines) const;
  // The file's lines as they are, blank ones included.
  std::optional<TsvList> ParseFile(const std::filesystem::path& path) const;

  std::string GetHeaderText(std::string_view text, int index) const;
  std::string GetCellText(std::string_view text) const;

 private:
  std::string _delimiter;
  bool _firstIsHeader;
  std::string _noneIn;
  std::string _noneOut;
};

}  // namespace Zell
