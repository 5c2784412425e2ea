#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace plonq::reward_server {

// How the server answers one route instead of its default behaviour.
struct Fault {
  enum class Body {
    Normal,     // the route's usual reply (or `reply` below)
    Empty,      // no body at all
    NotBase64,  // text that is not Base64
    TooShort,   // valid Base64 of fewer bytes than the 16-byte vector
  };
  std::optional<int> status;  // answered instead of the route's status
  Body body = Body::Normal;
  std::optional<std::string> reply;  // JSON text sent (enciphered where the route enciphers)
  double delaySeconds = 0;           // wait this long before answering
  bool drop = false;                 // close the connection without any reply
  int times = -1;                    // requests it applies to; -1 for all

  bool operator==(const Fault&) const = default;
};

// Faults by route. A route is "METHOD /path" ("GET /v2/natural") or a bare "/path", which
// applies to every method; the method-specific entry wins.
class ServerScript {
 public:
  void Set(std::string route, Fault fault);
  void Clear();
  // The fault for this request, counting one use of it; nullopt when none applies.
  std::optional<Fault> Take(std::string_view method, std::string_view path);

  // {"GET /v2/natural": {"status": 500, "body": "empty" | "not-base64" | "too-short" | "normal",
  //  "reply": {...} or "text", "delay": 0.5, "drop": true, "times": 1}, ...}
  // nullopt with `error` set when the document or an entry is malformed.
  static std::optional<ServerScript> FromJson(const nlohmann::json& j, std::string* error);

 private:
  std::map<std::string, Fault, std::less<>> faults_;
};

}  // namespace plonq::reward_server
