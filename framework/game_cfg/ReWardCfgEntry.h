#pragma once
#include <any>
#include <string>

#include "framework/cfg/CfgLocalBase.h"
#include "framework/cfg/EERowData.h"

namespace Game::Cfg {

class ReWardCfg;
using ReWardCfgLocalBase = Corlane::Cfg::CfgLocalBase<ReWardCfg>;
using ReWardCfgLocalBaseEntry = Corlane::Cfg::CfgLocalBaseEntry<ReWardCfg>;

// One line of the reward-list page: icon number, prize text and chance text.
class ReWardCfgEntry : public Corlane::Cfg::EERowData {
 public:
  ReWardCfgEntry() = default;
  ReWardCfgEntry(int mid, const std::string& mContent, const std::string& mProbability);

  int mid() const { return _mid; }
  const std::string& mContent() const { return _mContent; }
  const std::string& mProbability() const { return _mProbability; }

  void Fields(Corlane::JsonFields& f) override;
  // No column of this table is translated.
  void ChangeLocalProperties(const ReWardCfgLocalBaseEntry& /*localEntry*/) {}

 private:
  int _mid = 0;
  std::string _mContent;
  std::string _mProbability;
};

}  // namespace Game::Cfg
