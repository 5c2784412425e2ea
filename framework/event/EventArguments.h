#pragma once
#include <memory>
#include <string>
#include <utility>

#include "framework/utils/Arguments.h"

namespace Corlane::Event {

// What a listener gets: the publisher's values (the array itself, shared), and where they came from.
class EventArguments : public Arguments {
 public:
  EventArguments() = default;
  EventArguments(std::string dispatcherName, std::string eventKey, std::shared_ptr<Array> values)
      : Arguments(std::move(values)),
        dispatcherName(std::move(dispatcherName)),
        eventKey(std::move(eventKey)) {}

  std::string dispatcherName;
  std::string eventKey;
};

}  // namespace Corlane::Event
