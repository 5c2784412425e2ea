/*
 * Runs two loopback endpoints for the tests, each on its own thread and on a port the system
 * picks: one answers "/time" from a script and then with a standing reply, the other closes every
 * accepted connection unanswered. The test thread changes replies under the mutex the handler also
 * takes, and the counters are atomic. Each destructor stops and joins its thread before the
 * members that thread uses are destroyed.
 */
#include "TimeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace pstest {

TimeServer::TimeServer() {
  server_.set_keep_alive_timeout(1);
  server_.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
    ++hits_;
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      if (!script_.empty()) {
        reply = script_.front();
        script_.pop_front();
      } else {
        reply = standing_;
      }
    }
    res.status = reply.status;
    if (!reply.body.empty()) res.set_content(reply.body, "application/json");
  });
  // Binding happens before the thread starts, so Root() is complete once the constructor returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!server_.is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TimeServer::~TimeServer() {
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

void TimeServer::Script(std::deque<Reply> replies) {
  std::lock_guard lock(mutex_);
  script_ = std::move(replies);
}

void TimeServer::Standing(Reply reply) {
  std::lock_guard lock(mutex_);
  standing_ = std::move(reply);
}

DownServer::DownServer() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms limit makes the loop look at stop_ again even when nobody connects, so the
      // destructor's join ends soon.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      ++connections_;
      ::close(client);
    }
  });
}

DownServer::~DownServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace pstest
