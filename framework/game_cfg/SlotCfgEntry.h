#pragma once
#include <any>
#include <string>

#include "framework/cfg/CfgLocalBase.h"
#include "framework/cfg/EERowData.h"

namespace Game::Cfg {

class SlotCfg;
using SlotCfgLocalBase = Corlane::Cfg::CfgLocalBase<SlotCfg>;
using SlotCfgLocalBaseEntry = Corlane::Cfg::CfgLocalBaseEntry<SlotCfg>;

// One outcome of the slot machine: kind, amount, weights without and with a video, effect seconds, symbols.
class SlotCfgEntry : public Corlane::Cfg::EERowData {
 public:
  SlotCfgEntry() = default;
  SlotCfgEntry(int mType, int mAddQty, double mProbability, double mAdProbability, float mDuration,
               const std::string& mImg);

  int mType() const { return _mType; }
  int mAddQty() const { return _mAddQty; }
  double mProbability() const { return _mProbability; }
  double mAdProbability() const { return _mAdProbability; }
  float mDuration() const { return _mDuration; }
  const std::string& mImg() const { return _mImg; }

  void Fields(Corlane::JsonFields& f) override;
  // No column of this table is translated.
  void ChangeLocalProperties(const SlotCfgLocalBaseEntry& /*localEntry*/) {}

 private:
  int _mType = 0;
  int _mAddQty = 0;
  double _mProbability = 0;
  double _mAdProbability = 0;
  float _mDuration = 0;
  std::string _mImg;
};

}  // namespace Game::Cfg
