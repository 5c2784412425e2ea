/*
 * Accepts loopback connections one at a time on a background thread and records each request whose
 * head arrives in full, so a test can inspect the raw lines and body afterwards. The constructor
 * binds, listens and then starts the thread; that thread stores each request under the mutex,
 * while the test thread takes copies of the list. The second type only holds a bound port and runs
 * no thread.
 */
#include "capture_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace plonq_test {
namespace {

// A socket bound to 127.0.0.1 at a free port; returns the port or -1.
int BindLoopback(int fd) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for a free port; getsockname below reads back which one it picked.
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
  socklen_t len = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
  return ntohs(addr.sin_port);
}

bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

std::size_t ContentLength(const std::vector<std::string>& lines) {
  constexpr std::string_view kName = "content-length:";
  for (const auto& line : lines) {
    if (line.size() < kName.size()) continue;
    std::string lower;
    for (char c : line.substr(0, kName.size()))
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == kName) return std::strtoul(line.c_str() + kName.size(), nullptr, 10);
  }
  return 0;
}

}  // namespace

CaptureServer::CaptureServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return;
  const int port = BindLoopback(listener_);
  if (port <= 0 || listen(listener_, 16) != 0) return;
  // Set only once listen has succeeded, so after a failure ok() stays false and there is no thread
  // to join.
  port_ = port;
  thread_ = std::thread([this] { Serve(); });
}

CaptureServer::~CaptureServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::string CaptureServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<CaptureServer::Request> CaptureServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void CaptureServer::Serve() {
  while (!stop_) {
    // The short wait brings the loop back to stop_, so the destructor's join returns soon even if
    // no client connects.
    if (!WaitReadable(listener_, 10)) continue;
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    Handle(fd);
    close(fd);
  }
}

void CaptureServer::Handle(int fd) {
  std::string data;
  std::size_t headEnd = std::string::npos;
  char buffer[4096];
  // One connection at a time is enough here; give up on a silent client after a second.
  while (headEnd == std::string::npos) {
    if (!WaitReadable(fd, 1000)) return;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<std::size_t>(n));
    headEnd = data.find("\r\n\r\n");
  }
  Request request;
  // The last header line ends at headEnd, so find succeeds on every pass. For "GET /
  // HTTP/1.1\r\nHost: a\r\n\r\n" headEnd is 23, the lines start at 0 and 16, and at = 25 ends the
  // loop.
  for (std::size_t at = 0; at < headEnd;) {
    const std::size_t end = data.find("\r\n", at);
    request.lines.push_back(data.substr(at, end - at));
    at = end + 2;
  }
  const std::size_t want = ContentLength(request.lines);
  request.body = data.substr(headEnd + 4);
  while (request.body.size() < want) {
    if (!WaitReadable(fd, 1000)) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.body.append(buffer, static_cast<std::size_t>(n));
  }
  {
    // Stored before the reply goes out, so a client that has seen the 200 finds its request in
    // Requests().
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  constexpr std::string_view kReply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  (void)send(fd, kReply.data(), kReply.size(), MSG_NOSIGNAL);
}

RefusingPort::RefusingPort() {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ >= 0) port_ = BindLoopback(fd_);
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace plonq_test
