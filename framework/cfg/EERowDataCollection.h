#pragma once
#include <memory>
#include <string>

#include "framework/cfg/CfgResObj.h"
#include "framework/cfg/EERowData.h"
#include "framework/utils/JsonFields.h"

namespace Corlane::Cfg {

// A table asset made by the sheet generator: where it came from, and its rows.
class EERowDataCollection : public CfgResObj {
 public:
  // Generator data; never read at run time.
  std::string ExcelFileName;
  std::string ExcelSheetName;
  std::string KeyFieldName;

  virtual void AddEntry(std::shared_ptr<EERowData> data) = 0;
  virtual int GetEntryCount() const = 0;

  // Fills the asset from its stored JSON. False with `error` set when the JSON has the wrong shape.
  virtual bool ReadAsset(const JsonFields::Json& json, std::string& error);

 protected:
  virtual bool ReadRows(const JsonFields::Json& json, std::string& error) = 0;
};

}  // namespace Corlane::Cfg
