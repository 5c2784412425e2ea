/*
 * Builds the developer tools in code: a read-out page, a hidden cheat panel and a key handler that
 * toggles the panel. Build makes the page first, then the panel, and links the two through
 * DevPanelKey. The small helpers each create one kind of control, and BuildPanel stores the
 * results in the DebbugUI fields that its handlers use.
 */
#include "shell/DevScene.h"

#include <string>

#include "common/SceneBuild.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/DebbugUI.h"
#include "shell/DebugLogPage.h"

namespace Plonq {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Scene;
using platform::TextAnchor;
using platform::Transform;
using platform::Vec2;
using SceneBuild::CenterRect;

platform::Text* Label(RectTransform* rt, const std::string& text, float size = 34) {
  auto* t = rt->gameObject().AddComponent<platform::Text>();
  t->setFontSize(size);
  t->setColor(platform::Color::white());
  t->alignment = TextAnchor::MiddleCenter;
  // Labels take no pointer hits, so a tap on the text reaches the button or input box under it.
  t->raycastTarget = false;
  t->setText(text);
  return t;
}

platform::InputField* Field(Scene& s, Transform* parent, const std::string& name, float y) {
  // The name serves as both object name and visible label. The label spans x from -380 to -120 and
  // the box from -90 to 330, which leaves a gap of 30.
  Label(CenterRect(s, name + "Label", parent, {-250, y}, {260, 80}), name);
  RectTransform* box = CenterRect(s, name, parent, {120, y}, {420, 80});
  auto* bg = box->gameObject().AddComponent<platform::Image>();
  bg->setSprite("white");
  bg->setColor({1, 1, 1, 0.15f});
  auto* field = box->gameObject().AddComponent<platform::InputField>();
  field->setTextComponent(Label(CenterRect(s, "Text", &box->transform(), {0, 0}, {400, 80}), ""));
  return field;
}

platform::Button* Btn(Scene& s, Transform* parent, const std::string& name, const std::string& label,
                      Vec2 pos) {
  RectTransform* rt = CenterRect(s, name, parent, pos, {400, 90});
  rt->gameObject().AddComponent<platform::Image>()->setSprite("button");
  Label(CenterRect(s, "Text", &rt->transform(), {0, 0}, {400, 90}), label, 30);
  return rt->gameObject().AddComponent<platform::Button>();
}

// Opens and closes the cheat panel.
class DevPanelKey : public platform::Behaviour {
 public:
  platform::Ref<GameObject> panel;
  void Update() override {
    if (!platform::Keyboard::GetKeyDown('p')) return;
    // Reads the panel's own active flag and sets the opposite, so each press of P opens or closes
    // it.
    if (GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
  }
};

}  // namespace

DebbugUI* DevScene::BuildPanel(Scene& s, Transform* uiRoot) {
  RectTransform* root = CenterRect(s, "DebbugUI", uiRoot, {0, 0}, {1000, 1300});
  auto* canvas = root->gameObject().AddComponent<platform::Canvas>();
  // Sorting is overridden so that the panel's order of 300 applies by itself and not its parent's.
  canvas->overrideSorting = true;
  canvas->sortingOrder = 300;
  auto* bg = root->gameObject().AddComponent<platform::Image>();
  bg->setSprite("white");
  bg->setColor({0, 0, 0, 0.85f});
  // The background takes pointer hits, so taps between the controls do not fall through to the
  // game.
  bg->raycastTarget = true;
  Transform* t = &root->transform();
  auto* panel = root->gameObject().AddComponent<DebbugUI>();
  panel->coin = Field(s, t, "coin", 560);
  panel->money = Field(s, t, "money", 460);
  panel->time = Field(s, t, "time", 360);
  panel->day = Field(s, t, "day", 260);
  panel->Ball = Field(s, t, "Ball", 160);
  panel->btnSave = Btn(s, t, "btnSave", "Save", {0, 40});
  // Paired buttons are 400 wide at x = -220 and 220, so they end at -20 and start at 20, 40 apart.
  panel->启动老虎机 = Btn(s, t, "启动老虎机", "Start slot machine", {-220, -90});
  panel->随机生效一个承接物 = Btn(s, t, "随机生效一个承接物", "Random bottom hole", {220, -90});
  panel->增加球库存 = Btn(s, t, "增加球库存", "+99,999 balls", {-220, -210});
  panel->打开积分墙 = Btn(s, t, "打开积分墙", "Offer wall", {220, -210});
  panel->btn_clearAllUserData = Btn(s, t, "btn_clearAllUserData", "Wipe saved data and quit", {0, -360});
  // The panel starts closed, after its controls have been assigned.
  root->gameObject().SetActive(false);
  return panel;
}

DebugLogPage* DevScene::Build(Scene& s, Transform* uiRoot) {
  GameObject* go = s.CreateObject("DebugLogPage", uiRoot);
  auto* page = go->AddComponent<DebugLogPage>();
  DebbugUI* panel = BuildPanel(s, uiRoot);
  // The key handler sits on the page's object and not on the panel, so closing the panel does not
  // switch off the key that opens it again.
  go->AddComponent<DevPanelKey>()->panel = &panel->gameObject();
  return page;
}

}  // namespace Plonq
