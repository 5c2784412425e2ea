#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/net/HttpRequest.h"
#include "tools/reward_server/ServerScript.h"

namespace plonq::reward_server {

// One request the server received and what it answered.
struct Exchange {
  std::string method;             // "GET", "POST"
  std::string path;               // without the query
  platform::HttpHeaders headers;  // exactly as sent, in order (Host and Content-Length included)
  std::string rawBody;            // as it arrived
  std::string body;               // the deciphered text, zero fill removed; empty when none
  bool deciphered = false;        // rawBody was present and deciphered under the key
  int status = 0;                 // answered; 0 when the connection was dropped

  // The value of the first header with this name (case-insensitive), empty when absent.
  std::string Header(std::string_view name) const;
};

struct ServerOptions {
  int port = 0;  // 0 picks a free port
  bool plain = false;
  std::string certFile;  // PEM certificate and key for HTTPS (unless plain)
  std::string keyFile;
  std::string appId;                 // the application identifier the key is made of
  std::string releaseKey;            // ... with the release key
  platform::Crypto::Bytes clientIv;  // the clients' fixed vector, which replies never reuse
};

// The reward server for development, tests and local play: it speaks the game's reward protocol
// on 127.0.0.1 ("/v2/natural" GET and POST, "/time", "/v2/user", "/v2/config", "/v2/winning",
// "/v2/cash"), serves the social network's profile pictures ("/social/<user id>/picture", a small
// generated PNG), accepts every device, keeps a journal of what it was sent and can be scripted per
// route. Enciphered replies carry a fresh random vector each, never the clients' fixed one.
// Bad input is answered (400 for a body that does not decipher or read), never fatal.
class RewardServer {
 public:
  explicit RewardServer(ServerOptions options);
  ~RewardServer();
  RewardServer(const RewardServer&) = delete;
  RewardServer& operator=(const RewardServer&) = delete;

  // Binds 127.0.0.1 and serves on its own threads; false with `error` set when it cannot.
  bool Start(std::string* error = nullptr);
  // Ends delays early, drops nothing half-written and joins the threads. Idempotent.
  void Stop();
  int port() const;
  // "https://127.0.0.1:PORT" (or http:// when plain), the root the game is pointed at.
  std::string root() const;
  const std::string& key() const;

  // Scripting; may be called while serving.
  void Script(std::string route, Fault fault);
  void SetScript(ServerScript script);
  void ClearScript();
  // The seconds "/time" answers; the clock when unset.
  void SetTime(std::optional<int64_t> seconds);

  std::vector<Exchange> Journal() const;
  void ClearJournal();
  // Runs on a server thread after every exchange (the executable prints and dumps from it).
  using Listener = std::function<void(const Exchange&)>;
  void SetListener(Listener listener);

  // Lower-case hex MD5 of the application identifier followed by the release key.
  static std::string DeriveKey(std::string_view appId, std::string_view releaseKey);
  // Base64 of a fresh random vector and the zero-filled AES-256-CFB text of `json`.
  std::optional<std::string> Encipher(std::string_view json) const;
  // The text of a Base64 message under the key, zero fill and surrounding white space removed;
  // nullopt when it is not Base64 or shorter than the vector.
  std::optional<std::string> Decipher(std::string_view base64) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plonq::reward_server
