/*
 * Starts xdg-open, looked up on PATH, as a child process and reports whether the start worked, not
 * whether the address was opened. An opener set for tests takes over the whole call, ahead of the
 * checks and the launch.
 */
#include "platform/engine/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

extern char** environ;

namespace platform {
namespace {

// An empty function means that no test opener is set, which is what Open() checks.
std::function<bool(const std::string&)>& TestOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

// The opener's full path from PATH; empty when there is none.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;  // a relative entry could pick up a local file
    const std::filesystem::path candidate = std::filesystem::path(dir) / "xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace

void UrlOpener::SetOpenerForTest(std::function<bool(const std::string&)> opener) {
  TestOpener() = std::move(opener);
}

bool UrlOpener::Open(const std::string& url) {
  if (TestOpener()) return TestOpener()(url);
  // The argument is passed as a C string, so a NUL inside the address would silently cut off the
  // rest.
  if (url.empty() || url.find('\0') != std::string::npos) {
    Log::Warning("open address: refused an empty or broken address");
    return false;
  }
  const std::string opener = FindOpener();
  if (opener.empty()) {
    Log::Warning("open address: no desktop opener (xdg-open) to open " + url);
    return false;
  }
  // The list must end with a null pointer. It only borrows the characters of opener and url, which
  // both outlive the spawn call.
  std::vector<char*> argv{const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself, so the message is made from rc and not from
  // errno.
  if (rc != 0) {
    Log::Warning("open address: cannot start " + opener + ": " + std::strerror(rc));
    return false;
  }
  // Reaped off the main thread, so the game never waits for the desktop.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  Log::Info("open address: " + url);
  return true;
}

}  // namespace platform
