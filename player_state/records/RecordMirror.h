#pragma once
#include <vector>

#include "framework/data/DataBase.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"

namespace Plonq::Data {

// Makes `mirror` a fresh observable holding `member` and keeps the two in step: every value the
// mirror delivers is stored into the member and the whole record is saved. The subscription
// delivers the current value at once, so each bound mirror saves the record once at load. Lists are
// held through shared pointers: the mirror holds the member's own list, and a change is only seen
// when a new list is assigned.
template <class T>
void BindMirror(Corlane::Data::DataBase& record, std::vector<platform::Subscription>& subscriptions,
                platform::ReactiveProperty<T>& mirror, T& member) {
  mirror = platform::ReactiveProperty<T>(member);
  subscriptions.push_back(mirror.Subscribe([&record, &member](const T& value) {
    member = value;
    record.Save();
  }));
}

}  // namespace Plonq::Data
