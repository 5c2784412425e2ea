#pragma once
#include <string>

namespace platform {
class Engine;
}

namespace plonq {

struct SessionOptions;

// Puts the platform services of one run in the platform context and joins
// the ones that work on the player loop to the engine. False, with `error` set, when the preference
// store cannot be opened and written: playing on would lose the run's progress, or play a new player
// over a real save.
bool InstallPlatformServices(platform::Engine& engine, const SessionOptions& options, std::string* error);
// Drops every service; the engine must already be gone.
void RemovePlatformServices();

}  // namespace plonq
