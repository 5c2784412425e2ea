#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"

namespace plonq_test {

// An httplib server (plain or TLS) listening on 127.0.0.1 at a free port in its own thread.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                          std::string scheme = "http");
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Register handlers before Start().
  httplib::Server& http() { return *server_; }
  bool Start();
  void Stop();

  int port() const { return port_; }
  std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = -1;
  std::thread thread_;
};

// Polls until done() holds or the limit passes; the tests' stand-in for the engine loop.
inline bool PollUntil(platform::HttpClient& client, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(3)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Sends one request and waits for its reply.
inline platform::HttpResponse Fetch(platform::HttpClient& client, platform::HttpRequest request) {
  platform::HttpResponse result;
  int calls = 0;
  client.Send(std::move(request), [&](const platform::HttpResponse& r) {
    result = r;
    ++calls;
  });
  if (!PollUntil(client, [&] { return calls > 0; })) {
    result.networkError = true;
    result.error = "test: no reply in time";
  }
  return result;
}

inline platform::HttpRequest Get(std::string url) {
  platform::HttpRequest request;
  request.url = std::move(url);
  return request;
}

}  // namespace plonq_test
