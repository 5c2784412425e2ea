#pragma once
#include "framework/utils/JsonFields.h"

// One fruit of the fruit collection (the saved form keeps it outside any namespace).
struct FriteItemData {
  int Id = 0;           // the fruit's id in FriteCfg
  int Num = 0;          // fruits of that kind owned
  int Probability = 0;  // draw weight

  void Fields(Corlane::JsonFields& f) {
    f("Id", Id);
    f("Num", Num);
    f("Probability", Probability);
  }
};
