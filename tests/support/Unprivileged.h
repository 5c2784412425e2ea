#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace plonq::test {

// The user id a child runs under when the tests run as root, for whom file permissions do not hold.
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process that cannot override file permissions (a root test process drops to
// the user nobody first) and returns its result, or -1 when the child did not end normally. Lets a
// test make a file or folder read-only and see the code meet that, whoever runs the tests.
inline int RunUnprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
          ::setresuid(kNobody, kNobody, kNobody) != 0)
        ::_exit(125);
    }
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plonq::test
