#pragma once

namespace platform {

class Engine;

// Sets up every SDK stand-in from assets/settings/sdk.json: each is put in
// Context (Context::Get<AdNetwork>(), ...) and, when it answers later, joins
// the engine's loop. Keys are not passed here; the game passes them in.
class SdkServices {
 public:
  static void Install(Engine& engine);
};

}  // namespace platform
