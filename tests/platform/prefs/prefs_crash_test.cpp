#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The writer's program: operation i on one of a few keys, with the type changing from one write of a
// key to the next and a delete now and then, so the kill lands in every kind of write.
constexpr int kKeys = 7;
using Value = std::variant<std::monostate, std::int32_t, float, std::string>;

std::string KeyOf(int i) { return "key " + std::to_string(i % kKeys); }

Value ValueOf(int i) {
  if (i % 11 == 10) return std::monostate{};  // delete
  switch (i % 3) {
    case 0:
      return static_cast<std::int32_t>(i);
    case 1:
      return static_cast<float>(i) + 0.5f;
    default:
      return "value " + std::to_string(i);
  }
}

bool Apply(PrefsStore& store, int i) {
  const std::string key = KeyOf(i);
  const Value value = ValueOf(i);
  if (std::holds_alternative<std::monostate>(value)) return store.DeleteKey(key);
  if (const auto* n = std::get_if<std::int32_t>(&value)) return store.SetInt(key, *n);
  if (const auto* f = std::get_if<float>(&value)) return store.SetFloat(key, *f);
  return store.SetString(key, std::get<std::string>(value));
}

// What the store must hold once operations 0..last have all returned.
std::map<std::string, Value> ModelAfter(int last) {
  std::map<std::string, Value> model;
  for (int i = 0; i <= last; ++i) model[KeyOf(i)] = ValueOf(i);
  return model;
}

// Reads the next index a writer reported; false once the writer's end of the pipe is gone.
bool ReadIndex(int fd, int& index) {
  ssize_t n;
  do {
    n = read(fd, &index, sizeof index);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof index);
}

// Forks a writer: the child runs `child` with the pipe's write end and must end the process itself;
// the parent gets the read end. -1 when the pipe or the process could not be made.
template <class Child>
pid_t ForkWriter(Child&& child, int& readFd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) {
    close(readFd);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    close(readFd);
    child(fds[1]);
    _exit(5);
  }
  close(fds[1]);
  readFd = fds[0];
  return pid;
}

bool Matches(const PrefsStore& store, const std::map<std::string, Value>& model) {
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = KeyOf(k);
    auto it = model.find(key);
    const Value expected = it == model.end() ? Value{} : it->second;
    if (std::holds_alternative<std::monostate>(expected)) {
      if (store.HasKey(key)) return false;
    } else if (const auto* n = std::get_if<std::int32_t>(&expected)) {
      if (!store.HasKey(key) || store.GetInt(key, *n + 1) != *n) return false;
    } else if (const auto* f = std::get_if<float>(&expected)) {
      if (!store.HasKey(key) || store.GetFloat(key, *f + 1.0f) != *f) return false;
    } else if (store.GetString(key, "\x01missing") != std::get<std::string>(expected)) {
      return false;
    }
  }
  return true;
}

// Child side: write, and after each write has returned tell the parent its index.
[[noreturn]] void RunWriter(const fs::path& path, int reportFd) {
  Log::SetEnabled(false);
  std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
  if (!store) _exit(2);
  for (int i = 0; i < 100000; ++i) {
    if (!Apply(*store, i)) _exit(3);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
  _exit(0);
}

// A writer process is killed with SIGKILL at a random moment, from before its store is open to well
// into its writes. The store must then open cleanly and hold every write the writer saw return; the
// one write in flight at the kill may or may not be there.
TEST(PrefsCrash, EveryWriteThatReturnedSurvivesSigkill) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const plonq::test::TempDir dir("crash");
  const fs::path root = dir.path();

  constexpr int kRuns = 30;
  int killedMidway = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path path = root / ("run" + std::to_string(run) + ".db");
    const int waitForReports = std::uniform_int_distribution<int>(0, 60)(random);
    const int extraMicroseconds = std::uniform_int_distribution<int>(0, 2000)(random);

    int readFd = -1;
    const pid_t child = ForkWriter([&](int reportFd) { RunWriter(path, reportFd); }, readFd);
    ASSERT_GE(child, 0);

    int last = -1;
    int reports = 0;
    const auto readReport = [&] {
      int index = 0;
      if (!ReadIndex(readFd, index)) return false;
      EXPECT_EQ(index, last + 1) << "reports come in order";
      last = index;
      ++reports;
      return true;
    };
    while (reports < waitForReports && readReport()) {
    }
    usleep(static_cast<useconds_t>(extraMicroseconds));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (readReport()) {
    }
    close(readFd);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own, status " << status;
    if (last >= 0) ++killedMidway;

    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(plonq::test::DamagedCopies(path).empty()) << "a killed writer never leaves a damaged file";
    EXPECT_TRUE(Matches(*store, ModelAfter(last)) || Matches(*store, ModelAfter(last + 1)))
        << "last reported write " << last;
  }
  EXPECT_GT(killedMidway, kRuns / 2) << "most kills should land after some writes";
}

// The same past the log's first fold (a thousand commits), where every commit rewrites the log from
// its head inside the file as it already is: each writer is killed after 1100 to 3000 reported writes.
TEST(PrefsCrash, WritesOverAFoldedLogSurviveSigkill) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const plonq::test::TempDir dir("crash-folded");
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path path = dir.path() / ("run" + std::to_string(run) + ".db");
    const int waitFor = std::uniform_int_distribution<int>(1100, 3000)(random);
    int readFd = -1;
    const pid_t child = ForkWriter([&](int reportFd) { RunWriter(path, reportFd); }, readFd);
    ASSERT_GE(child, 0);
    int last = -1;
    for (int index = 0; last + 1 < waitFor && ReadIndex(readFd, index);) last = index;
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 2000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int index = 0; ReadIndex(readFd, index);) last = index;
    close(readFd);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_GE(last, 1000) << "the writer got past the first fold";

    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(plonq::test::DamagedCopies(path).empty());
    EXPECT_TRUE(Matches(*store, ModelAfter(last)) || Matches(*store, ModelAfter(last + 1)))
        << "last reported write " << last;
  }
}

// Writes that span many pages each (long texts, and a transaction of them): the writer is killed at
// a random moment, and the store must hold every write it saw return, each whole.
TEST(PrefsCrash, ManyPageWritesThatReturnedSurviveSigkillWhole) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const plonq::test::TempDir dir("crash-big");
  constexpr int kBigKeys = 3;
  const auto keyOf = [](int i) { return "big " + std::to_string(i % kBigKeys); };
  // Several pages' worth, a different length and letter each time.
  const auto textOf = [](int i) {
    return std::string(static_cast<std::size_t>(3000 + 37 * (i % 50)), static_cast<char>('a' + i % 26));
  };
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path path = dir.path() / ("big" + std::to_string(run) + ".db");
    int readFd = -1;
    const pid_t child = ForkWriter(
        [&](int reportFd) {
          Log::SetEnabled(false);
          std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
          if (!store) _exit(2);
          for (int i = 0; i < 100000; ++i) {
            // Every fourth step writes two keys in one transaction.
            const bool ok = i % 4 == 3 ? store->Transaction([&] {
              store->SetString(keyOf(i), textOf(i));
              store->SetString(keyOf(i + 1), textOf(i));
            })
                                       : store->SetString(keyOf(i), textOf(i));
            if (!ok) _exit(3);
            if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
          }
          _exit(0);
        },
        readFd);
    ASSERT_GE(child, 0);
    int last = -1;
    const auto readReport = [&] {
      int index = 0;
      if (!ReadIndex(readFd, index)) return false;
      last = index;
      return true;
    };
    const int waitFor = std::uniform_int_distribution<int>(1, 40)(random);
    for (int reports = 0; reports < waitFor && readReport(); ++reports) {
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (readReport()) {
    }
    close(readFd);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The keys after steps 0..upTo.
    const auto expected = [&](int upTo) {
      std::map<std::string, std::string> model;
      for (int i = 0; i <= upTo; ++i) {
        model[keyOf(i)] = textOf(i);
        if (i % 4 == 3) model[keyOf(i + 1)] = textOf(i);
      }
      return model;
    };
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(plonq::test::DamagedCopies(path).empty());
    std::map<std::string, std::string> found;
    for (int k = 0; k < kBigKeys; ++k)
      if (store->HasKey(keyOf(k))) found[keyOf(k)] = store->GetString(keyOf(k));
    EXPECT_TRUE(found == expected(last) || found == expected(last + 1)) << "last reported write " << last;
  }
}

// A writer that kills itself with SIGKILL at a set point of a transaction: after each of its writes
// (the last one just before it returns), or after it returned. Inside, the store must
// come back with none of the transaction's writes; after, with all of them.
TEST(PrefsCrash, AKillDuringATransactionLeavesAllOrNoneOfItsWrites) {
  const plonq::test::TempDir dir("crash-tx");
  constexpr int kWrites = 4;
  for (int killAt = 1; killAt <= kWrites + 1; ++killAt) {
    SCOPED_TRACE("kill after write " + std::to_string(killAt));
    const fs::path path = dir.path() / ("tx" + std::to_string(killAt) + ".db");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log::SetEnabled(false);
      std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
      if (!store) _exit(2);
      store->SetInt("day", 20);
      store->SetString("text", "old day");
      store->SetInt("gone", 1);
      int done = 0;
      const auto step = [&] {
        if (++done == killAt) raise(SIGKILL);
      };
      store->Transaction([&] {
        store->SetInt("day", 26);
        step();
        store->SetString("text", "new day");
        step();
        store->DeleteKey("gone");
        step();
        store->Transaction([&] { store->SetFloat("joined", 1.5f); });  // joins this one
        step();
      });
      if (killAt == kWrites + 1) raise(SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
    ASSERT_TRUE(store);
    if (killAt <= kWrites) {
      EXPECT_EQ(store->GetInt("day"), 20);
      EXPECT_EQ(store->GetString("text"), "old day");
      EXPECT_TRUE(store->HasKey("gone"));
      EXPECT_FALSE(store->HasKey("joined"));
    } else {
      EXPECT_EQ(store->GetInt("day"), 26);
      EXPECT_EQ(store->GetString("text"), "new day");
      EXPECT_FALSE(store->HasKey("gone"));
      EXPECT_EQ(store->GetFloat("joined"), 1.5f);
    }
  }
}

}  // namespace
}  // namespace platform
