#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zell {

// A table of texts with named columns. Column names are unique and keep
// their order; cells that are missing read as `None`.
class TsvList {
 public:
  using Row = std::vector<std::string>;
  using Cells = std::vector<std::optional<std::string>>;

  TsvList() = default;
  // Row 0 of `lines` holds the column names; a repeated name is logged and
  // dropped, and every row keeps as many cells from its left as there are names.
  TsvList(const std::vector<Row>& lines, std::string none);

  int ColumnCount() const { return static_cast<int>(_header.size()); }
  int RowCount() const { return static_cast<int>(_rows.size()); }
  const std::vector<std::string>& Header() const { return _header; }
  const std::vector<Row>& Rows() const { return _rows; }
  const std::string& None() const { return _none; }

  // Copies; nullopt for an index out of range or an unknown name.
  std::optional<Row> GetRow(int rowIndex) const;
  std::optional<Row> GetColumn(int columnIndex) const;
  std::optional<Row> GetColumn(std::string_view key) const;
  int GetColumnIndex(std::string_view key) const;
  // Appends a column; cell r is column[r] when present and set, else None. False when the name exists.
  bool AddHeader(const std::string& header, const Cells& column = {});
  // Appends a row the same way.
  void AddRow(const Cells& row = {});

  // Cell [i, j]: row i, column j. Outside the table a read logs and answers
  // None, and a write logs and changes nothing.
  std::string Cell(int i, int j) const;
  bool SetCell(int i, int j, std::string value);

 private:
  bool InRange(int i, int j) const;

  std::vector<std::string> _header;
  std::vector<Row> _rows;
  std::string _none;
};

}  // namespace Zell
