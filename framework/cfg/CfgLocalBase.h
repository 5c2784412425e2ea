#pragma once
#include "framework/cfg/EERowData.h"
#include "framework/cfg/LocalizationCfgBase.h"

namespace Corlane::Cfg {

// The overlay of table `Table`: its translated columns by row index. A table whose columns are not
// translated has no concrete overlay, so no overlay asset can be taken for it.
template <class Table>
class CfgLocalBase : public LocalizationCfgBase {
 public:
  virtual const EERowData* GetEntryByIndex(int index) const = 0;
};

// One overlay row of table `Table`: the translated columns.
template <class Table>
class CfgLocalBaseEntry : public EERowData {};

}  // namespace Corlane::Cfg
