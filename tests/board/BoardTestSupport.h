#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "board/BallController.h"
#include "board/BallManager.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "player_state/PlayerStateHooks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Plonq::test {

// An engine on a virtual clock with an in-memory preference store, the built-in assets, a main
// camera 18 units tall centred on the origin (top edge y 9) and, on request, a ball pool with a
// plain ball template.
class BoardTest : public ::testing::Test {
 public:
  BoardTest() {
    platform::Application::Configure({"com.plonq.test", "1.0.0", "Plonq Test", dir.path().string(),
                                      dir.path().string(), PLONQ_ASSETS_DIR});
    platform::Context::Set<platform::PrefsStore>(platform::PrefsStore::OpenInMemory());
    // The board draws its cells and hole rewards at random: a fixed seed keeps a test from meeting
    // a different board (a bomb that takes a ball early, say) from one run to the next.
    platform::Random::Seed(20261226);
    MainGameUI::IsClickBall = false;
    MainGameUI::upNum = 0;
  }
  ~BoardTest() override {
    engine.scene().Clear();
    platform::Time::setTimeScale(1);
    PlayerStateHooks::Reset();
    platform::Context::Remove<platform::PrefsStore>();
  }

  platform::Scene& scene() { return engine.scene(); }
  void Steps(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  void RunFor(double seconds, double dt = 1.0 / 60) {
    const double end = platform::Time::time() + seconds - 1e-9;
    while (platform::Time::time() < end) engine.Step(dt);
  }

  platform::Camera* MakeCamera() {
    platform::GameObject* cam = scene().CreateObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    auto* c = cam->AddComponent<platform::Camera>();
    c->orthographicSize = 9;
    return c;
  }

  // Camera, board singleton and ball pool; balls fall under `gravity`.
  BallManager* MakePool(platform::Vec2 gravity = {0, 0}) {
    platform::PhysicsWorld::Of(engine)->setGravity(gravity);
    platform::Scene::BuildScope build(scene());
    MakeCamera();
    game = scene().CreateObject("GameManager")->AddComponent<GameManager>();
    scene().RegisterTemplate("Ball", [](platform::Scene& s, platform::Transform* parent) {
      platform::GameObject* go = s.CreateObject("Ball", parent);
      go->setTag("Ball");
      auto* sr = go->AddComponent<platform::SpriteRenderer>();
      go->AddComponent<platform::Rigidbody2D>();
      go->AddComponent<platform::CircleCollider2D>(0.2f);
      go->AddComponent<BallController>()->spriteRenderer = sr;
      return go;
    });
    return scene().CreateObject("BallManager")->AddComponent<BallManager>();
  }

  static std::vector<platform::GameObject*> Active(const BallManager& m) {
    std::vector<platform::GameObject*> out;
    for (auto& r : m.ballPool)
      if (r && r->activeSelf()) out.push_back(r.get());
    return out;
  }

  plonq::test::TempDir dir{"board"};
  platform::Engine engine;
  GameManager* game = nullptr;
  plonq::test::LogCapture log{plonq::test::LogCapture::Level::Warning};
};

}  // namespace Plonq::test
