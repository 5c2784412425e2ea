#pragma once
#include <cstdint>

#include "framework/utils/JsonFields.h"

namespace Plonq::Data {

// One row of the cash-out ladder.
struct TixianItem {
  int id = 0;          // row index, 0 to 6
  int level = 0;       // 0 not requested; 1 first step taken; 2 second step taken
  int64_t money = 0;   // the row's amount, in thousandths of a dollar
  int64_t time = 0;    // end of the row's countdown, whole seconds since 1970-01-01 08:00 local
  int videoCount = 0;  // bonus-time count the row waits for
  int goidBarNum = 0;  // gold-wood count the row waits for
  int typeid_ = 0;     // pay method chosen for the row (stored as "typeid")

  void Fields(Corlane::JsonFields& f) {
    f("id", id);
    f("level", level);
    f("money", money);
    f("time", time);
    f("videoCount", videoCount);
    f("goidBarNum", goidBarNum);
    f("typeid", typeid_);
  }
};

}  // namespace Plonq::Data
