#pragma once

namespace Corlane::Cfg {

// Base of table assets.
class CfgResObj {
 public:
  virtual ~CfgResObj() = default;
  // Prepares the loaded rows (indexes, derived values). False when the rows cannot be used, which
  // the table has logged; such a table is not handed out.
  virtual bool OnCfgLoad() { return true; }
};

}  // namespace Corlane::Cfg
