/*
 * Assembles the playable board from one JSON configuration, passing a fallback with most reads so
 * that a missing value still gives a usable board. Build sets up camera and physics first, then
 * hangs walls, cells and touch area under one root object, registers the ball templates and
 * finally builds the main screen. That screen is handed to the builders that add to it and is also
 * stored on the hub, so the order of the calls in Build matters.
 */
#include "board/BoardScene.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "board/BallController.h"
#include "board/BallManager.h"
#include "board/BarrageScene.h"
#include "board/BonusTimeScene.h"
#include "board/CashSwitchScene.h"
#include "board/EventTest.h"
#include "board/GameManager.h"
#include "board/HolesScene.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/ObstacleManager.h"
#include "board/SlotMachineScene.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "common/Summary.h"
#include "framework/res/BuiltinAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/JsonRead.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::JsonRead;
using platform::Log;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;

using namespace SceneValues;

constexpr const char* kConfigPath = "scene/board";

json LoadConfig() { return SceneValues::Load(kConfigPath, "board scene"); }

// Far above any cell's hit points; keeps a cell's sums of hits within range.
constexpr int kMaxHp = 1000000;

// Picks the camera to configure: the first one found serves as a stand-by, and one tagged
// "MainCamera" replaces it. A new camera is made when the scene has none.
void SetupCamera(Scene& scene, const json& cfg) {
  const json& cam = Obj(cfg, "camera");
  platform::Camera* camera = nullptr;
  for (platform::Camera* c : scene.FindObjectsOfType<platform::Camera>(true)) {
    if (!camera || c->gameObject().tag() == "MainCamera") camera = c;
  }
  if (!camera) {
    GameObject* go = scene.CreateObject("Main Camera");
    go->setTag("MainCamera");
    go->transform().setPosition({0, 0, -10});
    camera = go->AddComponent<platform::Camera>();
  }
  camera->orthographicSize = F(cam, "orthographicSize", 9);
  const Vec2 pos = V2(cam, "position", {0, 0});
  // The configuration gives x and y, so the camera's own depth is kept; a depth of 0 could put it
  // in the plane of the sprites. A camera created above keeps its -10.
  const float z = camera->transform().position().z;
  camera->transform().setPosition({pos.x, pos.y, z});
}

// Applies gravity, solver iterations and layer rules to the current engine's physics world.
// Without a world it logs and returns, and the rest of the board is still built.
void SetupPhysics(const json& cfg) {
  platform::Engine* engine = platform::Engine::Current();
  platform::PhysicsWorld* world = engine ? platform::PhysicsWorld::Of(*engine) : nullptr;
  if (!world) {
    Log::Error("board scene: no physics world; balls will not fall");
    return;
  }
  const json& phys = Obj(cfg, "physics");
  world->setGravity(V2(phys, "gravity", {0, -20}));
  world->setIterations(I(phys, "velocityIterations", 8, 1, 100), I(phys, "positionIterations", 3, 1, 100));
  // Layers whose shapes never meet: the world then neither tests nor reports those pairs.
  const json ignore = phys.value("ignoreLayers", json::array());
  // A missing list has become an empty array by now and passes quietly; the warning is for a value
  // of the wrong type.
  if (!ignore.is_array()) {
    Log::Warning(
        "board scene: physics.ignoreLayers is not a list of layer pairs; every layer meets every other");
    return;
  }
  for (const json& pair : ignore) {
    // The order of these tests matters: the size is checked before an element is read, and the
    // type before it is converted. A pair such as [2, 40] is logged and skipped, while the other
    // pairs still apply.
    const bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() &&
                    pair[1].is_number_integer() && pair[0].get<int>() >= 0 && pair[0].get<int>() < 32 &&
                    pair[1].get<int>() >= 0 && pair[1].get<int>() < 32;
    if (!ok) {
      Log::Warning("board scene: ignoring a layer pair that is not two layers 0-31: " + pair.dump());
      continue;
    }
    world->IgnoreLayerCollision(pair[0].get<int>(), pair[1].get<int>(), true);
  }
}

// Makes an invisible box on each side of the field. They are children of the board, so they move
// along when its root is moved.
void BuildWalls(Scene& scene, Transform* board, const json& cfg) {
  const json& w = Obj(cfg, "walls");
  const float half = F(w, "halfWidth", 5.06f), thick = F(w, "thickness", 1), height = F(w, "height", 40);
  for (int side : {-1, 1}) {
    GameObject* go = scene.CreateObject(side < 0 ? "WallLeft" : "WallRight", board);
    // halfWidth measures to the inner face, so the centre lies half a thickness further out. With
    // the defaults that is 5.06 + 0.5 = 5.56, and changing the thickness leaves the playable width
    // as it is.
    go->transform().setPosition({side * (half + thick * 0.5f), 0, 0});
    auto* box = go->AddComponent<platform::BoxCollider2D>();
    box->setSize({thick, height});
    box->setBounciness(F(w, "bounciness", 0.3f));
  }
}

// One cell: its sprite and circle, the light on child 0 and the blast object "boomEffect1".
ObstacleController* BuildCell(Scene& scene, Transform* row, const json& c, Vec2 at, int order) {
  GameObject* go = scene.CreateObject("Obstacle", row);
  go->transform().setPosition({at.x, at.y, 0});
  auto* sr = go->AddComponent<platform::SpriteRenderer>();
  const float size = F(c, "size", 0.62f);
  sr->setSize({size, size});
  sr->setSortingOrder(order);
  // The radius is fixed and doesn't follow the configured size. At the default size of 0.62 the
  // sprite's half width is 0.31, so the circle nearly fills it; a much larger size would let balls
  // sink into the picture.
  auto* col = go->AddComponent<platform::CircleCollider2D>(0.3f);
  col->setBounciness(F(c, "bounciness", 0.3f));
  col->setFriction(F(c, "friction", 0.05f));

  // Must be created before the blast, because the light is expected as child 0.
  GameObject* light = scene.CreateObject("light", &go->transform());
  auto* lsr = light->AddComponent<platform::SpriteRenderer>();
  lsr->setSprite(S(c, "lightLook", "cell_light"));
  const float lightSize = F(c, "lightSize", 1.0f);
  lsr->setSize({lightSize, lightSize});
  // The light draws one step behind the cell and the blast two steps in front: with order 10 they
  // use 9, 10 and 12. Here just the renderer is switched off, while the blast is deactivated as a
  // whole object.
  lsr->setSortingOrder(order - 1);
  lsr->setEnabled(false);

  GameObject* blast = scene.CreateObject("boomEffect1", &go->transform());
  auto* bsr = blast->AddComponent<platform::SpriteRenderer>();
  bsr->setSprite(S(c, "blastLook", "cell_blast"));
  const float blastSize = F(c, "blastSize", 4.0f);
  bsr->setSize({blastSize, blastSize});
  bsr->setSortingOrder(order + 2);
  blast->SetActive(false);

  // Added last, when the renderer, the collider and both children are in place for it to find.
  return go->AddComponent<ObstacleController>();
}

// Tells whether a row's list names this column, counted from 0. With "dontEntity": [0, 7] in a row
// of eight, the first and last cells are marked. A missing list, or one of another type, marks
// none.
bool Listed(const json& row, std::string_view key, int index) {
  const json* list = JsonRead::Find(row, key);
  if (!list || !list->is_array()) return false;
  for (const json& v : *list)
    if (v.is_number_integer() && v.get<int>() == index) return true;
  return false;
}

// Accepts a cell type as a number or as a name, and falls back to empty for whatever it can't
// match. The name table has to be extended along with the enum, and the range test relies on
// rainBow being the highest value.
ObstacleType TypeOf(const json& v) {
  if (v.is_number_integer()) {
    // Read as 64 bits so that the range test sees the real number: 4294967297 cut to 32 bits would
    // become 1 and pass as a valid type.
    const auto n = v.get<int64_t>();
    if (n >= 0 && n <= static_cast<int64_t>(ObstacleType::rainBow)) return static_cast<ObstacleType>(n);
    Log::Warning("board scene: cell type " + v.dump() + " is unknown; the cell stays empty");
    return ObstacleType::empty;
  }
  static const std::pair<const char*, ObstacleType> names[] = {
      {"entity", ObstacleType::entity},     {"coin", ObstacleType::coin},
      {"money", ObstacleType::money},       {"lightCoin", ObstacleType::lightCoin},
      {"iceMoney", ObstacleType::iceMoney}, {"boom", ObstacleType::boom},
      {"bigMoney", ObstacleType::bigMoney}, {"bigCoin", ObstacleType::bigCoin},
      {"count", ObstacleType::count},       {"bigbigMoney", ObstacleType::bigbigMoney},
      {"rainBow", ObstacleType::rainBow}};
  if (v.is_string())
    for (const auto& [name, t] : names)
      if (v.get<std::string>() == name) return t;
  return ObstacleType::empty;
}

// The board's cells replace plain pegs: the manager's children are the three areas, each area's
// children its rows, each row's children its cells. Rows alternate their column count so no ball
// falls straight through.
ObstacleManager* BuildCells(Scene& scene, Transform* board, const json& cfg) {
  Scene::BuildScope build(scene);
  const json& c = Obj(cfg, "cells");
  GameObject* root = scene.CreateObject("ObstacleManager", board);
  const float gap = F(c, "columnGap", 1.2f);
  const int order = I(c, "sortingOrder", 10);
  const json* areas = JsonRead::Find(c, "areas");
  // Counts on across the areas, so row names don't repeat: if Area0 has three rows, Area1 starts
  // with Row3.
  int rowIndex = 0;
  // Creates three areas even when the configuration lists fewer. The missing ones stay empty,
  // which keeps an area's child index equal to its number.
  for (int a = 0; a < 3; ++a) {
    GameObject* area = scene.CreateObject("Area" + std::to_string(a), &root->transform());
    if (!areas || !areas->is_array() || static_cast<int>(areas->size()) <= a) continue;
    const json* rows = JsonRead::Find((*areas)[static_cast<size_t>(a)], "rows");
    if (!rows || !rows->is_array()) continue;
    for (const json& row : *rows) {
      GameObject* rowGo = scene.CreateObject("Row" + std::to_string(rowIndex++), &area->transform());
      const int n = I(row, "columns", 8, 0, kMaxCount);
      const float y = F(row, "y", 0);
      // Centres the row on x = 0. With a gap of 1.2, eight columns run from -4.2 to 4.2 and seven
      // from -3.6 to 3.6, so neighbouring rows of eight and seven are shifted by half a gap and
      // the cells of one sit over the gaps of the other.
      const float x0 = -0.5f * static_cast<float>(n - 1) * gap;
      const bool tagged = JsonRead::Bool(row, "boomObstacle", false);
      for (int i = 0; i < n; ++i) {
        const Vec2 at{x0 + static_cast<float>(i) * gap, y};
        ObstacleController* cell = BuildCell(scene, &rowGo->transform(), c, at, order);
        cell->dontEntity = Listed(row, "dontEntity", i);
        cell->isSlotMachineBoomPos = Listed(row, "slotMachineBoomPos", i);
        if (tagged) cell->gameObject().setTag("BoomObstacle");
      }
    }
  }
  // The manager joins its object after the areas, rows and cells exist, since it works on them as
  // its children. Its configuration is filled in right below.
  auto* mgr = root->AddComponent<ObstacleManager>();
  // Each object in the list becomes one entry of type, hit points and sprite. Entries that aren't
  // objects are skipped, and an object without a type is kept as empty.
  if (const json* list = JsonRead::Find(c, "obstacleConfig"); list && list->is_array())
    for (const json& e : *list) {
      if (!e.is_object()) continue;
      const json* type = JsonRead::Find(e, "type");
      mgr->obstacleConfig.push_back(
          {type ? TypeOf(*type) : ObstacleType::empty, I(e, "hp", 0, 0, kMaxHp), S(e, "sprite", "")});
    }
  if (mgr->obstacleConfig.empty())
    Log::Error("board scene: no cell configuration; every cell stays invisible");
  mgr->effectOrigin = V2(c, "effectOrigin", {0, 4});
  return mgr;
}

// The play field's root: the view switch moves and scales it and shows its base.
GameObject* BuildQiu(Scene& scene, const json& cfg) {
  const json& q = Obj(cfg, "qiu");
  GameObject* qiu = scene.CreateObject("Qiu");
  const Vec2 pos = V2(q, "position", {0, 0});
  qiu->transform().setPosition({pos.x, pos.y, 0});
  qiu->transform().setLocalScale({1, 1, 1});
  const json& shanCfg = Obj(q, "shan");
  GameObject* shan = scene.CreateObject("Shan", &qiu->transform());
  // A local position, unlike the world position of the root above: the height is counted from the
  // root, so the piece stays in place on the field wherever the root is put.
  shan->transform().setLocalPosition({0, F(shanCfg, "y", -6.33f), 0});
  auto* shanSr = shan->AddComponent<platform::SpriteRenderer>();
  shanSr->setSprite(S(shanCfg, "look", "board_shan"));
  shanSr->setSize(V2(shanCfg, "size", {10.2f, 0.36f}));
  // The default sorting orders form one stack: base 7, this piece 8, cell lights 9, cells 10,
  // blasts 12, balls 20 and pin balls 21. Changing one means checking it against its neighbours,
  // or balls may vanish behind the scenery.
  shanSr->setSortingOrder(I(shanCfg, "sortingOrder", 8));
  const json& baseCfg = Obj(q, "diZuo");
  GameObject* base = scene.CreateObject("DiZuo", &qiu->transform());
  base->transform().setLocalPosition({0, F(baseCfg, "y", -7.6f), 0});
  auto* baseSr = base->AddComponent<platform::SpriteRenderer>();
  baseSr->setSprite(S(baseCfg, "look", "board_dizuo"));
  baseSr->setSize(V2(baseCfg, "size", {10.6f, 2.2f}));
  baseSr->setSortingOrder(I(baseCfg, "sortingOrder", 7));
  base->SetActive(false);
  return qiu;
}

// Registers two factories under their template names; no ball is created here. The settings are
// read into plain locals first and the lambdas copy them, because the configuration is a local of
// Build and is gone by the time a ball is spawned.
void RegisterBallTemplates(Scene& scene, const json& cfg) {
  const json& b = Obj(cfg, "ball");
  const float radius = F(b, "radius", 0.24f), size = F(b, "size", 0.48f), bounce = F(b, "bounciness", 0.25f);
  const float friction = F(b, "friction", 0.05f), density = F(b, "density", 1), drag = F(b, "drag", 0);
  const int order = I(b, "sortingOrder", 20), layer = I(b, "layer", 8);
  std::array<std::string, 2> looks{"ball_white", "ball_green"};
  // Both looks are replaced together or not at all: a list with one entry, or with something other
  // than strings, leaves the default pair in place.
  if (const json* l = JsonRead::Find(b, "looks");
      l && l->is_array() && l->size() == 2 && (*l)[0].is_string() && (*l)[1].is_string())
    looks = {(*l)[0].get<std::string>(), (*l)[1].get<std::string>()};
  scene.RegisterTemplate(S(b, "template", "Ball"), [=](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("Ball", parent);
    go->setTag("Ball");
    // This number is what physics.ignoreLayers refers to. With the default layer 8, the pair [8,
    // 8] would let balls pass through one another, and [2, 8] would stop the world testing them
    // against the touch area on its default layer 2.
    go->setLayer(layer);
    auto* sr = go->AddComponent<platform::SpriteRenderer>();
    sr->setSprite(looks[0]);
    sr->setSize({size, size});
    sr->setSortingOrder(order);
    auto* body = go->AddComponent<platform::Rigidbody2D>();
    body->setDrag(drag);
    auto* col = go->AddComponent<platform::CircleCollider2D>(radius);
    col->setBounciness(bounce);
    col->setFriction(friction);
    col->setDensity(density);
    auto* ctrl = go->AddComponent<BallController>();
    // The controller gets both looks along with the renderer; the ball starts with the first of
    // them, set above.
    ctrl->sprites = looks;
    ctrl->spriteRenderer = sr;
    return go;
  });
  const json& pin = Obj(cfg, "pinBall");
  const float pr = F(pin, "radius", 0.45f), ps = F(pin, "size", 0.9f), pb = F(pin, "bounciness", 0.5f);
  const std::string plook = S(pin, "look", "ball_pin");
  const int porder = I(pin, "sortingOrder", 21);
  scene.RegisterTemplate(S(pin, "template", "BallPin"), [=](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("BallPin", parent);
    go->setTag("Ball");
    // Takes the layer from the "ball" settings, so layer rules written for ordinary balls hold for
    // this one too. It also shares their tag, but it carries no BallController, so code that finds
    // a ball by tag can't count on one.
    go->setLayer(layer);
    auto* sr = go->AddComponent<platform::SpriteRenderer>();
    sr->setSprite(plook);
    sr->setSize({ps, ps});
    sr->setSortingOrder(porder);
    go->AddComponent<platform::Rigidbody2D>();
    auto* col = go->AddComponent<platform::CircleCollider2D>(pr);
    col->setBounciness(pb);
    return go;
  });
}

using SceneBuild::Rect;

// Adds a centred, single-line label to an existing rectangle. Raycasts are off so that a label on
// a button doesn't take the touch meant for the button.
platform::Text* AddText(RectTransform* rt, const json& j) {
  auto* text = rt->gameObject().AddComponent<platform::Text>();
  text->setFontSize(F(j, "fontSize", 50));
  text->setColor(platform::Color::FromHex(S(j, "textColor", "#FFFFFF").c_str()));
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->bold = true;
  text->wrap = false;
  text->raycastTarget = false;
  return text;
}

// Position, size and look are fallbacks for what the configuration leaves out, while the anchor is
// fixed by the caller. The image keeps its raycasts, unlike the decorative ones, because it is the
// surface that receives the touch.
platform::Button* AddButton(Scene& scene, const std::string& name, Transform* parent, const json& j,
                            Vec2 anchor, Vec2 pos, Vec2 size, const char* look) {
  RectTransform* rt = Rect(scene, name, parent, anchor, V2(j, "position", pos), V2(j, "size", size));
  auto* img = rt->gameObject().AddComponent<platform::Image>();
  img->setSprite(S(j, "look", look));
  return rt->gameObject().AddComponent<platform::Button>();
}

// The plus beside the ball counter and the column of entries down the board's left and right edges.
void BuildSideButtons(Scene& scene, MainGameUI* ui, RectTransform* counter, const json& hud) {
  const json& side = Obj(hud, "sideButtons");
  // A child of the counter and anchored to its right edge, so it follows when the counter is moved
  // or resized.
  ui->btnBall = AddButton(scene, "btnBall", &counter->transform(), Obj(side, "plus"), {1, 0.5f}, {60, 0},
                          {90, 90}, "side_plus");
  Transform* root = &ui->transform();
  // The left column steps down by 160 for buttons 140 high, which leaves gaps of 20 at the default
  // sizes: -420, -580, -740. The right column uses the same heights, mirrored with x at -85.
  ui->btnPowerBall = AddButton(scene, "btnPowerBall", root, Obj(side, "lottery"), {0, 1}, {85, -420},
                               {140, 140}, "side_lottery");
  ui->freite_btn =
      AddButton(scene, "freite_btn", root, Obj(side, "fruit"), {0, 1}, {85, -580}, {140, 140}, "side_fruit");
  ui->NiuDan_btn = AddButton(scene, "NiuDan_btn", root, Obj(side, "capsule"), {0, 1}, {85, -740}, {140, 140},
                             "side_capsule");
  ui->btnMore =
      AddButton(scene, "btnMore", root, Obj(side, "more"), {1, 1}, {-85, -420}, {140, 140}, "side_more");
  const json& redeem = Obj(side, "redeem");
  platform::Button* btn =
      AddButton(scene, "btnRedeem", root, redeem, {1, 1}, {-85, -580}, {140, 140}, "side_redeem");
  ui->btnRedeem = btn;
  // The hint skeleton, drawn over the button; the screen hub shows the button once the rewards gate opens.
  RectTransform* hintRt =
      Rect(scene, "RedeemHint", &btn->transform(), {0.5f, 0.5f}, {0, 0}, V2(redeem, "hintSize", {140, 140}));
  auto* hint = hintRt->gameObject().AddComponent<platform::SkeletonGraphic>();
  hint->setSkeletonName(S(redeem, "skeleton", "redeem_hint"));
  // The hint lies over the button, so it must let touches through to it.
  hint->raycastTarget = false;
  // The screen hub shows it when the rewards gate opens; until then it stays hidden.
  btn->gameObject().SetActive(!PlayerStateHooks::IsRewardClosed());
}

// A bubble with one text line, inactive until the screen pops it.
platform::GameObject* AddTip(Scene& scene, const std::string& name, Transform* parent, const json& j,
                             Vec2 pos, const char* fallbackText, platform::Text** textOut) {
  RectTransform* rt = Rect(scene, name, parent, {0.5f, 1}, V2(j, "position", pos), V2(j, "size", {560, 120}));
  auto* bg = rt->gameObject().AddComponent<platform::Image>();
  bg->setSprite(S(j, "look", "hint_bubble"));
  bg->raycastTarget = false;
  // The text keeps inside the bubble less its padding and shrinks until it fits, in any language.
  const Vec2 pad = V2(j, "padding", {20, 8});
  const Vec2 size = V2(j, "size", {560, 120});
  // The padding comes off on both sides: 560 x 120 with 20 and 8 leaves 520 x 104. The lower bound
  // of 0 keeps an oversized padding from giving a negative size.
  RectTransform* label = Rect(scene, "Text", &rt->transform(), {0.5f, 0.5f}, {0, 0},
                              {std::max(0.0f, size.x - 2 * pad.x), std::max(0.0f, size.y - 2 * pad.y)});
  platform::Text* text = AddText(label, j);
  text->wrap = true;
  text->bestFit = true;
  text->maxSize = text->fontSize();
  // Keeps the fitting range in order: with a font size of 20 the minimum drops from 24 to 20
  // instead of ending above the maximum.
  text->minSize = std::min(text->fontSize(), F(j, "minFontSize", 24));
  text->setText(S(j, "text", fallbackText));
  // Callers that leave the text as configured pass null here.
  if (textOut) *textOut = text;
  rt->gameObject().SetActive(false);
  return &rt->gameObject();
}

// Builds the coin and money bubbles, which share a default position. The coin line is complete as
// it stands, while the money line starts empty and its text object is handed to the screen to be
// filled in.
void BuildCashOutTips(Scene& scene, MainGameUI* ui, const json& hud) {
  const json& tips = Obj(hud, "cashOutTips");
  ui->coinsTips = AddTip(scene, "coinsTips", &ui->transform(), Obj(tips, "coin"), {0, -380},
                         "Cash out your coins now!", nullptr);
  platform::Text* moneyText = nullptr;
  ui->moneyTips = AddTip(scene, "moneyTips", &ui->transform(), Obj(tips, "money"), {0, -380}, "", &moneyText);
  ui->txtMoneyCountOutTip = moneyText;
}

MainGameUI* BuildMainGameUI(Scene& scene, UIManager* hub, const json& cfg) {
  Transform* parent = hub ? &hub->transform() : nullptr;
  if (!parent) {
    // Without the hub the screen gets a canvas of its own.
    GameObject* root = scene.CreateObject("BoardCanvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<platform::Canvas>();
    auto* scaler = root->AddComponent<platform::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    parent = &root->transform();
  }
  GameObject* go = scene.CreateObject("MainGameUI", parent);
  auto* rt = go->AddComponent<RectTransform>();
  // Anchors at opposite corners with no extra size stretch the screen over its whole parent, so
  // the anchors of its children refer to the canvas edges.
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Earlier siblings draw first: the screen sits under the hub's counters and dialogs.
  go->transform().SetAsFirstSibling();
  auto* group = go->AddComponent<platform::CanvasGroup>();
  auto* ui = go->AddComponent<MainGameUI>();
  ui->cg = group;

  const json& hud = Obj(cfg, "hud");
  const json& bc = Obj(hud, "ballCounter");
  RectTransform* counter = Rect(scene, "BallCounter", &go->transform(), {0.5f, 1},
                                V2(bc, "position", {0, -190}), V2(bc, "size", {360, 100}));
  auto* bg = counter->gameObject().AddComponent<platform::Image>();
  bg->setSprite(S(bc, "look", "counter_bg"));
  bg->raycastTarget = false;
  const Vec2 iconSize = V2(bc, "iconSize", {70, 70});
  // Half the icon's width plus 14 puts its centre at 49 for the default 70, so the margin of 14 on
  // the left stays the same when the icon size changes.
  RectTransform* icon =
      Rect(scene, "Icon", &counter->transform(), {0, 0.5f}, {iconSize.x * 0.5f + 14, 0}, iconSize);
  auto* iconImg = icon->gameObject().AddComponent<platform::Image>();
  iconImg->setSprite(S(bc, "icon", "ball_white"));
  iconImg->raycastTarget = false;
  // As wide as the counter but moved 30 to the right, to balance the icon on the left.
  RectTransform* num =
      Rect(scene, "ball", &counter->transform(), {0.5f, 0.5f}, {30, 0}, V2(bc, "size", {360, 100}));
  ui->ball = AddText(num, bc);
  const json& cd = Obj(hud, "ballCd");
  RectTransform* cdRt = Rect(scene, "ballCd", &go->transform(), {0.5f, 1}, V2(cd, "position", {0, -280}),
                             V2(cd, "size", {360, 60}));
  ui->ballCd = AddText(cdRt, cd);
  // The countdown line starts hidden and takes no room until it is activated.
  cdRt->gameObject().SetActive(false);

  const json& g = Obj(hud, "guide");
  RectTransform* guide = Rect(scene, "Guide", &go->transform(), {0.5f, 0.5f}, V2(g, "position", {0, 240}),
                              V2(g, "size", {160, 160}));
  auto* hand = guide->gameObject().AddComponent<platform::Image>();
  hand->setSprite(S(g, "look", "guide_hand"));
  hand->raycastTarget = false;
  ui->guide.emplace_back(&guide->gameObject());

  BuildSideButtons(scene, ui, counter, hud);
  BuildCashOutTips(scene, ui, hud);

  // Has to happen before SlotMachineScene and CashSwitchScene are built: they are given the hub,
  // not the screen.
  if (hub) hub->mainGameUI = ui;
  return ui;
}

// Registers a function instead of a number, so the count is read anew when the summary is asked
// for.
void RegisterSummary() {
  // Coins, money and balls are registered by the board's singleton.
  plonq::Summary::Set("drops", [] { return std::to_string(PlayerDataManager::DropBallCount()); });
}

}  // namespace

BallManager* BoardScene::Build(Scene& scene, UIManager* hub) {
  // Must live until the end of this function: the sections fetched from it below are held by
  // reference.
  const json cfg = LoadConfig();
  SetupCamera(scene, cfg);
  SetupPhysics(cfg);

  if (scene.FindObjectsOfType<GameManager>(true).empty())
    scene.CreateObject("GameManager")->AddComponent<GameManager>();

  GameObject* board = BuildQiu(scene, cfg);
  BuildWalls(scene, &board->transform(), cfg);
  BuildCells(scene, &board->transform(), cfg);

  const json& touch = Obj(cfg, "touchArea");
  GameObject* area = scene.CreateObject("TouchArea", &board->transform());
  const Vec2 center = V2(touch, "center", {0, 0});
  area->transform().setPosition({center.x, center.y, 0});
  area->setLayer(I(touch, "layer", 2));
  auto* box = area->AddComponent<platform::BoxCollider2D>();
  box->setSize(V2(touch, "size", {10.2f, 18.2f}));
  // The box covers the whole field, so it has to be a trigger; a solid one would push the balls
  // out.
  box->setIsTrigger(true);
  // The default equals the default ball radius of 0.24, but the two are read from separate
  // settings. A change to the radius doesn't carry over to this value.
  area->AddComponent<EventTest>()->dropInset = F(touch, "dropInset", 0.24f);

  // Registered before the BallManager is added, so the templates are there when it needs them.
  RegisterBallTemplates(scene, cfg);
  GameObject* mgrGo = scene.CreateObject("BallManager");
  auto* balls = mgrGo->AddComponent<BallManager>();
  balls->space = F(cfg, "greenRowSpace", 0.5f);

  HolesScene::Build(scene, &board->transform());
  MainGameUI* screen = BuildMainGameUI(scene, hub, cfg);
  BarrageScene::Build(scene, screen);
  BonusTimeScene::Build(scene, screen);
  // After the main screen: the machine's reward-list button sits on it.
  SlotMachineScene::Build(scene, &board->transform(), hub);
  // After the main screen: the switch hides some of its entries until the rewards gate opens.
  CashSwitchScene::Build(scene, hub);
  RegisterSummary();
  return balls;
}

}  // namespace Plonq
