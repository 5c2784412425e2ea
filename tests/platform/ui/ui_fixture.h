#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::testing {

// A real engine with an event system and one 1080x1920 canvas scaled to the
// 540x960 screen (so one canvas unit is half a screen pixel).
class UiTest : public ::testing::Test {
 public:
  void SetUp() override {
    events = scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas("Canvas", 0);
  }

  Scene& scene() { return engine.scene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
  }

  Canvas* MakeCanvas(const std::string& name, int order) {
    GameObject* go = scene().CreateObject(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    go->AddComponent<CanvasScaler>();
    return c;
  }

  // An object with a RectTransform centred on its anchors.
  RectTransform* MakeRect(Transform& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* go = scene().CreateObject(name, &parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return rt;
  }
  Image* MakeImage(Transform& parent, const std::string& name, Vec2 pos, Vec2 size) {
    RectTransform* rt = MakeRect(parent, name, pos, size);
    return rt->gameObject().AddComponent<Image>();
  }
  Transform& root() { return canvas->transform(); }

  void Push(PointerEvent::Type type, Vec2 at, int id = 0) { engine.PushPointer({type, at, id}); }
  // A press and release at one point, each in its own frame.
  void Tap(Vec2 at) {
    Push(PointerEvent::Type::Down, at);
    Step();
    Push(PointerEvent::Type::Up, at);
    Step();
  }

  std::vector<DrawCmd> Draws() {
    DrawList list;
    DrawRegistry::Collect(list);
    std::vector<DrawCmd> screen;
    for (auto& c : list.commands())
      if (c.space == DrawSpace::Screen) screen.push_back(c);
    return screen;
  }

  Engine engine;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace platform::testing
