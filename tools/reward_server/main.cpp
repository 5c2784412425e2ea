/*
 * Runs the reward server as a process until SIGINT or SIGTERM. Arguments, settings, script and
 * journal are all dealt with before the server starts, and a problem there exits with 2, while a
 * failed start exits with 1.
 */
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "tools/reward_server/RewardServer.h"
#include "tools/reward_server/ServerArgs.h"

namespace {

// A handler may do very little, so it just sets this flag and main's loop does the stopping.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  using namespace plonq::reward_server;
  auto parsed = ParseServerArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "plonq-reward-server: %s\nTry 'plonq-reward-server --help'.\n",
                 parsed.error.c_str());
    return 2;
  }
  if (parsed.args.help) {
    std::fputs(ServerUsage().c_str(), stdout);
    return 0;
  }
  std::string error;
  auto options = ResolveServerOptions(parsed.args, &error);
  if (!options) {
    std::fprintf(stderr, "plonq-reward-server: %s\n", error.c_str());
    return 2;
  }
  std::optional<ServerScript> script;
  if (!parsed.args.scriptFile.empty()) {
    script = LoadScriptFile(parsed.args.scriptFile, &error);
    if (!script) {
      std::fprintf(stderr, "plonq-reward-server: %s\n", error.c_str());
      return 2;
    }
  }
  std::ofstream journal;
  if (!parsed.args.journalFile.empty()) {
    journal.open(parsed.args.journalFile, std::ios::app);
    if (!journal) {
      std::fprintf(stderr, "plonq-reward-server: cannot write the journal %s\n",
                   parsed.args.journalFile.c_str());
      return 2;
    }
  }

  RewardServer server(*options);
  if (script) server.SetScript(std::move(*script));
  std::mutex outMutex;
  server.SetListener([&](const Exchange& e) {
    // Keeps the lines of two exchanges from mixing if the listener is called from several threads.
    // The flush lets a test read the journal while the server runs.
    std::lock_guard lock(outMutex);
    std::fprintf(stderr, "%s %s -> %d\n", e.method.c_str(), e.path.c_str(), e.status);
    if (journal.is_open()) journal << JournalLine(e) << '\n' << std::flush;
  });
  if (!server.Start(&error)) {
    std::fprintf(stderr, "plonq-reward-server: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Prints the server's own port, since port 0 asks for any free one. Stdout is buffered when
  // piped, so without the flush a waiting test would not see the line.
  std::printf("listening on 127.0.0.1:%d\n", server.port());
  std::fflush(stdout);
  while (!g_stop) ::usleep(50 * 1000);
  server.Stop();
  return 0;
}
