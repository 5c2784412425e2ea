// PlonqTools' web image, font material and clipboard operations.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/core/Vanta.h"
#include "helpers/assets/PlonqTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Clipboard.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameView.h"
#include "platform/render/OffscreenFrame.h"
#include "platform/render/TextureRegistry.h"
#include "platform/resources/AssetStore.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/support/HttpStub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Plonq::PlonqTools;

// Tests the parts of PlonqTools that fetch a web picture, copy text and load a font material,
// using real platform objects. The picture tests register an HttpClient in the Context, serve
// bytes from a local stub and pump the client by hand in Settle before they look at the image. The
// font tests point Application at a temporary asset root, start Vanta on it and step the engine
// until the load has had time to finish. Both fixtures change process-wide state in SetUp and undo
// it in TearDown.
class NetImageTest : public ::testing::Test {
 protected:
  void SetUp() override { http = platform::Context::Set(std::make_unique<platform::HttpClient>()); }
  void TearDown() override { platform::Context::Remove<platform::HttpClient>(); }
  // Polls until every download has answered (the stub is on loopback).
  void Settle() {
    // At most 500 rounds of 5 ms, about 2.5 s of sleep, so a lost answer ends in failed checks and
    // not in a hang.
    for (int i = 0; i < 500 && http->InFlight() > 0; ++i) {
      http->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    http->Poll();
  }
  // Makes genuine PNG bytes by rendering an empty draw list, saving it and reading the file back.
  // The file name is the same on every call, so the bytes are returned as a copy.
  std::string Png(int w, int h) {
    platform::OffscreenFrame frame(w, h);
    frame.Render(platform::DrawList{}, platform::FrameView::Letterbox(w, h));
    const std::string path = dir.path().string() + "/pic.png";
    EXPECT_TRUE(frame.SavePng(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  platform::RawImage* Image(const char* name) {
    return engine.scene().CreateObject(name)->AddComponent<platform::RawImage>();
  }
  plonq::test::TempDir dir{"helpers-netimage"};
  platform::Engine engine;
  // Borrowed: the Context was handed the unique_ptr, so use this only between SetUp and TearDown.
  platform::HttpClient* http = nullptr;
  plonq::test::HttpStub stub;
};

TEST_F(NetImageTest, ShowsTheWholeDownloadedPicture) {
  stub.Standing("GET /pic.png", {200, Png(3, 2)});
  auto* image = Image("pic");
  PlonqTools::LoadNetImage(image, stub.Root() + "/pic.png");
  Settle();
  auto bitmap = platform::TextureRegistry::Get(image->textureId);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width(), 3);
  EXPECT_EQ(bitmap->height(), 2);

  // A second picture replaces the first and frees it.
  const int first = image->textureId;
  // The address is the same as before, yet a new texture id is expected, so an equal address does
  // not lead to reuse of the old texture.
  PlonqTools::LoadNetImage(image, stub.Root() + "/pic.png");
  Settle();
  EXPECT_NE(image->textureId, first);
  EXPECT_EQ(platform::TextureRegistry::Get(first), nullptr);
}

TEST_F(NetImageTest, FailuresLeaveTheImageAsItWas) {
  plonq::test::LogCapture log;
  stub.Standing("GET /missing.png", {404, "no"});
  stub.Standing("GET /garbage.png", {200, "not a picture"});
  stub.Standing("GET /late.png", {200, Png(2, 2)});
  auto* image = Image("pic");
  PlonqTools::LoadNetImage(image, "");
  PlonqTools::LoadNetImage(image, "file:///etc/passwd");
  // Checked before the first stub address is loaded, so a request seen here could only come from
  // the empty or the file address.
  EXPECT_EQ(stub.Received().size(), 0u);
  PlonqTools::LoadNetImage(image, stub.Root() + "/missing.png");
  PlonqTools::LoadNetImage(image, stub.Root() + "/garbage.png");
  auto* gone = Image("gone");
  PlonqTools::LoadNetImage(gone, stub.Root() + "/late.png");
  // The target dies before Settle handles its answer. The count at the end proves the request
  // really went out, so the late answer is exercised.
  engine.scene().DestroyImmediate(&gone->gameObject());
  Settle();
  EXPECT_EQ(image->textureId, -1);
  EXPECT_EQ(stub.Count("GET /late.png"), 1);
}

TEST(PlonqToolsClipboard, CopiesTheText) {
  PlonqTools::CopyText2Clipboard("code 1234");
  EXPECT_EQ(platform::Clipboard::GetText(), "code 1234");
}

class FontMaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Vanta/Settings/VantaSettings.json",
               R"({"resManager": "Corlane.Res.AAResManager", "otherManagers": []})");
    dir_.Write("font/bold.json", R"({"outline": 0.2})");
    // The values follow the field order of Application::Info, the same order Configure gets below.
    // They are read before Configure replaces them.
    saved_ = {platform::Application::identifier(),         platform::Application::version(),
              platform::Application::productName(),        platform::Application::persistentDataPath(),
              platform::Application::temporaryCachePath(), platform::Application::assetsPath()};
    platform::Application::Configure({"test.helpers", "1.0", "HelpersTest", (root_ / "data").string(),
                                      (root_ / "cache").string(), root_.string()});
    auto* store =
        static_cast<platform::AssetStore*>(engine.AdoptSystem(std::make_unique<platform::AssetStore>()));
    // The catalog key is the full address. The test passes just "Bold", so LoadFontMaterial has to
    // put "Common/Font/" in front.
    store->SetCatalog({{"Common/Font/Bold", {{"type", "json"}, {"path", "font/bold.json"}}}});
    Corlane::Vanta::Initialize();
  }
  void TearDown() override {
    // Vanta stops while the temporary paths are still configured and the engine, a member, is
    // still alive.
    Corlane::Vanta::Shutdown();
    platform::Application::Configure(saved_);
  }
  plonq::test::TempDir dir_{"helpers-font"};
  // Initialised from dir_, so it must stay declared after it.
  const std::filesystem::path root_ = dir_.path();
  platform::Application::Info saved_;
  platform::Engine engine;
};

TEST_F(FontMaterialTest, SetsTheLoadedMaterialOrNull) {
  auto* text = engine.scene().CreateObject("label")->AddComponent<platform::Text>();
  PlonqTools::LoadFontMaterial(text, "Bold");
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
  ASSERT_NE(text->fontMaterial, nullptr);
  EXPECT_EQ(text->fontMaterial->address, "Common/Font/Bold");

  plonq::test::LogCapture log;
  // Unlike a failed picture download, a missing font does not keep the old value: the material set
  // above becomes null.
  PlonqTools::LoadFontMaterial(text, "Missing");
  for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(text->fontMaterial, nullptr);
}

}  // namespace
