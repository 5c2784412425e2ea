#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace plonq::test {

// A port on 127.0.0.1 that is bound but never listens, so every connection to it is refused at once.
// A game pointed at it asks nothing of the network beyond loopback (the shipped server's host name
// would be looked up).
class RefusingLoopback {
 public:
  RefusingLoopback() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~RefusingLoopback() {
    if (fd_ >= 0) ::close(fd_);
  }
  RefusingLoopback(const RefusingLoopback&) = delete;
  RefusingLoopback& operator=(const RefusingLoopback&) = delete;

  // "http://127.0.0.1:PORT"; port 9 (discard, closed on test machines) if no port could be bound.
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_ > 0 ? port_ : 9); }

 private:
  int fd_ = -1;
  int port_ = -1;
};

}  // namespace plonq::test
