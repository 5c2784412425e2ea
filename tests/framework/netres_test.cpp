/*
 * Runs the net resource manager against a local HTTP stub and checks three things: what the caller
 * gets, how many requests reached the stub and what lies in the cache folder. The stub answers
 * from its own thread and PollHttp collects replies during engine steps, so Run keeps stepping
 * until a load has ended. The cache has two parts, a list of names in memory that is mirrored in
 * catlog.json and the files themselves. Several tests make the two disagree to see which one
 * decides.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempWorld.h"
#include "framework/core/Vanta.h"
#include "framework/res/ResSettings.h"
#include "framework/utils/SecurityUtils.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/HttpStub.h"
#include "tests/support/LogCapture.h"

namespace fwnetres {
namespace fs = std::filesystem;
using Corlane::Vanta;
using Corlane::Res::NetResManager;
using plonq::test::HttpStub;
using plonq::test::LogCapture;

// A PNG signature, a chunk header and bytes that must come back exactly, alpha included.
const std::string kPng =
    std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR\xff\x00\x80\x7f", 12);

// Pumps the HTTP client from inside the engine step. The client is looked up on each call, so a
// step without one in the context does nothing.
class PollHttp : public platform::EngineSystem {
 public:
  void PollServices(platform::Engine&) override {
    if (auto* http = platform::Context::Get<platform::HttpClient>()) http->Poll();
  }
};

// Binary mode keeps the bytes unchanged for exact comparison. A missing file gives an empty
// string, which then fails the comparison.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class NetRes : public ::testing::Test {
 protected:
  // The settings and the HTTP client must be in place before Initialize, which creates the
  // manager. The image is answered for every test; other paths are added where needed.
  void SetUp() override {
    world.WriteVantaSettings("Corlane.Res.AAResManager", "[\"Corlane.Res.NetResManager\"]");
    platform::Context::Set<platform::HttpClient>(std::make_unique<platform::HttpClient>());
    engine.AdoptSystem(std::make_unique<PollHttp>());
    Vanta::Initialize();
    net = Vanta::NetResMgr();
    ASSERT_NE(net, nullptr);
    stub.Standing("GET /img.png", {200, kPng});
  }
  // The framework goes first, while the client it may still be using exists.
  void TearDown() override {
    Vanta::Shutdown();
    platform::Context::Remove<platform::HttpClient>();
  }
  // Steps frames until the task has ended; the stub answers from its own thread.
  template <class T>
  T Run(platform::Task<T> task) {
    // The result starts as a default value, so a load that does not finish returns null for
    // pointer types and also fails the check on done.
    T out{};
    bool done = false;
    platform::Tasks::Run(nullptr, [](platform::Task<T> t, T* o, bool* d) -> platform::Task<void> {
      *o = co_await std::move(t);
      *d = true;
    }(std::move(task), &out, &done));
    // Up to 4000 rounds with at least 1 ms of sleep each, so a stuck load fails after some seconds
    // instead of hanging the run.
    for (int i = 0; i < 4000 && !done; ++i) {
      engine.Step(1.0 / 60);
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    return out;
  }
  fs::path Root() const { return world.data() / "NetResources"; }

  fwtest::TempWorld world;
  platform::Engine engine;
  HttpStub stub;
  NetResManager* net = nullptr;
};

TEST_F(NetRes, ACachedDownloadKeepsTheBytesAndListsThemAndTheNextLoadSendsNothing) {
  const std::string url = stub.Root() + "/img.png";
  auto texture = Run(net->LoadTexture(url, true));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->bytes, kPng);
  // The file name depends on the address alone, so a test can work out where a copy must lie.
  const std::string name = NetResManager::GetMd5HashFileName(url);
  EXPECT_EQ(name, Corlane::SecurityUtils::GetMd5Hash(url) + ".png");
  EXPECT_EQ(ReadFile(Root() / "Textures" / name), kPng);  // a PNG stays a PNG
  EXPECT_EQ(ReadFile(Root() / "catlog.json"), "{\"files\":[\"" + name + "\"]}");
  EXPECT_EQ(stub.Count("GET /img.png"), 1);

  auto again = Run(net->LoadTexture(url, true));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->bytes, kPng);
  // The second load reads the stored copy, as its file address shows, and the request count stays
  // at 1.
  EXPECT_EQ(again->url.rfind("file://", 0), 0u);
  EXPECT_EQ(stub.Count("GET /img.png"), 1);
  // Without the cache flag it goes to the network again.
  Run(net->LoadTexture(url));
  EXPECT_EQ(stub.Count("GET /img.png"), 2);
}

TEST_F(NetRes, ALoadWithoutTheCacheTouchesNoCacheFile) {
  auto texture = Run(net->LoadTexture(stub.Root() + "/img.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(fs::exists(Root()));
}

TEST_F(NetRes, FileNamesAreTheDigestAndALettersAndDigitsSuffix) {
  struct Case {
    std::string url, suffix;
  };
  const std::vector<Case> cases = {
      {"http://h/a.png", ".png"},
      {"http://h/noext", ""},
      {"http://127.0.0.1:8080/img", ".18080img"},  // the only "." is in the host
      {"http://h/a.png?size=2&v=../../x", ".x"},
      {"http://h/x/../../../etc/passwd", ".etcpasswd"},
      {"http://h/pic.%2e%2f..%5cwin", ".5cwin"},
      {"http://h/trailing.", ""},
      {"http://h/a.tar.gz", ".gz"},
  };
  for (const auto& c : cases) {
    const std::string name = NetResManager::GetMd5HashFileName(c.url);
    EXPECT_EQ(name, Corlane::SecurityUtils::GetMd5Hash(c.url) + c.suffix) << c.url;
    // With no slash and no ".." in it, a name cannot lead out of the cache folder whatever the
    // address holds.
    EXPECT_EQ(name.find('/'), std::string::npos) << c.url;
    EXPECT_EQ(name.find(".."), std::string::npos) << c.url;
  }
  EXPECT_NE(NetResManager::GetMd5HashFileName("http://h/a.png"),
            NetResManager::GetMd5HashFileName("http://h/a.jpg"));
  EXPECT_NE(NetResManager::GetMd5HashFileName("http://h/a.png"),
            NetResManager::GetMd5HashFileName("http://h/b.png"));

  // An address with slashes after its last "." still lands inside the image folder.
  stub.Standing("GET /v1.2/deep/pic", {200, kPng});
  ASSERT_NE(Run(net->LoadTexture(stub.Root() + "/v1.2/deep/pic", true)), nullptr);
  EXPECT_TRUE(
      fs::exists(Root() / "Textures" / NetResManager::GetMd5HashFileName(stub.Root() + "/v1.2/deep/pic")));
  // Exactly one entry: the slashes in the address made no subfolder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Root() / "Textures"), fs::directory_iterator{}), 1);
}

// Wiping the folder leaves the list in memory as it was, so the list says yes while the file is
// missing.
TEST_F(NetRes, AListedCopyWhoseFileHasGoneIsDownloadedAgain) {
  const std::string url = stub.Root() + "/img.png";
  ASSERT_NE(Run(net->LoadTexture(url, true)), nullptr);
  Corlane::Res::ResUtility::ClearNetResCache();
  EXPECT_FALSE(fs::exists(Root()));
  EXPECT_TRUE(net->CheckHasCache(url));  // the list in memory still has it
  auto texture = Run(net->LoadTexture(url, true));
  ASSERT_NE(texture, nullptr);
  // The missing file, not the list, decides: a second request goes out, and the name is still
  // listed once afterwards.
  EXPECT_EQ(stub.Count("GET /img.png"), 2);
  EXPECT_TRUE(fs::exists(Root() / "Textures" / NetResManager::GetMd5HashFileName(url)));
  EXPECT_EQ(ReadFile(Root() / "catlog.json"),
            "{\"files\":[\"" + NetResManager::GetMd5HashFileName(url) + "\"]}");
}

TEST_F(NetRes, AnUnreadableCatalogueCountsAsEmpty) {
  fs::create_directories(Root());
  // JSON cut off in the middle. It is written after start-up and its warning is caught below, so
  // the catalogue is read on first use.
  std::ofstream(Root() / "catlog.json") << "{\"files\": [1, 2";
  LogCapture log(LogCapture::Level::Warning);
  const std::string url = stub.Root() + "/img.png";
  EXPECT_FALSE(net->CheckHasCache(url));
  EXPECT_TRUE(log.Contains("catlog.json"));
  // The next download works as usual and replaces the broken catalogue with a valid one.
  ASSERT_NE(Run(net->LoadTexture(url, true)), nullptr);
  EXPECT_EQ(ReadFile(Root() / "catlog.json"),
            "{\"files\":[\"" + NetResManager::GetMd5HashFileName(url) + "\"]}");
}

// Three ways to fail: a 404, a reply whose body is no image, and a local file that does not exist.
// Each gives null instead of throwing.
TEST_F(NetRes, FailedRequestsLogTheHttpErrorAndGiveNothing) {
  stub.Standing("GET /text", {200, "just some text"});
  LogCapture log(LogCapture::Level::Error);
  const std::string missing = stub.Root() + "/missing.png";
  EXPECT_EQ(Run(net->LoadTexture(missing, true)), nullptr);
  EXPECT_TRUE(log.Contains("Get HttpError HTTP/1.1 404 url = " + missing));
  // Status 200 is not enough; the body must also be recognised as an image.
  EXPECT_EQ(Run(net->LoadTexture(stub.Root() + "/text")), nullptr);
  EXPECT_EQ(Run(net->LoadTexture("file:///no/such/file.png")), nullptr);
  EXPECT_FALSE(net->CheckHasCache(missing));  // nothing listed for a failure
}

TEST_F(NetRes, LocalFilesLoadThroughFileAddresses) {
  const fs::path local = world.root() / "local.png";
  std::ofstream(local, std::ios::binary) << kPng;
  auto texture = Run(net->LoadTexture("file://" + local.string()));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->bytes, kPng);
}

TEST_F(NetRes, AssetPacksDownloadWithProgressAndLoadFromTheirCopy) {
  stub.Standing("GET /pack.bundle", {200, "{\"level\": {\"rows\": 3}}"});
  const std::string url = stub.Root() + "/pack.bundle";
  // The synchronous form reads stored copies only, so an address not yet listed gives null.
  EXPECT_EQ(net->LoadAssetPack(url), nullptr);  // not listed: nothing sent
  EXPECT_EQ(stub.Count("GET /pack.bundle"), 0);

  std::vector<float> progress;
  auto pack = Run(net->DownloadAssetPack(url, [&](float p) { progress.push_back(p); }));
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->Get("level")["rows"], 3);
  ASSERT_FALSE(progress.empty());
  // Earlier values depend on how the reply arrives, so just the final one is fixed.
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(fs::exists(Root() / "AssetPack" / NetResManager::GetMd5HashFileName(url)));

  auto copy = net->LoadAssetPack(url);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Has("level"));
  // The asynchronous form prefers the stored copy too; the request count stays at 1.
  auto again = Run(net->LoadAssetPackAsync(url));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(stub.Count("GET /pack.bundle"), 1);

  // Bytes that are no pack make none and are not kept.
  stub.Standing("GET /junk.bundle", {200, "\x01\x02 not a pack"});
  // Here nothing is stored, so the asynchronous form does download, then turns the bytes down.
  EXPECT_EQ(Run(net->LoadAssetPackAsync(stub.Root() + "/junk.bundle")), nullptr);
  EXPECT_FALSE(net->CheckHasCache(stub.Root() + "/junk.bundle"));
}

TEST_F(NetRes, TheWipeRemovesTheFolderAndSaysSo) {
  ASSERT_NE(Run(net->LoadTexture(stub.Root() + "/img.png", true)), nullptr);
  LogCapture log(LogCapture::Level::Info);
  Corlane::Res::ResUtility::ClearNetResCache();
  EXPECT_TRUE(log.Contains("Delete " + Root().string()));
  EXPECT_FALSE(fs::exists(Root()));
  // A second wipe finds no folder; it logs that and does not fail.
  Corlane::Res::ResUtility::ClearNetResCache();
  EXPECT_TRUE(log.Contains(Root().string() + " not exists"));
}

}  // namespace fwnetres
