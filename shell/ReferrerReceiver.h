#pragma once
#include <functional>
#include <string>

namespace Plonq {

// Reads the store's install referrer through the maker's referrer library and hands its one text
// to the callback when the library answers. Nothing in the game calls it.
class ReferrerReceiver {
 public:
  static void getInstallReferrer(std::function<void(const std::string&)> callback, bool isTest);
};

}  // namespace Plonq
