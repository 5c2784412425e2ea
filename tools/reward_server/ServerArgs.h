#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/reward_server/RewardServer.h"

namespace plonq::reward_server {

// The command line of plonq-reward-server.
struct ServerArgs {
  int port = 0;
  bool plain = false;
  std::string certFile, keyFile;
  std::string appId;       // empty: "identifier" of <assets>/settings/app.json
  std::string releaseKey;  // empty: "ReleaseKey" of <assets>/settings/reward_sdk.json
  std::string assetsDir;   // empty: the game's built-in assets folder
  std::string scriptFile;
  std::string journalFile;
  bool help = false;
};

struct ServerArgsResult {
  ServerArgs args;
  bool ok = true;
  std::string error;
};

ServerArgsResult ParseServerArgs(const std::vector<std::string>& argv);
std::string ServerUsage();

// The server's options from the arguments and the game's settings files; nullopt with `error`
// when a needed value is missing or bad.
std::optional<ServerOptions> ResolveServerOptions(const ServerArgs& args, std::string* error);
// The script file read and checked; nullopt with `error` when unreadable or malformed.
std::optional<ServerScript> LoadScriptFile(const std::string& path, std::string* error);

// One exchange as a compact JSON line for the journal file.
std::string JournalLine(const Exchange& e);

}  // namespace plonq::reward_server
