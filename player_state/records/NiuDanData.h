#pragma once
#include <string>
#include <vector>

#include "framework/data/DataBase.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"

namespace Plonq::Data {

// The capsule machine's day, in the saved-data file "NiuDanData". Owned by the capsule machine.
class NiuDanData : public Corlane::Data::DataBase {
 public:
  NiuDanData() = default;

  platform::ReactiveProperty<bool> IsFirst{false};
  platform::ReactiveProperty<std::string> Time{std::string()};
  platform::ReactiveProperty<int> NiuDanCount{0};

  std::string DataPath() const override { return "NiuDanData"; }
  void OnLoad() override;
  void Fields(Corlane::JsonFields& f) override;

 private:
  bool isFirst = false;  // the one free spin has been used
  std::string time;      // "yyyy-MM-dd" (device date) of the day being counted
  int niuDanCount = 0;   // spins taken that day

  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace Plonq::Data
