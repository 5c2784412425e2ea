#pragma once
#include "framework/cfg/EERowDataCollection.h"

namespace Corlane::Cfg {

// Base of the per-language overlay assets of a table.
class LocalizationCfgBase : public EERowDataCollection {};

}  // namespace Corlane::Cfg
