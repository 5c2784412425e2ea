#pragma once
#include "helpers/crypto/ICryptography.h"

namespace Plonq {

// Three fixed ciphers by index: 0 AES, 1 and 2 DES. Building the registry
// gives the shared DES key the registry's own key, so 1 and 2 both use it.
class DrevikCryptography {
 public:
  // Null (with a log) for an id outside 0 to 2.
  static ICryptography* Take(int id);
};

}  // namespace Plonq
