#pragma once
#include "framework/cfg/EERowDataCollection.h"
#include "framework/cfg/SystemLanguage.h"
#include "platform/resources/Asset.h"

namespace Corlane::Cfg {

// Base of every generated table.
class CfgBase : public EERowDataCollection {
 public:
  // Applies the language's overlay asset ("<table>_<language>" in the table folder) to the rows, by
  // row index. Without one the table keeps its own texts, and a warning says which overlay was missing.
  virtual void SetLanguage(SystemLanguage language);

 protected:
  // Takes the overlay's rows; false when the asset is not this table's overlay. Tables without
  // translated columns have no overlay class and take none.
  virtual bool ApplyOverlay(const platform::Asset& /*overlay*/) { return false; }
};

}  // namespace Corlane::Cfg
