/*
 * Turns delimited text into a TsvList in stages: text or a file becomes lines, lines become
 * fields, and the last Parse overload checks the widths and builds a full grid with the header as
 * its row 0. Header and body cells that are empty or equal to the input's none text are replaced
 * on the way. The parser's settings do not change during a parse, so one instance can be used
 * repeatedly.
 */
#include "helpers/zell/utils/TsvParser.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/Log.h"

namespace Zell {

TsvParser::TsvParser(std::string delimiter, bool firstIsHeader, std::string noneIn, std::string noneOut)
    : _delimiter(std::move(delimiter)),
      _firstIsHeader(firstIsHeader),
      _noneIn(std::move(noneIn)),
      _noneOut(std::move(noneOut)) {}

std::optional<TsvList> TsvParser::Parse(std::string_view text) const {
  std::vector<std::string> lines;
  size_t start = 0;
  // Runs one step past the end so that a last line without a line break is still collected.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      // Zero-length pieces are skipped, which drops blank lines and also the empty piece between
      // the two characters of a CRLF.
      if (i > start) lines.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return Parse(lines);
}

std::optional<TsvList> TsvParser::Parse(const std::vector<std::string>& textLines) const {
  std::vector<std::vector<std::string>> split;
  split.reserve(textLines.size());
  for (const std::string& line : textLines) {
    std::vector<std::string> fields;
    // Searching for an empty delimiter would match at the same place forever, so the whole line
    // becomes one field.
    if (_delimiter.empty()) {
      fields.push_back(line);
    } else {
      size_t start = 0;
      for (;;) {
        const size_t at = line.find(_delimiter, start);
        if (at == std::string::npos) {
          // The rest after the last delimiter is a field even when empty: "a,b," split at commas
          // gives "a", "b" and "".
          fields.push_back(line.substr(start));
          break;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + _delimiter.size();
      }
    }
    split.push_back(std::move(fields));
  }
  return Parse(split);
}

std::optional<TsvList> TsvParser::Parse(const std::vector<std::vector<std::string>>& textLines) const {
  size_t width = 0;
  for (const auto& l : textLines) width = std::max(width, l.size());
  if (_firstIsHeader) {
    if (textLines.empty()) {
      platform::Log::Error("TsvParser: no line to read the header from");
      return std::nullopt;
    }
    // `width` is the widest line, so past this check the header has exactly `width` fields and can
    // be indexed below without a bound.
    if (textLines[0].size() < width) {
      platform::Log::Error("TsvParser: the header line has " + std::to_string(textLines[0].size()) +
                           " fields but a line has " + std::to_string(width));
      return std::nullopt;
    }
  }
  std::vector<std::vector<std::string>> grid;
  grid.reserve(textLines.size() + 1);
  std::vector<std::string> header(width);
  // Without a header line, passing the none text makes GetHeaderText produce the names Item0,
  // Item1 and so on.
  for (size_t c = 0; c < width; ++c)
    header[c] = _firstIsHeader ? GetHeaderText(textLines[0][c], static_cast<int>(c))
                               : GetHeaderText(_noneIn, static_cast<int>(c));
  grid.push_back(std::move(header));
  for (size_t r = _firstIsHeader ? 1 : 0; r < textLines.size(); ++r) {
    std::vector<std::string> row(width);
    for (size_t c = 0; c < width; ++c)
      row[c] = c < textLines[r].size() ? GetCellText(textLines[r][c]) : _noneOut;
    grid.push_back(std::move(row));
  }
  return TsvList(grid, _noneOut);
}

std::optional<TsvList> TsvParser::ParseFile(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    platform::Log::Error("TsvParser: cannot read " + path.string());
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of a CRLF line end is still there
    // and would stick to the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return Parse(lines);
}

std::string TsvParser::GetHeaderText(std::string_view text, int index) const {
  // The column index keeps generated names distinct from each other: an empty third name becomes
  // Item2.
  if (text.empty() || text == _noneIn) return "Item" + std::to_string(index);
  return std::string(text);
}

std::string TsvParser::GetCellText(std::string_view text) const {
  if (text.empty() || text == _noneIn) return _noneOut;
  return std::string(text);
}

}  // namespace Zell
