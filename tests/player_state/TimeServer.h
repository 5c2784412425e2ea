#pragma once
#include <httplib.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace pstest {

// A loopback "/time" server in its own thread. Replies are taken from a script, one per request;
// once the script is used up every request gets the standing reply.
class TimeServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
  };
  static Reply At(int64_t unixSeconds) { return {200, "{\"time\": " + std::to_string(unixSeconds) + "}"}; }

  TimeServer();
  ~TimeServer();
  TimeServer(const TimeServer&) = delete;
  TimeServer& operator=(const TimeServer&) = delete;

  // The root address, "http://127.0.0.1:port", without the path.
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Script(std::deque<Reply> replies);
  void Standing(Reply reply);
  int hits() const { return hits_.load(); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::deque<Reply> script_;
  Reply standing_{204, ""};
  std::atomic<int> hits_{0};
};

// A "server" that is down: it accepts each connection on loopback and closes it at once, so every
// request ends in a network error. It counts the connections.
class DownServer {
 public:
  DownServer();
  ~DownServer();
  DownServer(const DownServer&) = delete;
  DownServer& operator=(const DownServer&) = delete;

  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int connections() const { return connections_.load(); }

 private:
  int fd_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace pstest
