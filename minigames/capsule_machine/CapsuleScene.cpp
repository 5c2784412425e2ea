/*
 * Builds the capsule machine from a JSON config, passing a default with each value it reads.
 * BuildMachine makes the world part: sprites, glass, capsules, push area and animations, all
 * handed to a NiuDanContro. If there is a screen hub, BuildButtons then makes the overlay and
 * links it to that controller, so the machine has to exist first. Both parts start hidden. Build
 * finally registers hooks through which other screens find and show the machine.
 */
#include "minigames/capsule_machine/CapsuleScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "board/GameManager.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "minigames/capsule_machine/BallAddForce.h"
#include "minigames/capsule_machine/GashaponMachineManager.h"
#include "minigames/capsule_machine/NiuDanContro.h"
#include "minigames/capsule_machine/UIGashapon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/resources/JsonRead.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "reward_card/cashout/UITiXian.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::Log;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using namespace SceneBuild;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/capsule_machine";
constexpr float kPi = 3.14159265f;

// A whole-number pair [lo, hi) for a prize: lo at least 0 and below hi.
std::array<int, 2> Range(const json& j, std::string_view key, std::array<int, 2> fallback) {
  // A missing key takes the default silently; a present but unusable one also logs a warning.
  const json* v = platform::JsonRead::Find(j, key);
  if (!v) return fallback;
  if (v->is_array() && v->size() == 2 && (*v)[0].is_number_integer() && (*v)[1].is_number_integer()) {
    // Read as 64-bit and limited before the cast, so a huge number cannot wrap into a plausible
    // int. [8000, 15000] passes; [5, 5] is refused because it holds no number.
    const int64_t lo = (*v)[0].get<int64_t>(), hi = (*v)[1].get<int64_t>();
    if (lo >= 0 && hi > lo && hi <= 10'000'000) return {static_cast<int>(lo), static_cast<int>(hi)};
  }
  Log::Warning("capsule scene: prize " + std::string(key) + " is not a usable range; the default is used");
  return fallback;
}

// Position, size and font size come from the shared `place`, while the look and label come from
// the button's own `j`. Two buttons built with the same `place` therefore lie exactly on each
// other.
platform::Button* SpinButton(Scene& scene, const std::string& name, Transform* parent, const json& place,
                             const json& j, const char* look) {
  RectTransform* rt =
      Rect(scene, name, parent, {0.5f, 0}, V2(place, "position", {0, 250}), V2(place, "size", {680, 170}));
  AddImage(rt, S(j, "look", look), true);
  // A copy, so the shared font size can replace the button's own without touching the config.
  json label = j;
  label["fontSize"] = F(place, "fontSize", 48);
  AddTextFrom(Stretch(scene, "Text", &rt->transform()), label, 48, "#FFFFFF");
  return rt->gameObject().AddComponent<platform::Button>();
}

NiuDanContro* BuildMachine(Scene& scene, const json& cfg) {
  const json& w = Obj(cfg, "world");
  // The base layer; each part adds a fixed offset. Body and lights use +1, chute and dome +2,
  // capsules +4, the falling ball +5, the shine +6, the opening animation +7, the shown ball +8
  // and the prize text +9. With the default 40 they span 40 to 49, so capsules draw between the
  // dome and its shine.
  const int order = I(w, "sortingOrder", 40);
  GameObject* root = scene.CreateObject("NiuDan");
  Transform* r = &root->transform();

  const json& bgCfg = Obj(w, "background");
  platform::SpriteRenderer* bg = Sprite(scene, "Bg", r, S(bgCfg, "look", "capsule_bg"),
                                        V2(bgCfg, "size", {10.4f, 18.4f}), {0, 0}, order);
  // Parent of all the machine's visible parts except the background, so switching these two
  // objects hides or shows the whole machine.
  GameObject* body = scene.CreateObject("panrt", r);
  Transform* b = &body->transform();

  const json& dome = Obj(w, "dome");
  // Also the origin for the lights, the glass and the capsules, so moving the dome moves them
  // along. Its size is separate from the glass radius, and the two have to be changed together.
  const Vec2 domeAt = V2(dome, "position", {0, 2.2f});
  const Vec2 domeSize = V2(dome, "size", {7.2f, 7.2f});
  Sprite(scene, "Body", b, S(Obj(w, "body"), "look", "capsule_body"),
         V2(Obj(w, "body"), "size", {6.2f, 4.4f}), V2(Obj(w, "body"), "position", {0, -3.1f}), order + 1);
  Sprite(scene, "Chute", b, S(Obj(w, "chute"), "look", "capsule_chute"),
         V2(Obj(w, "chute"), "size", {2, 1.7f}), V2(Obj(w, "chute"), "position", {0, -3.6f}), order + 2);
  Sprite(scene, "Dome", b, S(dome, "look", "capsule_dome"), domeSize, domeAt, order + 2);
  Sprite(scene, "Shine", b, S(dome, "shine", "capsule_dome_shine"), domeSize, domeAt, order + 6);

  // The machine's lights: its looping animation.
  const json& lights = Obj(w, "lights");
  GameObject* lightsGo = scene.CreateObject("Men_Ani", b);
  lightsGo->transform().setLocalPosition({domeAt.x, domeAt.y, 0});
  auto* men = lightsGo->AddComponent<platform::SkeletonAnimation>();
  men->setSkeletonName(S(lights, "look", "capsule_lights"));
  men->startingAnimation = "idle";
  men->size = V2(lights, "size", {7.8f, 7.8f});
  men->sortingOrder = order + 1;

  // The glass: a ring of blocks around the dome.
  const json& wall = Obj(w, "wall");
  // The lower limit also keeps the divisions by `count` below away from zero.
  const int count = std::clamp(I(wall, "count", 24), 8, 96);
  const float radius = F(wall, "radius", 3.15f), thick = F(wall, "thickness", 0.3f);
  // Each block gets its share of the circle, stretched by the overlap so that neighbours leave no
  // gap for a capsule to slip through. By default 2 * pi * 3.15 / 24 is about 0.82, and times 1.15
  // about 0.95.
  const float length = 2.0f * kPi * radius / static_cast<float>(count) * F(wall, "overlap", 1.15f);
  GameObject* ring = scene.CreateObject("Glass", b);
  ring->transform().setLocalPosition({domeAt.x, domeAt.y, 0});
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
    GameObject* go = scene.CreateObject("Block" + std::to_string(i), &ring->transform());
    // The centre lies half a thickness outside the radius, 3.15 + 0.15 = 3.3 by default, so a
    // thicker wall grows outwards and does not take room from the capsules.
    go->transform().setLocalPosition(
        {(radius + thick * 0.5f) * std::cos(a), (radius + thick * 0.5f) * std::sin(a), 0});
    // The extra 90 degrees turn the block's long side along the circle: block 0, at the far right,
    // stands upright.
    go->transform().setLocalRotation(a * 180.0f / kPi + 90.0f);
    auto* box = go->AddComponent<platform::BoxCollider2D>(Vec2{length, thick});
    box->setBounciness(F(wall, "bounciness", 0.35f));
    box->setFriction(F(wall, "friction", 0.2f));
  }

  // Entries that are not strings are skipped before the count is checked, so a list with one bad
  // entry among three falls back to the defaults as a whole.
  std::vector<std::string> prizes;
  if (const json* list = platform::JsonRead::Find(cfg, "sprites"); list && list->is_array())
    for (const json& s : *list)
      if (s.is_string()) prizes.push_back(s.get<std::string>());
  // Exactly three are needed, since the capsules pick their look by index modulo 3 and two more
  // sprites use entry 0.
  if (prizes.size() != 3) {
    Log::Warning("capsule scene: sprites must name three prize looks; the defaults are used");
    prizes = {"capsule_coin", "capsule_money", "capsule_ball"};
  }

  // The capsules, stacked in rows in the lower half of the dome.
  const json& cap = Obj(w, "capsule");
  const int capsules = std::clamp(I(cap, "count", 14), 0, 60);
  // The lower limit keeps the division for `perRow` away from zero.
  const float capR = std::clamp(F(cap, "radius", 0.46f), 0.1f, 1.5f);
  // The drawn size is independent of the collider: by default 0.98 against a diameter of 0.92. A
  // new radius needs a new size as well.
  const float capSize = F(cap, "size", 0.98f);
  const float mass = std::clamp(F(cap, "mass", 12), 0.1f, 1000.0f);
  const Vec2 spread = V2(cap, "spread", {4.0f, 2.4f});
  GameObject* holder = scene.CreateObject("QiuPanrt", b);
  holder->transform().setLocalPosition({domeAt.x, domeAt.y, 0});
  // By default 4.0 / (0.46 * 2.05) is about 4.24, so 4 fit in a row and 14 capsules make rows of
  // 4, 4, 4 and 2. At least 1, because a spread narrower than a capsule would otherwise give 0 and
  // break the division by `perRow` in the loop.
  const int perRow = std::max(1, static_cast<int>(spread.x / (capR * 2.05f)));
  for (int i = 0; i < capsules; ++i) {
    GameObject* go = scene.CreateObject("Capsule" + std::to_string(i), &holder->transform());
    // BallAddForce pushes only objects with this tag; without it a capsule would lie still during
    // a spin.
    go->setTag(BallAddForce::CapsuleTag);
    const int row = i / perRow, col = i % perRow;
    // Columns are 2.05 radii apart, slightly more than a diameter, so neighbours in a row do not
    // start out overlapping. Odd rows shift right by half a radius, which keeps the capsules from
    // standing in straight columns.
    const float x =
        -spread.x * 0.5f + capR + static_cast<float>(col) * capR * 2.05f + (row % 2) * capR * 0.5f;
    // Measured up from the lowest point of the glass, so the pile follows a changed wall radius.
    // By default the first row is at -3.15 + 0.552, about -2.6, and each further row is 0.874
    // higher.
    const float y = F(cap, "bottom", 0.0f) - radius + capR * 1.2f + static_cast<float>(row) * capR * 1.9f;
    go->transform().setLocalPosition({x, y, 0});
    auto* rb = go->AddComponent<platform::Rigidbody2D>();
    rb->setMass(mass);
    auto* col2 = go->AddComponent<platform::CircleCollider2D>(capR);
    col2->setBounciness(F(cap, "bounciness", 0.4f));
    col2->setFriction(F(cap, "friction", 0.2f));
    Sprite(scene, "Sprite", &go->transform(), prizes[static_cast<size_t>(i) % 3], {capSize, capSize}, {0, 0},
           order + 4);
  }

  // The push area in the lower part of the dome; on only while a spin shakes.
  const json& push = Obj(w, "push");
  GameObject* pushGo = scene.CreateObject("AddForce", b);
  const Vec2 pushAt = V2(push, "position", {0, 0.3f});
  pushGo->transform().setLocalPosition({pushAt.x, pushAt.y, 0});
  // A trigger, so capsules pass through the area and are reported to BallAddForce instead of
  // bouncing off it.
  pushGo->AddComponent<platform::BoxCollider2D>(V2(push, "size", {5.6f, 1.8f}))->setIsTrigger(true);
  auto* pusher = pushGo->AddComponent<BallAddForce>();
  pusher->force = V2(push, "force", {300, 400});
  pushGo->SetActive(false);

  const json& fall = Obj(w, "fallBall");
  const float fallSize = F(fall, "size", 1.0f);
  // Placed by default almost at the chute's centre and layered above it, hidden at first.
  platform::SpriteRenderer* fallBall = Sprite(scene, "FallBall", b, prizes[0], {fallSize, fallSize},
                                              V2(fall, "position", {0, -3.55f}), order + 5);
  fallBall->gameObject().SetActive(false);

  const json& show = Obj(w, "showBall");
  // Under the body, so a spin that finishes after the close pays without showing over the board.
  GameObject* showHolder = scene.CreateObject("ShowBallHolder", b);
  const Vec2 holderAt = V2(show, "holder", {0, 1.2f});
  showHolder->transform().setLocalPosition({holderAt.x, holderAt.y, 0});
  const float showSize = F(show, "size", 2.0f);
  // The start height is relative to the holder: by default 1.2 - 5.2 puts the ball at -4.0 within
  // the machine body, well below the holder.
  platform::SpriteRenderer* showBall =
      Sprite(scene, "ShowBall", &showHolder->transform(), prizes[0], {showSize, showSize},
             {0, F(show, "startHeight", -5.2f)}, order + 8);
  showBall->gameObject().SetActive(false);

  const json& open = Obj(w, "open");
  const std::string openLook = S(open, "look", "capsule_open");
  // Registered under the same look name that the skeleton below is given, so the two must stay
  // equal. The duration is limited to between 0.1 and 10, which rules out zero and negative
  // lengths.
  platform::SkeletonData::Register(openLook, {{"open", std::clamp(F(open, "duration", 1.0f), 0.1f, 10.0f)}});
  GameObject* openGo = scene.CreateObject("Guan_Ani", b);
  auto* guan = openGo->AddComponent<platform::SkeletonAnimation>();
  guan->setSkeletonName(openLook);
  guan->size = V2(open, "size", {4.6f, 4.6f});
  guan->sortingOrder = order + 7;
  // A child of the opening animation's object, so the prize text appears and disappears together
  // with it.
  GameObject* wonGo = scene.CreateObject("Prize", &openGo->transform());
  wonGo->transform().setLocalPosition({0, F(open, "textOffset", -0.2f), 0});
  auto* won = wonGo->AddComponent<platform::WorldText>();
  won->setFontSize(F(open, "fontSize", 0.62f));
  won->setColor(C(open, "textColor", "#7A3E00"));
  won->setBold(true);
  won->setSortingOrder(order + 9);
  openGo->SetActive(false);

  root->AddComponent<GashaponMachineManager>();
  GameObject* marker = scene.CreateObject("TriggerBall", b);
  auto* trigger = marker->AddComponent<TriggerBall>();

  // Hidden until shown; the controller lives on an always-active object so it wakes with the scene.
  bg->gameObject().SetActive(false);
  body->SetActive(false);
  auto* machine = root->AddComponent<NiuDanContro>();
  machine->Bg = &bg->gameObject();
  machine->panrt = body;
  machine->FallBall = fallBall;
  machine->ShowBall = showBall;
  machine->QiuPanrt = holder;
  machine->AddForce = pushGo;
  // The same three looks the capsules were given, in the same order.
  machine->Sprites = prizes;
  machine->Men_Ani = men;
  machine->Guan_Ani = guan;
  machine->triggerBall = trigger;
  machine->prize_txt = won;
  const json& p = Obj(cfg, "prizes");
  // Each pair is a low bound and an upper bound that is itself excluded, as Range defines them:
  // the default balls run from 35 to 69.
  const auto coins = Range(p, "coins", {8000, 15000}), money = Range(p, "money", {8000, 15000}),
             balls = Range(p, "balls", {35, 70});
  // The order matters: low then high, for coins, money and balls in turn.
  machine->prizes = {coins[0], coins[1], money[0], money[1], balls[0], balls[1]};
  return machine;
}

// Makes the overlay under the hub and connects it with the machine in both directions. Call it
// once the machine is built, since it writes into `machine` at the end.
UIGashapon* BuildButtons(Scene& scene, UIManager* hub, NiuDanContro* machine, const json& cfg) {
  const json& ui = Obj(cfg, "ui");
  RectTransform* root = Stretch(scene, "UIGashapon", &hub->transform());
  GameObject& go = root->gameObject();
  auto* canvas = go.AddComponent<platform::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = I(ui, "sortingOrder", 45);
  Transform* t = &go.transform();

  // The machine itself takes the presses that fall on it: it says how to play.
  const json& m = Obj(ui, "machine");
  RectTransform* bgRt =
      Rect(scene, "Bg_btn", t, {0.5f, 0.5f}, V2(m, "position", {0, 190}), V2(m, "size", {760, 820}));
  // A bare Graphic with no look, because the machine seen in this area is drawn by the world
  // sprites.
  bgRt->gameObject().AddComponent<platform::Graphic>();
  auto* bgBtn = bgRt->gameObject().AddComponent<platform::Button>();

  const json& title = Obj(ui, "title");
  AddTextFrom(
      Rect(scene, "Title", t, {0.5f, 1}, V2(title, "position", {0, -150}), V2(title, "size", {900, 120})),
      title, 78, "#FFE27A");
  const json& count = Obj(ui, "count");
  const Vec2 countAt = V2(count, "position", {0, -260});
  // The caption borrows the counter's style from a copy, then gets its own text and 0.6 of the
  // number's font size, 32.4 by default. `count` itself stays unchanged for the number below.
  json label = count;
  label["text"] = S(count, "label", "Spins left today");
  label["fontSize"] = F(count, "fontSize", 54) * 0.6f;
  AddTextFrom(
      Rect(scene, "CountLabel", t, {0.5f, 1}, {countAt.x, countAt.y - 10}, V2(count, "size", {600, 80})),
      label, 32, "#FFFFFF");
  // Caption and number hang from one configured point, 10 and 75 below it. By default that is -270
  // and -335 from the top, so moving the point moves both.
  platform::Text* countTxt = AddTextFrom(
      Rect(scene, "niuDan_txt", t, {0.5f, 1}, {countAt.x, countAt.y - 75}, V2(count, "size", {600, 80})),
      count, 54, "#FFFFFF");

  const json& close = Obj(ui, "close");
  RectTransform* closeRt =
      Rect(scene, "Close_btn", t, {1, 1}, V2(close, "position", {-100, -250}), V2(close, "size", {120, 120}));
  AddImage(closeRt, S(close, "look", "capsule_btn_close"), true);
  auto* closeBtn = closeRt->gameObject().AddComponent<platform::Button>();

  // One place for the free button, the ad button and the end text, which take turns there. The end
  // text gets 220 more width, 900 by default, to fit a longer line.
  const json& place = Obj(ui, "button");
  platform::Button* freeBtn = SpinButton(scene, "Free_btn", t, place, Obj(ui, "free"), "capsule_btn_free");
  platform::Button* adBtn = SpinButton(scene, "AdFree_btn", t, place, Obj(ui, "ad"), "capsule_btn_ad");
  RectTransform* endRt = Rect(scene, "End_tr", t, {0.5f, 0}, V2(place, "position", {0, 250}),
                              V2(place, "size", {680, 170}) + Vec2{220, 0});
  AddTextFrom(endRt, Obj(ui, "end"), 46, "#FFE27A", true);
  const json& run = Obj(ui, "running");
  RectTransform* runRt =
      Rect(scene, "Runing_tr", t, {0.5f, 0}, V2(run, "position", {0, 430}), V2(run, "size", {700, 80}));
  AddTextFrom(runRt, run, 46, "#FFFFFF");
  // The starting state leaves only the free button at the shared place; the ad button would lie
  // over it if it stayed active.
  endRt->gameObject().SetActive(false);
  runRt->gameObject().SetActive(false);
  adBtn->gameObject().SetActive(false);

  auto* buttons = go.AddComponent<UIGashapon>();
  buttons->Close_btn = closeBtn;
  buttons->AdFree_btn = adBtn;
  buttons->Bg_btn = bgBtn;
  buttons->Free_btn = freeBtn;
  buttons->End_tr = &endRt->gameObject();
  buttons->Runing_tr = &runRt->gameObject();
  // The controller was built before the overlay, so it gets these two references here. Without a
  // hub this function does not run and neither is set, so code in the controller cannot take them
  // for granted.
  machine->uIGashapon = buttons;
  machine->niuDan_txt = countTxt;
  return buttons;
}
}  // namespace

// Builds the machine, adds the buttons when `hub` is given, and returns the controller. A null hub
// is allowed: the world part and the hooks are still set up.
NiuDanContro* CapsuleScene::Build(Scene& scene, UIManager* hub) {
  const json cfg = Load(kConfigPath, "capsule scene");
  // Stays in force until Build returns, so it covers the buttons as well as the machine.
  Scene::BuildScope build(scene);
  NiuDanContro* machine = BuildMachine(scene, cfg);
  if (hub) {
    UIGashapon* buttons = BuildButtons(scene, hub, machine, cfg);
    // Built awake so its clicks are bound; hidden until the machine is shown.
    buttons->gameObject().SetActive(false);
  } else {
    Log::Warning("capsule scene: no screen hub; the machine has no buttons");
  }
  // Both hooks look up NiuDanContro::ins when they are called and do not capture `machine`, so
  // they hold no pointer into this scene. Building again replaces them instead of adding a second
  // pair.
  GameManager::viewParts().screenInScene[GameViewType::NiuDan] = [] { return NiuDanContro::ins != nullptr; };
  UITiXian::hooks().showCapsules = [] {
    // With no current machine the request does nothing.
    if (NiuDanContro* m = NiuDanContro::ins) m->Show();
  };
  return machine;
}

}  // namespace Plonq
