#pragma once
#include <any>

#include "framework/utils/JsonFields.h"

namespace Corlane::Cfg {

// Base of every table row. A row lists its serialized columns ("_mLevel", ...) in Fields().
class EERowData {
 public:
  virtual ~EERowData() = default;
  virtual void OnEntryLoad() {}
  // The value of the row's key column, or empty when its table has no key.
  virtual std::any GetKeyProtertyValue() const { return {}; }
  virtual void Fields(JsonFields& /*f*/) {}
};

}  // namespace Corlane::Cfg
