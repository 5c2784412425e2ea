#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plonq_test {

// A bare HTTP/1.1 listener on 127.0.0.1 that keeps each request's head byte for byte, which a real
// server library does not: it shows header order and exactly what the client put on the wire.
// Every request gets an empty 200 and the connection is closed.
class CaptureServer {
 public:
  struct Request {
    std::vector<std::string> lines;  // request line first, then header lines, without CRLF
    std::string body;
  };

  CaptureServer();
  ~CaptureServer();
  CaptureServer(const CaptureServer&) = delete;
  CaptureServer& operator=(const CaptureServer&) = delete;

  bool ok() const { return port_ > 0; }
  std::string Url(const std::string& path) const;
  std::vector<Request> Requests() const;

 private:
  void Serve();
  void Handle(int fd);

  int listener_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

// A port on 127.0.0.1 that is bound but not listening, so connecting is refused at once.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = -1;
};

}  // namespace plonq_test
