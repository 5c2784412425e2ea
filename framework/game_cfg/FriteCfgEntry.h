#pragma once
#include <any>
#include <string>

#include "framework/cfg/CfgLocalBase.h"
#include "framework/cfg/EERowData.h"

namespace Game::Cfg {

class FriteCfg;
using FriteCfgLocalBase = Corlane::Cfg::CfgLocalBase<FriteCfg>;
using FriteCfgLocalBaseEntry = Corlane::Cfg::CfgLocalBaseEntry<FriteCfg>;

// One fruit of the fruit collection: its id and draw weight.
class FriteCfgEntry : public Corlane::Cfg::EERowData {
 public:
  FriteCfgEntry() = default;
  FriteCfgEntry(int mId, int mProbability);

  int mId() const { return _mId; }
  int mProbability() const { return _mProbability; }

  void Fields(Corlane::JsonFields& f) override;
  // No column of this table is translated.
  void ChangeLocalProperties(const FriteCfgLocalBaseEntry& /*localEntry*/) {}

 private:
  int _mId = 0;
  int _mProbability = 0;
};

}  // namespace Game::Cfg
