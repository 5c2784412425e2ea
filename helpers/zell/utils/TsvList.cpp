/*
 * Holds a text table as a header plus rows, with one fill text for cells that have no value. Each
 * way of adding data keeps every row exactly as wide as the header, and the readers depend on that
 * when they index a row by column. Lookups by name go through GetColumnIndex, which is also the
 * test for duplicate names.
 */
#include "helpers/zell/utils/TsvList.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace Zell {

TsvList::TsvList(const std::vector<Row>& lines, std::string none) : _none(std::move(none)) {
  // No lines at all leaves an empty table that still has its fill text.
  if (lines.empty()) return;
  for (const std::string& name : lines[0]) {
    if (GetColumnIndex(name) >= 0) {
      platform::Log::Warning("Header " + name + " already exists");
      continue;
    }
    _header.push_back(name);
  }
  // Measured after repeated names are dropped, so rows match the header that was kept.
  const size_t width = _header.size();
  _rows.reserve(lines.size() - 1);
  for (size_t r = 1; r < lines.size(); ++r) {
    // Filled first, so a short line keeps the fill text at its right end; cells past the width are
    // ignored.
    Row row(width, _none);
    for (size_t c = 0; c < width && c < lines[r].size(); ++c) row[c] = lines[r][c];
    _rows.push_back(std::move(row));
  }
}

std::optional<TsvList::Row> TsvList::GetRow(int rowIndex) const {
  if (rowIndex < 0 || rowIndex >= RowCount()) return std::nullopt;
  return _rows[static_cast<size_t>(rowIndex)];
}

std::optional<TsvList::Row> TsvList::GetColumn(int columnIndex) const {
  if (columnIndex < 0 || columnIndex >= ColumnCount()) return std::nullopt;
  Row out;
  out.reserve(_rows.size());
  // Indexing without a check relies on every row being as wide as the header.
  for (const Row& r : _rows) out.push_back(r[static_cast<size_t>(columnIndex)]);
  return out;
}

std::optional<TsvList::Row> TsvList::GetColumn(std::string_view key) const {
  // An unknown name becomes -1, which the index overload answers with nullopt.
  return GetColumn(GetColumnIndex(key));
}

int TsvList::GetColumnIndex(std::string_view key) const {
  auto it = std::find(_header.begin(), _header.end(), key);
  return it == _header.end() ? -1 : static_cast<int>(it - _header.begin());
}

bool TsvList::AddHeader(const std::string& header, const Cells& column) {
  // Refused before anything changes, so a failed call leaves the rows as wide as before.
  if (GetColumnIndex(header) >= 0) return false;
  _header.push_back(header);
  for (size_t r = 0; r < _rows.size(); ++r)
    _rows[r].push_back(r < column.size() && column[r] ? *column[r] : _none);
  return true;
}

void TsvList::AddRow(const Cells& row) {
  // Extra cells in `row` are dropped and unset ones keep the fill text, so the row always has the
  // header's width.
  Row out(_header.size(), _none);
  for (size_t c = 0; c < out.size() && c < row.size(); ++c)
    if (row[c]) out[c] = *row[c];
  _rows.push_back(std::move(out));
}

bool TsvList::InRange(int i, int j) const { return i >= 0 && i < RowCount() && j >= 0 && j < ColumnCount(); }

std::string TsvList::Cell(int i, int j) const {
  if (!InRange(i, j)) {
    platform::Log::Warning("TsvList: cell [" + std::to_string(i) + ", " + std::to_string(j) +
                           "] is outside the table");
    return _none;
  }
  return _rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
}

bool TsvList::SetCell(int i, int j, std::string value) {
  if (!InRange(i, j)) {
    platform::Log::Warning("TsvList: cell [" + std::to_string(i) + ", " + std::to_string(j) +
                           "] is outside the table");
    return false;
  }
  _rows[static_cast<size_t>(i)][static_cast<size_t>(j)] = std::move(value);
  return true;
}

}  // namespace Zell
