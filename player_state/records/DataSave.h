#pragma once
#include "framework/data/DataBase.h"

namespace Plonq::Data {

// A record base that saves only when marked changed. No record of the game uses it yet.
class DataSave : public Corlane::Data::DataBase {
 public:
  virtual void DoSomethingBeforeSave() {}
  virtual void ResetDaily() {}
  // When marked changed: DoSomethingBeforeSave(), clear the mark, Save().
  void SaveChange() {
    if (!mIsChanged) return;
    DoSomethingBeforeSave();
    mIsChanged = false;
    Save();
  }

 protected:
  DataSave() = default;
  bool mIsChanged = false;
};

}  // namespace Plonq::Data
