/*
 * Lends out ciphers from a fixed table that lives until the process ends; the table owns them, so
 * callers must not delete what they get.
 */
#include "helpers/crypto/DrevikCryptography.h"

#include <array>
#include <memory>
#include <string>

#include "helpers/crypto/AES.h"
#include "helpers/crypto/CipherSettings.h"
#include "helpers/crypto/DES.h"
#include "platform/engine/Log.h"

namespace Plonq {
namespace {

using Registry = std::array<std::unique_ptr<ICryptography>, 3>;

Registry Build() {
  const auto& settings = CipherSettings::Get();
  Registry r;
  r[0] = std::make_unique<AES>();
  r[1] = std::make_unique<DES>();
  r[2] = std::make_unique<DES>(settings.registryDesKey(), settings.desIv());
  return r;
}

}  // namespace

ICryptography* DrevikCryptography::Take(int id) {
  // Built on the first call, even one with a bad id, and from then on earlier DES objects work
  // with the replaced key too.
  static Registry cryptographies = Build();
  if (id < 0 || id >= static_cast<int>(cryptographies.size())) {
    platform::Log::Error("DrevikCryptography.Take: no cipher " + std::to_string(id));
    return nullptr;
  }
  return cryptographies[id].get();
}

}  // namespace Plonq
