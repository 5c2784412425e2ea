#pragma once
#include <any>
#include <string>

#include "framework/cfg/CfgLocalBase.h"
#include "framework/cfg/EERowData.h"

namespace Game::Cfg {

class DialogCfg;
using DialogCfgLocalBase = Corlane::Cfg::CfgLocalBase<DialogCfg>;
using DialogCfgLocalBaseEntry = Corlane::Cfg::CfgLocalBaseEntry<DialogCfg>;

// One level of the ad dialogs' free-balls ladder: the videos the level asks for and the balls it pays.
class DialogCfgEntry : public Corlane::Cfg::EERowData {
 public:
  DialogCfgEntry() = default;
  DialogCfgEntry(int mLevel, int mCount, int mNum);

  int mLevel() const { return _mLevel; }
  int mCount() const { return _mCount; }
  int mNum() const { return _mNum; }

  static constexpr const char* kKeyProperty = "mLevel";
  std::any GetKeyProtertyValue() const override { return _mLevel; }
  void Fields(Corlane::JsonFields& f) override;
  // No column of this table is translated.
  void ChangeLocalProperties(const DialogCfgLocalBaseEntry& /*localEntry*/) {}

 private:
  int _mLevel = 0;
  int _mCount = 0;
  int _mNum = 0;
};

}  // namespace Game::Cfg
