#pragma once
#include <any>
#include <string>

#include "framework/cfg/CfgLocalBase.h"
#include "framework/cfg/EERowData.h"

namespace Game::Cfg {

class SlotsCfg;
using SlotsCfgLocalBase = Corlane::Cfg::CfgLocalBase<SlotsCfg>;
using SlotsCfgLocalBaseEntry = Corlane::Cfg::CfgLocalBaseEntry<SlotsCfg>;

// One prop reward of the bottom holes: kind, amount and draw weight.
class SlotsCfgEntry : public Corlane::Cfg::EERowData {
 public:
  SlotsCfgEntry() = default;
  SlotsCfgEntry(int mType, int mAddQty, double mProbability);

  int mType() const { return _mType; }
  int mAddQty() const { return _mAddQty; }
  double mProbability() const { return _mProbability; }

  void Fields(Corlane::JsonFields& f) override;
  // No column of this table is translated.
  void ChangeLocalProperties(const SlotsCfgLocalBaseEntry& /*localEntry*/) {}

 private:
  int _mType = 0;
  int _mAddQty = 0;
  double _mProbability = 0;
};

}  // namespace Game::Cfg
