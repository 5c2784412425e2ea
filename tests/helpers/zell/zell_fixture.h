#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/zell/Node.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace zelltest {

// A node that counts its hooks.
class CountingNode : public Zell::Node {
 public:
  int starts = 0, creates = 0, removes = 0;
  void OnStart() override { ++starts; }
  void OnCreate() override { ++creates; }
  void OnRemove() override { ++removes; }
};

// An engine on a virtual clock, a log catcher and node builders. Nodes are
// built inside a BuildScope, as scene templates are, so they wake with
// every component in place.
class ZellTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.05;

  void SetUp() override {
    oldSink_ = platform::Log::SetSink([this](platform::Log::Level level, std::string_view m) {
      if (level != platform::Log::Level::Info) logged.emplace_back(m);
    });
    platform::Tweens::SetDefaultEase(platform::Ease::OutQuad);
  }
  void TearDown() override {
    platform::Time::setTimeScale(1);
    platform::Log::SetSink(oldSink_);
  }

  platform::Scene& scene() { return engine.scene(); }

  void Steps(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Frames of kDt until `seconds` of game time have passed.
  void Run(double seconds) { Steps(static_cast<int>(std::lround(seconds / kDt))); }

  // An object with whatever `parts` adds, then the node (created unless told otherwise).
  template <class N = CountingNode, class Parts>
  N* Build(const std::string& name, Parts&& parts, platform::Transform* parent = nullptr,
           bool create = true) {
    N* node = nullptr;
    {
      platform::Scene::BuildScope scope(scene());
      platform::GameObject* go = scene().CreateObject(name, parent);
      parts(*go);
      node = go->AddComponent<N>();
    }
    if (create) node->Create(true);
    return node;
  }
  // A world node drawn by a white sprite.
  template <class N = CountingNode>
  N* WorldNode(const std::string& name = "node", platform::Transform* parent = nullptr, bool create = true) {
    return Build<N>(
        name, [](platform::GameObject& go) { go.AddComponent<platform::SpriteRenderer>("white"); }, parent,
        create);
  }
  // The UI root: a 1080x1920 canvas scaled onto the screen.
  platform::Transform& CanvasRoot() {
    if (!canvas_) {
      platform::GameObject* go = scene().CreateObject("Canvas");
      canvas_ = go->AddComponent<platform::Canvas>();
      go->AddComponent<platform::CanvasScaler>();
    }
    return canvas_->transform();
  }
  // A node on a UI rectangle under the canvas, plus whatever `parts` adds.
  template <class N = CountingNode, class Parts>
  N* UiNode(const std::string& name, platform::Vec2 pos, platform::Vec2 size, Parts&& parts,
            bool create = true) {
    platform::Transform& root = CanvasRoot();
    return Build<N>(
        name,
        [&](platform::GameObject& go) {
          auto* rt = go.AddComponent<platform::RectTransform>();
          rt->setAnchoredPosition(pos);
          rt->setSizeDelta(size);
          parts(go);
        },
        &root, create);
  }

  int Logged(std::string_view needle) const {
    int n = 0;
    for (auto& l : logged) n += l.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }

  platform::Engine engine;
  std::vector<std::string> logged;

 private:
  platform::Canvas* canvas_ = nullptr;
  platform::Log::Sink oldSink_;
};

}  // namespace zelltest
