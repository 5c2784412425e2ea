#pragma once
#include <string>
#include <vector>

namespace plonq {

// The executable's whole run: flags, session, loop, summary; returns the
// process exit code.
int RunGame(const std::vector<std::string>& args);

}  // namespace plonq
