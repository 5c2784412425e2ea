#pragma once
#include <string>
#include <vector>

#include "framework/data/DataBase.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"

namespace Plonq::Data {

// The rating prompt's day, in the saved-data file "PingFenData". Owned by the rating manager.
class PingFenData : public Corlane::Data::DataBase {
 public:
  PingFenData() = default;

  platform::ReactiveProperty<std::string> Time{std::string()};
  platform::ReactiveProperty<bool> IsStart{false};

  std::string DataPath() const override { return "PingFenData"; }
  void OnLoad() override;
  void Fields(Corlane::JsonFields& f) override;

 private:
  std::string time;      // "yyyy-MM-dd" (device date) of the day the prompt was last allowed again
  bool isStart = false;  // the rating prompt may be offered

  std::vector<platform::Subscription> subscriptions_;
};

}  // namespace Plonq::Data
