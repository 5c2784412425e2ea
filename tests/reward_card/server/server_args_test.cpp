/*
 * Checks how the reward server is configured and started: its command line, the keys it takes from
 * the game's settings, its fault scripts and its journal lines. Parsing and resolving are separate
 * steps, so bad flags are caught before any file is read, and missing settings are reported by the
 * second step. The last tests start the built executable as a separate process and judge it by its
 * first output line, its replies, its journal file and its exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/reward_server/ServerArgs.h"

namespace plonq::reward_server::test {
namespace {

TEST(ServerArgsTest, ParsesEveryFlag) {
  auto r =
      ParseServerArgs({"--port", "8443", "--cert", "c.pem", "--key=k.pem", "--app-id", "id", "--release-key",
                       "rk", "--assets", "/a", "--script", "s.json", "--journal", "j.txt"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.args.port, 8443);
  EXPECT_EQ(r.args.certFile, "c.pem");
  EXPECT_EQ(r.args.keyFile, "k.pem");
  EXPECT_EQ(r.args.appId, "id");
  EXPECT_EQ(r.args.releaseKey, "rk");
  EXPECT_EQ(r.args.assetsDir, "/a");
  EXPECT_EQ(r.args.scriptFile, "s.json");
  EXPECT_EQ(r.args.journalFile, "j.txt");
  EXPECT_FALSE(r.args.plain);
  // With --plain no certificate is required, and port 0 is a valid value.
  auto plain = ParseServerArgs({"--plain", "--port=0"});
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_TRUE(plain.args.plain);
  EXPECT_TRUE(ParseServerArgs({"--help"}).args.help);
}

TEST(ServerArgsTest, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    // A piece of text the error message must contain, so that a command line refused for the wrong
    // reason still fails the test.
    const char* needle;
  };
  // "-1" is taken as the value of --port and refused by range, not read as another option. "12a"
  // is refused whole instead of being read as 12.
  const Case cases[] = {
      {{}, "--cert"},
      {{"--cert", "c.pem"}, "--key"},
      {{"--plain", "--cert", "c.pem"}, "--plain"},
      {{"--plain", "--port"}, "needs a number"},
      {{"--plain", "--port", "70000"}, "0 to 65535"},
      {{"--plain", "--port", "-1"}, "0 to 65535"},
      {{"--plain", "--port", "12a"}, "not '12a'"},
      {{"--plain", "--journal"}, "needs a value"},
      {{"--plain", "--script="}, "needs a value"},
      {{"--plain=yes"}, "takes no value"},
      {{"--plain", "--bogus"}, "unknown option '--bogus'"},
  };
  for (const auto& c : cases) {
    auto r = ParseServerArgs(c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
  }
}

TEST(ServerArgsTest, TakesTheKeysFromTheGamesSettingsUnlessGiven) {
  ServerArgs args;
  args.plain = true;
  std::string error;
  auto o = ResolveServerOptions(args, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->appId, "com.plonq.glimmerdrop");
  EXPECT_EQ(o->releaseKey.size(), 32u);
  EXPECT_EQ(o->clientIv.size(), 16u);

  // Values given in args win over the settings; the release key "given" is kept as it is, whatever
  // its length.
  args.appId = "other.app";
  args.releaseKey = "given";
  o = ResolveServerOptions(args, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->appId, "other.app");
  EXPECT_EQ(o->releaseKey, "given");

  plonq::test::TempDir empty("reward-assets");
  // Clearing args drops the app id and release key given above, so both must now come from the
  // folder.
  args = {};
  args.plain = true;
  args.assetsDir = empty.path().string();
  EXPECT_FALSE(ResolveServerOptions(args, &error));
  EXPECT_NE(error.find("app.json"), std::string::npos) << error;
  // The folder is filled step by step: without app.json the error names that file, and once it
  // exists the error moves on to the ReleaseKey absent from reward_sdk.json.
  empty.Write("settings/app.json", R"({"identifier":"x.y"})");
  empty.Write("settings/reward_sdk.json", R"({"IV":"00"})");
  EXPECT_FALSE(ResolveServerOptions(args, &error));
  EXPECT_NE(error.find("ReleaseKey"), std::string::npos) << error;
}

TEST(ServerScriptTest, ReadsScriptDocuments) {
  std::string error;
  auto script = ServerScript::FromJson(
      nlohmann::json::parse(R"({"POST /v2/user": {"status": 403, "body": "empty", "delay": 0.25, "times": 2},
                                "/v2/natural": {"drop": true},
                                "GET /v2/config": {"reply": {"code": 401}}})"),
      &error);
  ASSERT_TRUE(script) << error;
  auto user = script->Take("POST", "/v2/user");
  ASSERT_TRUE(user);
  // Take hands out the fault with its count already lowered, so times 2 in the script shows as 1
  // on the first call. The second call uses it up and the third finds nothing.
  EXPECT_EQ(*user, MakeFault([](Fault& f) {
    f.status = 403;
    f.body = Fault::Body::Empty;
    f.delaySeconds = 0.25;
    f.times = 1;
  }));
  EXPECT_TRUE(script->Take("POST", "/v2/user"));
  EXPECT_FALSE(script->Take("POST", "/v2/user"));  // used up
  // A key without a method applies to GET and POST alike, and without times it does not run out.
  // "GET /v2/config" below leaves POST alone.
  EXPECT_TRUE(script->Take("GET", "/v2/natural")->drop);
  EXPECT_TRUE(script->Take("POST", "/v2/natural")->drop);
  EXPECT_EQ(script->Take("GET", "/v2/config")->reply, R"({"code":401})");
  EXPECT_FALSE(script->Take("POST", "/v2/config"));
}

TEST(ServerScriptTest, RejectsMalformedScripts) {
  const char* cases[] = {
      R"([])",
      R"({"v2/user": {}})",
      R"({"PUT /v2/user": {}})",
      R"({"/v2/user": 5})",
      R"({"/v2/user": {"status": 99}})",
      R"({"/v2/user": {"status": "500"}})",
      R"({"/v2/user": {"body": "garbage"}})",
      R"({"/v2/user": {"delay": -1}})",
      R"({"/v2/user": {"drop": 1}})",
      R"({"/v2/user": {"times": -2}})",
      R"({"/v2/user": {"colour": "red"}})",
  };
  for (const char* c : cases) {
    std::string error;
    // These texts are all valid JSON, so the refusal comes from the script reader, not the parser.
    // It must also leave a message.
    EXPECT_FALSE(ServerScript::FromJson(nlohmann::json::parse(c), &error)) << c;
    EXPECT_FALSE(error.empty()) << c;
  }
}

TEST(ServerScriptTest, JournalLinesAreJson) {
  Exchange e{"POST", "/v2/user", {{"B", "2"}, {"A", "1"}}, "raw", "{\"money\":0}", true, 200};
  // The false argument makes the parser return a discarded value instead of throwing, which the
  // next line can then test.
  auto j = nlohmann::json::parse(JournalLine(e), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["method"], "POST");
  // Headers are written as a list of pairs, not an object, so their order is kept: B stays before
  // A.
  EXPECT_EQ(j["headers"], nlohmann::json::parse(R"([["B","2"],["A","1"]])"));
  EXPECT_EQ(j["body"], "{\"money\":0}");
  EXPECT_EQ(j["status"], 200);
}

// The executable: first line names the port, it serves, and it ends cleanly on SIGTERM.
TEST(RewardServerExecutableTest, PrintsItsPortServesAndStops) {
  plonq::test::TempDir dir("reward-exe");
  const std::string journal = dir.File("journal.txt");
  dir.Write("script.json", R"({"GET /v2/winning": {"status": 500}})");
  const std::string script = dir.File("script.json");
  // The pipe carries the child's standard output, the only way to learn which port it got after
  // asking for port 0.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(PLONQ_REWARD_SERVER_EXE, PLONQ_REWARD_SERVER_EXE, "--plain", "--port", "0", "--journal",
            journal.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  FILE* in = ::fdopen(out[0], "r");
  char line[128] = {};
  // Waits until the server has printed its line. The parent has closed its own write end, so a
  // child that dies early ends the read instead of blocking it.
  ASSERT_TRUE(std::fgets(line, sizeof line, in));
  std::string first(line);
  ASSERT_EQ(first.rfind("listening on 127.0.0.1:", 0), 0u) << first;
  const int port = std::stoi(first.substr(23));
  EXPECT_GT(port, 0);

  platform::HttpClient client;
  const std::string root = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(Fetch(client, Request(platform::HttpMethod::Get, root + "/time")).status, 200);
  EXPECT_EQ(Fetch(client, Request(platform::HttpMethod::Get, root + "/v2/winning")).status, 500);

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The stream took over the pipe's read end in fdopen, so this closes the descriptor too.
  std::fclose(in);
  // A process killed by the signal itself would not count as exited, so this passes only if the
  // server handles SIGTERM and returns 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The journal is read after waitpid, when the server can no longer be writing to it.
  auto lines = dir.Read("journal.txt");
  ASSERT_TRUE(lines);
  EXPECT_NE(lines->find(R"("path":"/time")"), std::string::npos);
  EXPECT_NE(lines->find(R"("path":"/v2/winning")"), std::string::npos);
  EXPECT_NE(lines->find(R"("status":500)"), std::string::npos);
}

TEST(RewardServerExecutableTest, BadArgumentsExitTwo) {
  // The three cases are an unknown flag, a script file that cannot be opened, and no arguments at
  // all, which lacks both --plain and a certificate.
  for (const std::string args : {"--bogus", "--plain --script /nonexistent/script.json", ""}) {
    std::string cmd = std::string(PLONQ_REWARD_SERVER_EXE) + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // Asking for exactly 2 tells a refused command line from a program the shell could not start,
    // which gives 126 or 127.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
  }
}

}  // namespace
}  // namespace plonq::reward_server::test
