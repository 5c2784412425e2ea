// Singleton bases, scene behaviours and the pausable routines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "helpers/behaviours/DonotDestroyOnLoad.h"
#include "helpers/behaviours/IosScoreSelect.h"
#include "helpers/behaviours/M_AutoDestroy.h"
#include "helpers/behaviours/M_AutoHideByCamera.h"
#include "helpers/behaviours/M_CameraFixed.h"
#include "helpers/behaviours/M_EventTriggerHelper.h"
#include "helpers/behaviours/RoutineController.h"
#include "helpers/singleton/PlainSingleton.h"
#include "helpers/singleton/SceneSingleton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasScaler.h"

namespace behaviourtest {

struct Counted {
  static inline int made = 0;
  Counted() { ++made; }
};

// Hub, Made and Dup are separate types because the base keeps its state per type and that state
// outlasts a test. Once Hub has ended, its Instance stays null for the rest of the process, so
// another test needs a type of its own.
class Hub : public Singleton::SceneSingleton<Hub> {
 public:
  static inline int cleanups = 0;

 protected:
  void OnSingletonDestory() override { ++cleanups; }
};
class Made : public Singleton::SceneSingleton<Made> {};
class Dup : public Singleton::SceneSingleton<Dup> {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldSink_ =
        platform::Log::SetSink([this](platform::Log::Level, std::string_view m) { logged.emplace_back(m); });
  }
  // The sink writes into logged, which is destroyed before engine because it is declared after it.
  // The old sink therefore has to be back before the members go.
  void TearDown() override { platform::Log::SetSink(oldSink_); }
  platform::Scene& scene() { return engine.scene(); }
  // The default frame is 0.1 s, so Steps(21) means 2.1 s.
  void Steps(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  platform::Engine engine;
  std::vector<std::string> logged;
  platform::Log::Sink oldSink_;
};

TEST(PlainSingleton, OneInstanceMadeOnce) {
  std::vector<std::thread> threads;
  // Sized before the threads start: each thread writes its own slot and nothing reallocates. The
  // slots are read after all joins.
  std::vector<Counted*> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { seen[i] = &Singleton::PlainSingleton<Counted>::Instance(); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(Counted::made, 1);
  EXPECT_EQ(Singleton::PlainSingleton<Counted>::S_name, "Singletonbehaviourtest.Counted");
}

TEST_F(SceneTest, SceneSingletonFindsMakesAndEnds) {
  Hub* placed = scene().CreateObject("hub")->AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance(), placed);
  EXPECT_TRUE(Plonq::DonotDestroyOnLoad::IsKept(placed->gameObject()));
  // The object count is compared around a second call to show that Instance creates nothing when
  // it already has an object.
  const size_t before = scene().objectCount();
  EXPECT_EQ(Hub::Instance(), placed);
  EXPECT_EQ(scene().objectCount(), before);

  // The scene holds no Made, so the first call creates an object, names it after the type and
  // marks it as kept.
  Made* made = Made::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "(singleton) behaviourtest.Made");
  EXPECT_TRUE(Plonq::DonotDestroyOnLoad::IsKept(made->gameObject()));
  EXPECT_EQ(Made::Instance(), made);

  // The cleanup is checked after a frame has run. From then on Instance gives null, even with a
  // new Hub in the scene.
  scene().Destroy(&placed->gameObject());
  Steps(1);
  EXPECT_EQ(Hub::cleanups, 1);
  EXPECT_EQ(Hub::Instance(), nullptr);
  scene().CreateObject("hub2")->AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance(), nullptr);  // never found or made again
}

TEST_F(SceneTest, DestroyedDuplicateLeavesTheInstanceAlive) {
  Dup* live = Dup::Instance();
  ASSERT_NE(live, nullptr);
  Dup* duplicate = scene().CreateObject("dup")->AddComponent<Dup>();
  // Destroying a component that is not the instance must not end the singleton. Otherwise Instance
  // would return null from here on, as it does for Hub.
  scene().Destroy(&duplicate->gameObject());
  Steps(1);
  EXPECT_EQ(Dup::Instance(), live);
  EXPECT_FALSE(Dup::IsQuitting());
}

TEST_F(SceneTest, DonotDestroyOnLoadMarksOnWake) {
  auto* go = scene().CreateObject("keep");
  EXPECT_FALSE(Plonq::DonotDestroyOnLoad::IsKept(*go));
  go->AddComponent<Plonq::DonotDestroyOnLoad>();
  go->AddComponent<Plonq::IosScoreSelect>();
  // True without any frame in between, so the mark is set when the component is added and not on a
  // later update.
  EXPECT_TRUE(Plonq::DonotDestroyOnLoad::IsKept(*go));
}

TEST_F(SceneTest, AutoDestroyTimesAndEffect) {
  scene().RegisterTemplate(
      "puff", [](platform::Scene& s, platform::Transform* parent) { return s.CreateObject("puff", parent); });
  auto make = [&](const std::string& name, float t, const std::string& fx) {
    // The scope spans both adding the component and filling its fields, so the object is set up
    // completely before the scope closes.
    platform::Scene::BuildScope scope(scene());
    auto* go = scene().CreateObject(name);
    go->transform().setPosition({3, 4, 0});
    auto* d = go->AddComponent<Plonq::M_AutoDestroy>();
    d->destroyTime = t;
    d->destroyFx = fx;
    // The Ref turns false once its object is destroyed, so the checks below can ask about objects
    // that may be gone. A plain pointer could not answer that.
    return std::pair{platform::Ref<platform::GameObject>(go), d};
  };
  // A negative time means never, 0 means gone within the first frames, and 1.0 ends after a second
  // and leaves the effect behind.
  auto [never, nd] = make("never", -1, "");
  auto [now, zd] = make("now", 0, "");
  auto [later, ld] = make("later", 1.0f, "puff");
  Steps(2);
  EXPECT_TRUE(never);
  EXPECT_FALSE(now);
  EXPECT_TRUE(later);
  Steps(7);  // 0.9 s
  EXPECT_TRUE(later);
  Steps(4);  // 1.3 s
  EXPECT_FALSE(later);
  ASSERT_NE(scene().Find("puff"), nullptr);
  platform::GameObject* puff = scene().Find("puff");
  EXPECT_FLOAT_EQ(puff->transform().position().x, 3);  // left at the object's place
  EXPECT_FLOAT_EQ(puff->transform().position().y, 4);
  platform::Ref<platform::GameObject> puffRef(puff);
  // The template builds a bare object, so the effect's own end is arranged by whoever spawned it.
  // It is still there after another 0.8 s and gone after 1.3 s.
  Steps(8);
  EXPECT_TRUE(puffRef);
  Steps(5);
  EXPECT_FALSE(puffRef);
  EXPECT_EQ(scene().Find("puff"), nullptr);  // no copy of the copy
  Steps(100);
  EXPECT_TRUE(never);
}

TEST(M_CameraFixed, FittedSizes) {
  using Zorvy::Helper::M_CameraFixed;
  EXPECT_NEAR(M_CameraFixed::FittedSize(1440, 1920, 720, 1280, 5), 5.55f, 1e-5f);
  // A screen with the reference's proportions keeps the size as it is.
  EXPECT_NEAR(M_CameraFixed::FittedSize(1080, 1920, 1080, 1920, 6), 6.0f, 1e-6f);
  // At equal width the size grows with the height: 6 * 2400 / 1920 = 7.5.
  EXPECT_NEAR(M_CameraFixed::FittedSize(1080, 2400, 1080, 1920, 6), 7.5f, 1e-5f);
}

TEST_F(SceneTest, CameraFixedReadsTheUiRoot) {
  using Zorvy::Helper::M_CameraFixed;
  auto* root = scene().CreateObject("UIRoot");
  root->AddComponent<platform::CanvasScaler>()->referenceResolution = {1080, 1920};
  auto* camGo = scene().CreateObject("cam");
  camGo->setTag("MainCamera");
  auto* cam = camGo->AddComponent<platform::Camera>();
  cam->orthographicSize = 8;
  // Set before the component exists, since the size is worked out from it. 540 x 1200 is 1.25
  // times as tall for its width as the 1080 x 1920 reference, so 8 becomes 10.
  M_CameraFixed::screenSize = {540, 1200};
  camGo->AddComponent<M_CameraFixed>();
  Steps(1);
  // A static value that outlives the test, so it is set to the reference's proportions again. No
  // frame runs before the check, and the camera still shows the size fitted earlier.
  M_CameraFixed::screenSize = {540, 960};
  EXPECT_NEAR(cam->orthographicSize, 10.0f, 1e-5f);

  auto* lone = scene().CreateObject("lone");
  lone->AddComponent<M_CameraFixed>();
  Steps(1);
  EXPECT_FALSE(logged.empty());  // no camera on its object: told, nothing changed
}

TEST_F(SceneTest, AutoHideShowsTheBoxWhileTheCameraIsInFront) {
  auto* parent = scene().CreateObject("parent");
  // A sibling of the object that carries the component: the camera's side switches the box, while
  // the visibility calls switch the component's own object.
  auto* box = scene().CreateObject("Box", &parent->transform());
  auto* self = scene().CreateObject("self", &parent->transform());
  auto* hide = self->AddComponent<Plonq::M_AutoHideByCamera>();
  auto* camGo = scene().CreateObject("cam");
  camGo->AddComponent<platform::Camera>();
  camGo->transform().setPosition({0, 0, 5});
  Steps(1);
  EXPECT_TRUE(box->activeSelf());
  camGo->transform().setPosition({0, 0, -5});
  Steps(1);
  EXPECT_FALSE(box->activeSelf());
  // Called by hand, as nothing here is drawn. The second call also works while the object is
  // inactive, which is what lets it come back.
  hide->OnBecameInvisible();
  EXPECT_FALSE(self->activeSelf());
  hide->OnBecameVisible();
  EXPECT_TRUE(self->activeSelf());
}

TEST_F(SceneTest, TriggerListenersAppend) {
  auto* go = scene().CreateObject("target");
  int runs = 0;
  auto action = [&](platform::PointerEventData&) { ++runs; };
  Plonq::M_EventTriggerHelper::AddTriggersListener(go, Plonq::EventTriggerType::PointerClick, action);
  Plonq::M_EventTriggerHelper::AddTriggersListener(go, Plonq::EventTriggerType::PointerClick, action);
  Plonq::M_EventTriggerHelper::AddTriggersListener(go, Plonq::EventTriggerType::PointerDown, action);
  // Three listeners share one EventTrigger, so the helper reuses the component it finds. The click
  // then runs the two click listeners and not the one for pointer down.
  ASSERT_EQ(go->GetComponents<Plonq::EventTrigger>().size(), 1u);
  platform::PointerEventData e;
  go->GetComponent<Plonq::EventTrigger>()->OnPointerClick(e);
  EXPECT_EQ(runs, 2);
  // A null target has to be accepted quietly.
  Plonq::M_EventTriggerHelper::AddTriggersListener(nullptr, Plonq::EventTriggerType::PointerClick, action);
}

// Counts its steps; each waits two seconds of game time.
Plonq::StepRoutine TwoSecondSteps(int& steps, int total) {
  // The count rises before the wait, so a step shows as soon as the routine goes on. After the
  // last step there is still a two second wait before it ends. The counter is held by reference
  // and must outlive the routine.
  for (int i = 0; i < total; ++i) {
    ++steps;
    co_yield Plonq::RoutineStep::WaitSeconds(2);
  }
}

class Host : public platform::Behaviour {};

TEST_F(SceneTest, ControllersAreNumberedInOrder) {
  auto* host = scene().CreateObject("host")->AddComponent<Host>();
  Plonq::RoutineController a(host, nullptr), b(host, nullptr);
  // Compared with each other and not with fixed numbers, because controllers made by other tests
  // in the process may have taken numbers already.
  EXPECT_EQ(b.Id(), a.Id() + 1);
  a.Start();  // a null runner stops at once
  EXPECT_EQ(a.State(), Plonq::MyRoutine::RoutineState::Stop);
}

TEST_F(SceneTest, PauseDuringAWaitBlocksTheNextStep) {
  auto* host = scene().CreateObject("host")->AddComponent<Host>();
  int steps = 0;
  auto c = Plonq::Extends::StartCustomeRoutine(
      host, std::make_shared<Plonq::StepRoutine>(TwoSecondSteps(steps, 5)));
  // The first step runs inside the start call, before any frame.
  EXPECT_EQ(steps, 1);
  Steps(5);  // 0.5 s into the first wait
  c->Paused();
  // 3.5 s have passed in all, so the wait ran out during the pause, yet the next step is held back
  // until Resume.
  Steps(30);  // the two seconds are long over
  EXPECT_EQ(steps, 1);
  c->Resume();
  Steps(2);
  EXPECT_EQ(steps, 2);
  c->Paused();
  Steps(25);
  c->Stop();  // stopped while paused: ends without another step
  Steps(30);
  EXPECT_EQ(steps, 2);
}

TEST_F(SceneTest, ReStartAfterStopContinuesTheSameRunner) {
  auto* host = scene().CreateObject("host")->AddComponent<Host>();
  int steps = 0;
  auto c = Plonq::Extends::StartCustomeRoutine(
      host, std::make_shared<Plonq::StepRoutine>(TwoSecondSteps(steps, 4)));
  // 2.1 s, just past the first wait, so the second step has run and the routine is in its second
  // wait when it is stopped.
  Steps(21);
  EXPECT_EQ(steps, 2);
  c->Stop();
  Steps(30);
  EXPECT_EQ(steps, 2);
  c->ReStart();
  // The third step runs inside the call, without a frame and without finishing the wait that Stop
  // cut short.
  EXPECT_EQ(steps, 3);  // goes on where it was, not from the beginning
  Steps(21);
  EXPECT_EQ(steps, 4);
  // The fourth and last wait ends here; the runner has no further step, so the controller goes to
  // Stop by itself.
  Steps(21);
  EXPECT_EQ(c->State(), Plonq::MyRoutine::RoutineState::Stop);
  EXPECT_EQ(steps, 4);
}

TEST_F(SceneTest, RoutineDiesWithItsHost) {
  auto* hostGo = scene().CreateObject("host");
  auto* host = hostGo->AddComponent<Host>();
  int steps = 0;
  auto c = Plonq::Extends::StartCustomeRoutine(
      host, std::make_shared<Plonq::StepRoutine>(TwoSecondSteps(steps, 4)));
  scene().Destroy(hostGo);
  // Five seconds would be enough for two more steps if the routine outlived its host.
  Steps(50);
  EXPECT_EQ(steps, 1);
  c->ReStart();  // no host: told, nothing runs
  EXPECT_EQ(steps, 1);
}

}  // namespace behaviourtest
