#include "platform/net/Reachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using platform::Reachability;

// A listening socket on 127.0.0.1 at a free port, and the port of one that was closed again.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      return;
    }
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Calls Refresh as a frame loop would until `n` probes have finished.
bool WaitForProbes(Reachability& r, int n, double& clock) {
  for (int i = 0; i < 400 && r.probes() < n; ++i) {
    clock += 0.05;
    r.Refresh(clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return r.probes() >= n;
}

TEST(ReachabilityTest, TargetOfAnAddress) {
  using Target = std::optional<std::pair<std::string, int>>;
  EXPECT_EQ(Reachability::TargetOf("https://127.0.0.1:8443"), (Target{{"127.0.0.1", 8443}}));
  EXPECT_EQ(Reachability::TargetOf("https://rewards.example.test"), (Target{{"rewards.example.test", 443}}));
  EXPECT_EQ(Reachability::TargetOf("http://h/v2/user?x"), (Target{{"h", 80}}));
  EXPECT_EQ(Reachability::TargetOf("http://h:81/time"), (Target{{"h", 81}}));
  for (const char* bad : {"", "ftp://h", "https://", "https://:80", "https://h:", "https://h:0",
                          "https://h:x", "https://h:123456"}) {
    EXPECT_FALSE(Reachability::TargetOf(bad)) << bad;
  }
}

TEST(ReachabilityTest, FollowsWhetherTheServerListens) {
  Listener server;
  ASSERT_GT(server.port(), 0);
  Reachability r;
  r.intervalSeconds = 0.2;
  EXPECT_FALSE(r.reachable());  // nothing known before the first probe
  r.SetTarget("127.0.0.1", server.port());
  double clock = 0;
  ASSERT_TRUE(WaitForProbes(r, 1, clock));
  EXPECT_TRUE(r.reachable());

  server.Close();
  ASSERT_TRUE(WaitForProbes(r, r.probes() + 1, clock));
  EXPECT_FALSE(r.reachable());

  // A server that comes up later is found.
  Listener later;
  r.SetTarget("127.0.0.1", later.port());
  ASSERT_TRUE(WaitForProbes(r, r.probes() + 1, clock));
  EXPECT_TRUE(r.reachable());
}

TEST(ReachabilityTest, ProbesAtMostOncePerIntervalAndNeverBlocks) {
  Listener server;
  Reachability r;
  r.intervalSeconds = 1.0;
  r.SetTarget("127.0.0.1", server.port());
  double clock = 100;
  ASSERT_TRUE(WaitForProbes(r, 1, clock));
  const int after = r.probes();
  // Many frames within the same second start nothing new.
  for (int i = 0; i < 20; ++i) r.Refresh(clock + 0.01 * i);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(r.probes(), after);

  // A target that refuses (a closed loopback port): Refresh still returns at once, and tests
  // never ask a resolver outside the machine.
  Reachability slow;
  slow.SetTarget("127.0.0.1", 1);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) slow.Refresh(i);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_FALSE(slow.reachable());
}

TEST(ReachabilityTest, ForcedValueWinsAndNoTargetIsUnreachable) {
  Reachability r;
  r.Refresh(0);
  EXPECT_FALSE(r.reachable());
  EXPECT_EQ(r.probes(), 0);
  r.Force(true);
  EXPECT_TRUE(r.reachable());
  r.SetTarget("127.0.0.1", 9);
  r.Refresh(10);
  EXPECT_TRUE(r.reachable());
  r.Force(std::nullopt);
  EXPECT_FALSE(r.reachable());
}

}  // namespace
