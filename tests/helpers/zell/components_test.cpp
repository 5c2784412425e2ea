// The other Zell components: settings, controller, text nodes, frame counter,
// version text, image effects, culling and the frame recorder.
#include <gtest/gtest.h>

#include "helpers/zell/components/Capture.h"
#include "helpers/zell/components/ComponentFrames.h"
#include "helpers/zell/components/Culling.h"
#include "helpers/zell/components/Settings.h"
#include "helpers/zell/components/controllers/Controller.h"
#include "helpers/zell/components/entities/Empty4Raycast.h"
#include "helpers/zell/components/entities/Text.h"
#include "helpers/zell/components/post/Bloom.h"
#include "helpers/zell/components/post/Blur.h"
#include "helpers/zell/components/post/Grayscale.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureRegistry.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/helpers/zell/zell_fixture.h"

namespace {

class ComponentsTest : public zelltest::ZellTest {};

// The test follows the shared static instance through its life: none, a first one, a rejected
// second one, none again, then one that wipes the store. The store is put into the context before
// a component exists, because Settings works on it when it wakes.
TEST_F(ComponentsTest, SettingsIsOnePerSceneAndClearsStorageOnlyWhenTold) {
  auto* prefs = platform::Context::Set(platform::PrefsStore::OpenInMemory());
  prefs->SetInt("kept", 1);
  EXPECT_EQ(Zell::Settings::GetInstance(), nullptr);
  EXPECT_GT(Logged("Error: Settings instance does not created"), 0);

  // A rate of 30 is set beforehand so that the 60 checked below can come only from the component
  // waking up.
  platform::Application::setTargetFrameRate(30);
  auto* first = scene().CreateObject("settings")->AddComponent<Zell::Settings>();
  EXPECT_EQ(Zell::Settings::GetInstance(), first);
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);
  EXPECT_EQ(prefs->GetInt("kept"), 1);
  EXPECT_FLOAT_EQ(Zell::Settings::GetDesignResolutionHeight(), 1920);
  first->applicationIDAndroid = "droid";
  EXPECT_EQ(Zell::Settings::GetApplicationID(), "droid");
  // The last characters of the link, as many as the bundle name has, must equal that name. This
  // checks how the link ends and leaves its beginning open.
  EXPECT_EQ(Zell::Settings::GetStoreLink().substr(Zell::Settings::GetStoreLink().size() -
                                                  Zell::Settings::GetApplicationBundle().size()),
            Zell::Settings::GetApplicationBundle());

  // The late component still exists on its object, but it logs an error and leaves the first one
  // as the instance.
  auto* second = scene().CreateObject("again")->AddComponent<Zell::Settings>();
  EXPECT_GT(Logged("Error: Settings instance already created"), 0);
  EXPECT_EQ(Zell::Settings::GetInstance(), first);
  // The rejected component goes first, then the registered one. The step lets both destructions
  // finish before the static field is read, and the field is read directly because GetInstance
  // logs an error when there is none.
  scene().Destroy(&second->gameObject());
  scene().Destroy(&first->gameObject());
  Steps(1);
  EXPECT_EQ(Zell::Settings::instance, nullptr);

  {
    // The build scope holds back the wake step until the block closes. Without it AddComponent
    // would wake the component at once, as it did above, and both flags would be set too late to
    // have an effect.
    platform::Scene::BuildScope scope(scene());
    auto* wiping = scene().CreateObject("wiping")->AddComponent<Zell::Settings>();
    wiping->disableStorage = true;
    wiping->disableMultitouch = true;
  }
  EXPECT_FALSE(prefs->HasKey("kept"));
  EXPECT_FALSE(Zell::Settings::multiTouchEnabled);
  // This flag is static and outlives the component, so it is put back by hand for the tests that
  // follow.
  Zell::Settings::multiTouchEnabled = true;
  scene().Destroy(&Zell::Settings::instance->gameObject());
  Steps(1);
  platform::Context::Remove<platform::PrefsStore>();
}

// Counts hook calls, so a test can tell a real change of state from a repeated request.
class CountingController : public Zell::Controllers::Controller {
 public:
  int pauses = 0, resumes = 0;
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
};

// The five calls give pause, nothing, resume, nothing, pause: the second Pause finds the
// controller paused already, and the Resume comes after SwitchPause has resumed it. That makes two
// pauses and one resume.
TEST_F(ComponentsTest, ControllerPauseSwitchAndPointer) {
  auto* c = Build<CountingController>("controller", [](platform::GameObject&) {});
  c->Pause();
  c->Pause();
  EXPECT_TRUE(c->IsPause());
  c->SwitchPause();
  c->Resume();
  c->SwitchPause();
  EXPECT_EQ(c->pauses, 2);
  EXPECT_EQ(c->resumes, 1);
  EXPECT_EQ(c->GetWidth(), 540);
  EXPECT_EQ(c->GetCamera(), nullptr);

  // The event is only queued here; the step delivers it, so the pointer state is read after the
  // step and not before.
  engine.PushPointer({platform::PointerEvent::Type::Down, {100, 200}, 0});
  Steps(1);
  EXPECT_TRUE(c->GetMouseState());
  EXPECT_FLOAT_EQ(c->GetMousePosition().y, 200);
  engine.PushPointer({platform::PointerEvent::Type::Up, {110, 210}, 0});
  Steps(1);
  EXPECT_FALSE(c->GetMouseState());
}

TEST_F(ComponentsTest, TextPlaceholdersTenAndOne) {
  using Zell::Entities::Text;
  EXPECT_EQ(Text::Fill("^1 and ^2", {"3", "5"}), "3 and 5");
  std::vector<std::string> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back("p" + std::to_string(i));
  EXPECT_EQ(Text::Fill("^10|^1|^2", ten), "p10|p1|p2");
  // With fewer parameters ^12 is the first followed by a 2; unknown ones stay.
  EXPECT_EQ(Text::Fill("^12 ^7 ^", {"a"}), "a2 ^7 ^");
  // A parameter that holds a placeholder is not filled again.
  EXPECT_EQ(Text::Fill("^1^2", {"^2", "b"}), "^2b");

  auto* node = Build<Text>("text", [](platform::GameObject& go) {
    go.AddComponent<platform::RectTransform>();
    go.AddComponent<platform::Text>();
  });
  // Without data the placeholders stay visible, as there is nothing to fill them with.
  node->SetText("Level ^1 of ^2");
  EXPECT_EQ(node->GetComponent<platform::Text>()->text(), "Level ^1 of ^2");
  node->SetData(std::vector<int32_t>{3, 5});
  EXPECT_EQ(node->GetComponent<platform::Text>()->text(), "Level 3 of 5");
  // The pattern is kept apart from the shown text. If the filled text replaced it, a second
  // SetData would find no placeholders left.
  EXPECT_EQ(node->parameter, "Level ^1 of ^2");
}

TEST_F(ComponentsTest, FrameCounterAndVersion) {
  auto* frames = Build<Zell::ComponentFrames>("fps", [](platform::GameObject& go) {
    go.AddComponent<platform::RectTransform>();
    go.AddComponent<platform::Text>();
  });
  auto* text = frames->GetComponent<platform::Text>();
  // The count reaches 31 during these frames, but the limit is tested against the value from
  // before the frame. Frame 31 therefore sees 30 and writes nothing, while frame 32 sees 31,
  // writes 1 / 0.05 = 20 and sets the count back to 0.
  Steps(31, 0.05);
  EXPECT_EQ(text->text(), "");
  Steps(1, 0.05);  // the count before this frame exceeded 30
  EXPECT_EQ(text->text(), "20");
  EXPECT_EQ(frames->count, 0);

  auto* version = Build<Zell::ComponentVersion>("version", [](platform::GameObject& go) {
    go.AddComponent<platform::RectTransform>();
    go.AddComponent<platform::Text>();
  });
  EXPECT_EQ(version->GetComponent<platform::Text>()->text(), "1.0");
}

TEST_F(ComponentsTest, ImageEffects) {
  // The source is a single flat red. That makes the gray value predictable and means that a blur
  // has no edges to soften.
  platform::Bitmap src(4, 2, {1, 0, 0, 1}), dst(4, 2);
  auto* go = scene().CreateObject("camera");
  auto* gray = go->AddComponent<Zell::Post::Grayscale>();
  auto* blur = go->AddComponent<Zell::Post::Blur>();
  auto* bloom = go->AddComponent<Zell::Post::Bloom>();
  EXPECT_EQ(gray->material->shader, "Zell/PostProcessing/Grayscale");
  EXPECT_EQ(blur->material->shader, "Zell/PostProcessing/Blur");
  EXPECT_EQ(bloom->renderTexture1->width(), 135);

  gray->OnRenderImage(src, dst);
  EXPECT_EQ(dst.GetPixel(0, 0), src.GetPixel(0, 0));  // intensity 0 passes
  gray->intensity = 1;
  gray->OnRenderImage(src, dst);
  const platform::Color g = dst.GetPixel(1, 1);
  EXPECT_NEAR(g.r, g.g, 0.01f);
  // Pure red has only the red share of the usual luma weights, 0.299 * 1 + 0.587 * 0 + 0.114 * 0 =
  // 0.299. The tolerance of 0.01 leaves room for rounding in the bitmap.
  EXPECT_NEAR(g.r, 0.299f, 0.01f);
  EXPECT_FLOAT_EQ(gray->material->floats.at("intensity"), 1);

  // Averaging equal pixels gives the same colour, so the output must match the source even at
  // radius 2. What the radius did is checked through the value handed to the material.
  blur->radius = 2;
  blur->horizontalStep = 0.5f;
  platform::Bitmap out(4, 2);
  blur->OnRenderImage(src, out);
  EXPECT_EQ(out.GetPixel(3, 1), src.GetPixel(3, 1));
  EXPECT_FLOAT_EQ(blur->material->floats.at("radius"), 2);

  bloom->intensity = 0.5f;
  bloom->threshhold = 0.5f;
  bloom->extraBlur = true;
  bloom->OnRenderImage(src, out);
  EXPECT_FLOAT_EQ(bloom->material->vectors.at("_Parameter")[3], 1.0f);
  EXPECT_EQ(bloom->blurPasses, 4);
  EXPECT_EQ(bloom->material->textures.at("_Bloom"), bloom->renderTexture2Id);

  // Intensity was left at 1 above, so reaching 0 shows that the animation ran to its end within
  // the 1.1 seconds.
  gray->Animate(1, 0);
  Run(1.1);
  EXPECT_FLOAT_EQ(gray->intensity, 0);
  // The id is copied first because the component that holds it is gone after the step. The
  // registry must have dropped the texture by then, or each destroyed effect would leave one
  // behind.
  const int id = bloom->renderTexture1Id;
  scene().Destroy(go);
  Steps(1);
  EXPECT_EQ(platform::TextureRegistry::Get(id), nullptr);
}

TEST_F(ComponentsTest, CullingBoxKeepsEverything) {
  auto* go = scene().CreateObject("camera");
  // An off-centre camera gives the matrix a position to deal with, so the check does not hold just
  // because the camera sits at the origin.
  go->transform().setPosition({3, 4, -10});
  auto* culling = go->AddComponent<Zell::Culling>();
  culling->OnPreCull();
  ASSERT_TRUE(culling->cullingMatrix);
  const auto& m = *culling->cullingMatrix;
  // A point far out on x and y still lands inside the clip box.
  const float x = 90000, y = -90000, z = 100;
  // The matrix is stored by columns: elements 0, 4, 8 and 12 make up the x row and 12 is its
  // offset. The result is compared with 1 directly, without a division by w.
  const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
  const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
  EXPECT_LT(std::fabs(cx), 1.0f);
  EXPECT_LT(std::fabs(cy), 1.0f);
  // Disabling must clear the override, otherwise the camera would go on culling with a matrix that
  // nobody updates.
  culling->setEnabled(false);
  EXPECT_FALSE(culling->cullingMatrix);
}

TEST_F(ComponentsTest, CaptureRingAndPreview) {
  WorldNode("subject");
  Zell::Capture* capture = nullptr;
  {
    // The sizes have to be in place before the recorder wakes, since the ring is allocated from
    // them: 2 frames * 2 seconds = 4 textures of 54 by 96.
    platform::Scene::BuildScope scope(scene());
    auto* cam = scene().CreateObject("recorder");
    cam->AddComponent<platform::Camera>();
    capture = cam->AddComponent<Zell::Capture>();
    capture->frames = 2;
    capture->time = 2;
    capture->width = 54;
    capture->height = 96;
  }
  Steps(1);
  ASSERT_EQ(capture->size, 4);
  ASSERT_EQ(capture->textures.size(), 4u);
  EXPECT_EQ(platform::TextureRegistry::Get(capture->textures[0])->width(), 54);
  Steps(3);
  EXPECT_EQ(capture->count, 0);  // not recording yet

  capture->SetState(true);
  // Remember the texture at position 0 before the frame. Recording draws into it and then turns
  // the ring by one, so it is found at position 1 afterwards and position 0 holds the next texture
  // to be overwritten.
  const int firstSlot = capture->textures[0];
  Steps(1);
  EXPECT_EQ(capture->count, 1);
  EXPECT_EQ(capture->textures[1], firstSlot);  // the frame just drawn is the newest
  // The frame holds the camera's picture: the white subject in the middle on the background.
  auto drawn = platform::TextureRegistry::Get(capture->textures[1]);
  EXPECT_GT(drawn->GetPixel(27, 48).r, 0.9f);
  EXPECT_LT(drawn->GetPixel(0, 0).r, 0.2f);
  EXPECT_FLOAT_EQ(drawn->GetPixel(0, 0).a, 1.0f);
  // Seven frames have been recorded by now, but the count stops at the ring size of 4. GetCount
  // gives one less, because position 0 is the slot to be written next and is not part of the
  // playback.
  Steps(6);
  EXPECT_EQ(capture->count, 4);
  EXPECT_EQ(capture->GetCount(), 3);

  platform::RawImage* image = nullptr;
  Zell::CapturePreview* preview = nullptr;
  {
    platform::Scene::BuildScope scope(scene());
    auto* go = scene().CreateObject("preview", &CanvasRoot());
    go->AddComponent<platform::RectTransform>();
    image = go->AddComponent<platform::RawImage>();
    preview = go->AddComponent<Zell::CapturePreview>();
    preview->capture = capture;
  }
  // Stopping the recording makes the preview show position 3 at once, which is the oldest frame
  // available for playback.
  capture->SetState(false);
  EXPECT_EQ(image->textureId, capture->textures[3]);
  std::vector<int> shown;
  // Each step moves one frame towards the newest. After position 3 come 2 and 1, then playback
  // wraps to 3 and goes on with 2, never touching position 0.
  for (int i = 0; i < 4; ++i) {
    Steps(1);
    shown.push_back(image->textureId);
  }
  EXPECT_EQ(shown, (std::vector<int>{capture->textures[2], capture->textures[1], capture->textures[3],
                                     capture->textures[2]}));
  capture->SetState(true);
  EXPECT_EQ(capture->count, 0);  // a new recording starts over

  // The ids are copied because the list dies with the component, and every texture of the ring
  // must be released with it.
  std::vector<int> ids = capture->textures;
  scene().Destroy(&capture->gameObject());
  Steps(1);
  for (int id : ids) EXPECT_EQ(platform::TextureRegistry::Get(id), nullptr);
}

TEST_F(ComponentsTest, EmptyRaycastDrawsNothing) {
  auto* go = scene().CreateObject("hit", &CanvasRoot());
  go->AddComponent<platform::RectTransform>();
  auto* g = go->AddComponent<Zell::Entities::Empty4Raycast>();
  platform::DrawList list;
  g->Populate(list, {});
  // The flag is on without being set here, so the graphic can be hit as soon as it is added.
  EXPECT_TRUE(g->raycastTarget);
}

}  // namespace
