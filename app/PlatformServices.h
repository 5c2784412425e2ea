#pragma once

namespace platform {
class Engine;
}

namespace plonq {

struct SessionOptions;

// Puts the platform services of one run in the platform context and joins
// the ones that work on the player loop to the engine.
void InstallPlatformServices(platform::Engine& engine, const SessionOptions& options);
// Drops every service; the engine must already be gone.
void RemovePlatformServices();

}  // namespace plonq
