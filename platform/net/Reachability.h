#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Whether a server can be reached right now: a TCP connect with a short timeout to one host and
// port, made on a background thread, at most once per interval. Refresh() never blocks, so it can
// be called every frame; reachable() answers the last finished probe (false before the first).
class Reachability {
 public:
  Reachability();
  // Never waits for a probe in flight: it finishes on its own and its result is dropped.
  ~Reachability();
  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

  // The host and port of an "http(s)://host[:port]..." address (80 or 443 when no port is given);
  // nullopt for anything else.
  static std::optional<std::pair<std::string, int>> TargetOf(std::string_view url);

  // What to probe; an empty host means nothing is reachable. Forgets the last result.
  void SetTarget(std::string host, int port);
  // Starts a probe when none runs and the last one started `intervalSeconds` or more ago.
  void Refresh(double nowSeconds);
  bool reachable() const;
  // Finished probes so far.
  int probes() const;
  // A fixed answer instead of probing (tests); nullopt goes back to probing.
  void Force(std::optional<bool> value);

  double intervalSeconds = 1.0;
  double timeoutSeconds = 0.5;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
