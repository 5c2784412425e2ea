/*
 * Answers whether a host and port accept a TCP connection without making the caller wait.
 * SetTarget chooses the target, Refresh starts a detached thread when a probe is due, and
 * reachable() reads the last stored answer. Caller and thread share one State, whose fields are
 * used under its mutex. The thread works on copies of host, port and timeout, and holds the lock
 * only to store its result. A generation number ties each result to the target it was started for.
 */
#include "platform/net/Reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// A non-blocking connect to any address of host:port that answers within the timeout.
bool CanConnect(const std::string& host, int port, double timeoutSeconds) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  // 0.5 s becomes 500 ms. The limit applies to each address in turn and does not cover the name
  // lookup.
  int timeoutMs = static_cast<int>(timeoutSeconds * 1000);
  for (addrinfo* a = found; a && !ok; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, timeoutMs) > 0) {
        int err = 0;
        socklen_t len = sizeof err;
        // poll also wakes when the attempt fails, for example when it is refused, so SO_ERROR
        // decides.
        ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      }
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return ok;
}

}  // namespace

struct Reachability::State {
  std::mutex mutex;
  std::string host;
  int port = 0;
  unsigned generation = 0;  // bumped by SetTarget, so a probe of an old target is dropped
  bool reachable = false;
  bool probing = false;
  int probes = 0;
  std::optional<double> lastStart;
  std::optional<bool> forced;
};

Reachability::Reachability() : state_(std::make_shared<State>()) {}

Reachability::~Reachability() {
  std::lock_guard lock(state_->mutex);
  // The thread's own shared_ptr keeps the state alive after this object is gone; the new number
  // makes it discard its result.
  ++state_->generation;
}

std::optional<std::pair<std::string, int>> Reachability::TargetOf(std::string_view url) {
  int port = 0;
  if (url.starts_with("https://")) {
    url.remove_prefix(8);
    port = 443;
  } else if (url.starts_with("http://")) {
    url.remove_prefix(7);
    port = 80;
  } else {
    return std::nullopt;
  }
  // From "host:8080/x" this leaves "host:8080". With no delimiter, npos keeps the whole text.
  url = url.substr(0, url.find_first_of("/?#"));
  auto colon = url.find(':');
  std::string host(url.substr(0, colon));
  if (host.empty()) return std::nullopt;
  if (colon != std::string_view::npos) {
    std::string_view digits = url.substr(colon + 1);
    // Five digits give at most 99999, so the sum below cannot overflow before the range check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    port = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
  }
  return std::pair{host, port};
}

void Reachability::SetTarget(std::string host, int port) {
  std::lock_guard lock(state_->mutex);
  state_->host = std::move(host);
  state_->port = port;
  ++state_->generation;
  state_->reachable = false;
  // A probe of the old target may still run, but the next Refresh need not wait for it.
  state_->probing = false;
  state_->lastStart.reset();
}

void Reachability::Refresh(double nowSeconds) {
  std::string host;
  int port = 0;
  unsigned generation = 0;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->forced || state_->probing || state_->host.empty()) return;
    // With an interval of 1 and a last start at 10, a call at 10.5 returns, while 11 starts a
    // probe. So does 9, so a clock that went back cannot stall probing.
    if (state_->lastStart && nowSeconds - *state_->lastStart < intervalSeconds &&
        nowSeconds >= *state_->lastStart)
      return;
    state_->lastStart = nowSeconds;
    state_->probing = true;
    host = state_->host;
    port = state_->port;
    generation = state_->generation;
  }
  // Detached, holding the state: a slow name lookup never holds up the frame or the shutdown.
  std::thread([state = state_, host = std::move(host), port, generation, timeout = timeoutSeconds] {
    bool ok = CanConnect(host, port, timeout);
    std::lock_guard lock(state->mutex);
    // Leaves before touching `probing`, which may by now belong to a newer probe.
    if (state->generation != generation) return;
    state->reachable = ok;
    state->probing = false;
    ++state->probes;
  }).detach();
}

bool Reachability::reachable() const {
  std::lock_guard lock(state_->mutex);
  return state_->forced ? *state_->forced : state_->reachable;
}

int Reachability::probes() const {
  std::lock_guard lock(state_->mutex);
  return state_->probes;
}

void Reachability::Force(std::optional<bool> value) {
  std::lock_guard lock(state_->mutex);
  state_->forced = value;
}

}  // namespace platform
