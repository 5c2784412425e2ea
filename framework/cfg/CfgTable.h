#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/cfg/CfgBase.h"
#include "framework/utils/TypeName.h"
#include "platform/engine/Log.h"

namespace Corlane::Cfg {

// The generated shape of a table: rows of class `Row` in sheet order, stored under "_entryList".
template <class Row>
class CfgTable : public CfgBase {
 public:
  using Entry = Row;

  // The rows in order. Only AddEntry with a row of another class puts a null in.
  const std::vector<std::shared_ptr<Row>>& EntryList() const { return _entryList; }
  int GetEntryCount() const override { return static_cast<int>(_entryList.size()); }

  // Row `index`; null (and a log) outside 0 to count - 1.
  const Row* GetEntryByIndex(int index) const {
    if (index < 0 || index >= GetEntryCount()) {
      platform::Log::Error("tables: " + TypeName::SimpleOf(typeid(*this)) + " has no row " +
                           std::to_string(index) + " (it has " + std::to_string(GetEntryCount()) + ")");
      return nullptr;
    }
    return _entryList[static_cast<size_t>(index)].get();
  }

  // Appends the row when it is a Row, and a null entry otherwise (the generator's fill step).
  void AddEntry(std::shared_ptr<EERowData> data) override {
    _entryList.push_back(std::dynamic_pointer_cast<Row>(data));
  }

  bool OnCfgLoad() override {
    for (auto& row : _entryList)
      if (row) row->OnEntryLoad();
    return true;
  }

 protected:
  bool ReadRows(const JsonFields::Json& json, std::string& error) override {
    auto it = json.find("_entryList");
    if (it == json.end()) return true;
    if (!it->is_array()) {
      error = "\"_entryList\" is not a list";
      return false;
    }
    std::vector<std::shared_ptr<Row>> rows;
    for (size_t i = 0; i < it->size(); ++i) {
      auto row = std::make_shared<Row>();
      const std::string why = JsonFields::Read((*it)[i], *row);
      if (!why.empty()) {
        error = "row " + std::to_string(i) + ": " + why;
        return false;
      }
      rows.push_back(std::move(row));
    }
    _entryList = std::move(rows);
    return true;
  }

  std::vector<std::shared_ptr<Row>> _entryList;
};

}  // namespace Corlane::Cfg
