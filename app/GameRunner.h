#pragma once
#include <string>
#include <vector>

namespace plonq {

// Exit statuses besides 0 (done), 1 (the game could not start) and 2 (bad flags).
constexpr int kExitStoreUnwritable = 3;  // the saved state cannot be written; nothing was played
constexpr int kExitFolderInUse = 4;      // another game runs on the same data folder

// The executable's whole run: flags, session, loop, summary; returns the
// process exit code.
int RunGame(const std::vector<std::string>& args);

}  // namespace plonq
