/*
 * Builds the lottery's objects from the designer values in "scene/lottery", passing a fallback
 * beside most values so that a missing key still gives a layout. LotteryScene::Build runs the
 * steps: it assigns the sounds, registers the templates, builds the drum with its view, then the
 * screen, the numbers panel and the badges. The builders hand finished objects over through the
 * public fields of the view, the screens and the hub, while templates are passed on by name.
 * Without a hub, building stops after the drum.
 */
#include "minigames/lottery/LotteryScene.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/AUDIOTYPE.h"
#include "board/CheckRewardCardStatus.h"
#include "board/M_AudioManager.h"
#include "board/M_CoinParitcle.h"
#include "board/MainGameUI.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "minigames/lottery/BlColorBallBlock.h"
#include "minigames/lottery/BlColorBallGameUI.h"
#include "minigames/lottery/BlColorBallGameView.h"
#include "minigames/lottery/PowerBallBarrageUI.h"
#include "minigames/lottery/PowerBallUI.h"
#include "minigames/lottery/WindComponent.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/engine/Context.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/resources/JsonRead.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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
using namespace SceneBuild;
using namespace SceneValues;

// These names tie registration to use: the Register functions store a template under the name, and
// the builders copy the same name into fields such as blColorBallPref or hitFxPref. Use the
// constants at both ends, since a differing string would name an unregistered template.
constexpr const char* kBallTemplate = "BlColorBall";
constexpr const char* kBigBallTemplate = "PipeBigBall";
constexpr const char* kHitFxTemplate = "LotteryHitFx";
constexpr const char* kProgressBallTemplate = "LotteryProgressBall";
constexpr const char* kWinFxTemplate = "LotteryWinFx";
constexpr const char* kGuideHandTemplate = "LotteryGuideHand";

// --- world pieces ---

// A world sprite from a block of {position, look, size, sortingOrder} with the builder's fallbacks.
platform::SpriteRenderer* Sprite(Scene& scene, const std::string& name, Transform* parent, const json& j,
                                 Vec2 pos, Vec2 size, const char* look, int order) {
  const Vec2 at = V2(j, "position", pos);
  const std::string sprite = S(j, "look", look);
  const Vec2 drawn = V2(j, "size", size);
  return SceneBuild::Sprite(scene, name, parent, sprite, drawn, at, I(j, "sortingOrder", order));
}

void RegisterWorldTemplates(Scene& scene, const json& drum) {
  const json& b = Obj(drum, "ball");
  // The values are read before registering because the lambda runs later, when the json loaded by
  // Build is gone. With the defaults, the drawn size of 0.42 is a little wider than the collider's
  // diameter of 0.4.
  const float radius = F(b, "radius", 0.2f), size = F(b, "size", 0.42f), bounce = F(b, "bounciness", 0.55f);
  const float friction = F(b, "friction", 0.05f);
  const int order = I(b, "sortingOrder", 5), layer = I(b, "layer", 9);
  scene.RegisterTemplate(kBallTemplate, [=](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("BlColorBall", parent);
    go->setTag("BlColorBall");
    go->setLayer(layer);
    // No image is set here: one template serves both colours, whose looks BuildDrum puts in
    // whiteImg and redImg of the view.
    auto* sr = go->AddComponent<platform::SpriteRenderer>();
    sr->setSize({size, size});
    sr->setSortingOrder(order);
    go->AddComponent<platform::Rigidbody2D>();
    auto* col = go->AddComponent<platform::CircleCollider2D>(radius);
    col->setBounciness(bounce);
    col->setFriction(friction);
    return go;
  });

  const json& big = Obj(drum, "bigBall");
  const float bigSize = F(big, "size", 1.15f), font = F(big, "fontSize", 0.55f);
  const int bigOrder = I(big, "sortingOrder", 7);
  const platform::Color textColor = C(big, "textColor", "#1B1B2F"),
                        outline = C(big, "outlineColor", "#FFFFFF");
  const std::string fxLook = S(big, "fxLook", "lottery_hit_fx");
  const Vec2 fxSize = V2(big, "fxSize", {2.2f, 2.2f});
  scene.RegisterTemplate(kBigBallTemplate, [=](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("PipeBigBall", parent);
    auto* sr = go->AddComponent<platform::SpriteRenderer>();
    sr->setSize({bigSize, bigSize});
    sr->setSortingOrder(bigOrder);
    auto text = [&](const std::string& name, Transform* p, Vec2 offset, platform::Color c) {
      GameObject* t = s.CreateObject(name, p);
      t->transform().setLocalPosition({offset.x, offset.y, 0});
      auto* wt = t->AddComponent<platform::WorldText>();
      wt->setFontSize(font);
      wt->setColor(c);
      wt->setBold(true);
      return wt;
    };
    text("Value", &go->transform(), {0, 0}, textColor);
    GameObject* outlineGo = s.CreateObject("OutLine", &go->transform());
    // The outline is four copies of the text, moved right, left, up and down by 6% of the font
    // size, 0.033 units at the default 0.55. A new number has to be set on the four lines as well
    // as on Value, or the outline shows other digits.
    const float d = font * 0.06f;
    for (Vec2 o : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}})
      text("Line", &outlineGo->transform(), o, outline);
    // The third character of the name picks the behaviour: Fx1 loops over 1.2 seconds in yellow,
    // Fx2 plays once for 0.6 seconds in white. Both start inactive and sort one below the ball, 6
    // with the default 7, so they appear behind it.
    for (const char* name : {"Fx1", "Fx2"}) {
      GameObject* fx = s.CreateObject(name, &go->transform());
      auto* p = fx->AddComponent<platform::ParticleEffect>();
      p->look = fxLook;
      p->size = fxSize;
      p->duration = name[2] == '1' ? 1.2f : 0.6f;
      p->loop = name[2] == '1';
      p->sortingOrder = bigOrder - 1;
      p->color = name[2] == '1' ? platform::Color{1, 0.9f, 0.4f, 1} : platform::Color::white();
      fx->SetActive(false);
    }
    return go;
  });

  const json& hit = Obj(drum, "hitFx");
  const std::string hitLook = S(hit, "look", "lottery_hit_fx");
  const Vec2 hitSize = V2(hit, "size", {0.7f, 0.7f});
  const float hitDuration = F(hit, "duration", 0.5f);
  const int hitOrder = I(hit, "sortingOrder", 12);
  scene.RegisterTemplate(kHitFxTemplate, [=](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject("LotteryHitFx", parent);
    // One look serves two effects: the root at full size and a child at 0.55 of it, 0.385 units
    // for the default 0.7.
    auto add = [&](GameObject* o, float scale) {
      auto* p = o->AddComponent<platform::ParticleEffect>();
      p->look = hitLook;
      p->size = {hitSize.x * scale, hitSize.y * scale};
      p->duration = hitDuration;
      p->sortingOrder = hitOrder;
    };
    add(go, 1.0f);
    add(s.CreateObject("Sparks", &go->transform()), 0.55f);
    return go;
  });
}

// The visible parts hang under the child "Drum", while the view component sits on the root.
// Construction follows the dependencies: the blocks need the pay line, and the view needs the
// pipe, the wind, the ball holder and the prize sprites.
BlColorBallGameView* BuildDrum(Scene& scene, const json& drum) {
  GameObject* root = scene.CreateObject("BlColorBallGameView");
  GameObject* world = scene.CreateObject("Drum", &root->transform());
  Transform* w = &world->transform();

  const json& glass = Obj(drum, "glass");
  Sprite(scene, "Glass", w, glass, {0, 0}, {6.5f, 6.5f}, "lottery_drum", 2);
  {
    // Glass and shine share one designer block, the shine under keys of its own. Sprite reads
    // look, size and sortingOrder, so the shine's values are copied into a block with those names.
    json shine = json::object();
    shine["look"] = S(glass, "shine", "lottery_drum_shine");
    shine["size"] =
        json::array({V2(glass, "shineSize", {5.2f, 5.2f}).x, V2(glass, "shineSize", {5.2f, 5.2f}).y});
    shine["sortingOrder"] = I(glass, "shineOrder", 6);
    Sprite(scene, "Shine", w, shine, {0, 0}, {5.2f, 5.2f}, "lottery_drum_shine", 6);
  }
  Sprite(scene, "Stand", w, Obj(drum, "stand"), {0, -3.75f}, {4.2f, 1.3f}, "lottery_stand", 1);

  // The pay line.
  const json& line = Obj(drum, "payLine");
  GameObject* lineRoot = scene.CreateObject("MaskRoot", w);
  const Vec2 rootAt = V2(line, "root", {0, -1});
  // The line's height is relative to this root: a start of 4.3 under a root at -1 puts it at 3.3
  // in drum units.
  lineRoot->transform().setLocalPosition({rootAt.x, rootAt.y, 0});
  platform::SpriteRenderer* mask =
      Sprite(scene, "Mask", &lineRoot->transform(), line, {0, F(line, "lineStart", 4.3f)}, {5.8f, 0.07f},
             "lottery_payline", 6);

  // The glass blocks around the drum.
  const json& blocks = Obj(drum, "blocks");
  // The lower bound also keeps count from being zero, by which the lines below divide.
  const int count = std::max(6, I(blocks, "count", 20));
  const float radius = F(blocks, "radius", 2.95f), thick = F(blocks, "thickness", 0.28f);
  // A block takes its share of the circumference, widened so that neighbours overlap and leave no
  // gap for a ball. By default 2 * pi * 2.95 / 20 is about 0.927, and the overlap of 1.15 makes it
  // about 1.066.
  const float length = 2.0f * 3.14159265f * radius / static_cast<float>(count) * F(blocks, "overlap", 1.15f);
  GameObject* ring = scene.CreateObject("Blocks", w);
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
    GameObject* go = scene.CreateObject("Block" + std::to_string(i), &ring->transform());
    // Centres lie half a thickness outside the radius, so the inner faces touch the circle of that
    // radius: 2.95 + 0.14 = 3.09 by default.
    go->transform().setLocalPosition(
        {(radius + thick * 0.5f) * std::cos(a), (radius + thick * 0.5f) * std::sin(a), 0});
    // The angle is turned from radians to degrees, and the extra 90 lays the block's long side
    // along the ring. Block0 at angle 0 stands upright at the right; Block5 of 20, at 90 degrees,
    // gets 180 and lies flat at the top.
    go->transform().setLocalRotation(a * 180.0f / 3.14159265f + 90.0f);
    auto* box = go->AddComponent<platform::BoxCollider2D>(Vec2{length, thick});
    box->setBounciness(F(blocks, "bounciness", 0.45f));
    box->setFriction(F(blocks, "friction", 0.1f));
    auto* block = go->AddComponent<BlColorBallBlock>();
    block->mask = &mask->gameObject();
    block->hitFxPref = kHitFxTemplate;
  }

  const json& windCfg = Obj(drum, "wind");
  GameObject* windGo = scene.CreateObject("Wind", w);
  const Vec2 windAt = V2(windCfg, "position", {-0.35f, -1.6f});
  windGo->transform().setLocalPosition({windAt.x, windAt.y, 0});
  // The wind area is a trigger, so balls pass through it instead of bouncing off. Its default box
  // reaches from y -3.05 to -0.15, the lower half of the ring.
  windGo->AddComponent<platform::BoxCollider2D>(V2(windCfg, "size", {5.0f, 2.9f}))->setIsTrigger(true);
  auto* wind = windGo->AddComponent<WindComponent>();
  wind->Force = V2(windCfg, "force", {6, 44});

  GameObject* holder = scene.CreateObject("Balls", w);

  const json& pipeCfg = Obj(drum, "pipe");
  GameObject* base = scene.CreateObject("PipeBase", w);
  const Vec2 baseAt = V2(pipeCfg, "base", {1.95f, 2.35f});
  base->transform().setLocalPosition({baseAt.x, baseAt.y, 0});
  const float ps = F(pipeCfg, "scale", 0.55f);
  base->transform().setLocalScale({ps, ps, 1});
  // An empty block is passed because look, size and order are already resolved from the pipe's own
  // block. The string behind c_str() lives until the end of this statement, long enough for the
  // call.
  platform::SpriteRenderer* pipe =
      Sprite(scene, "Pipe", &base->transform(), json::object(), {0, 0}, V2(pipeCfg, "size", {0.95f, 0.6f}),
             S(pipeCfg, "look", "lottery_pipe").c_str(), I(pipeCfg, "sortingOrder", 4));
  // Raising the pipe by half its height keeps its lower end on the base. The height is read back
  // from the sprite because the designer values may have changed it; 0.6 gives 0.3, before the
  // base's own scale.
  pipe->transform().setLocalPosition({0, pipe->size().y * 0.5f, 0});

  const json& prize = Obj(drum, "prize");
  platform::SpriteRenderer* win =
      Sprite(scene, "Win", w, Obj(prize, "win"), {0, 1.25f}, {3, 3}, "lottery_win", 3);
  platform::SpriteRenderer* money =
      Sprite(scene, "BigMoney", w, Obj(prize, "bigMoney"), {0, 1.35f}, {1.9f, 1.5f}, "lottery_money_bag", 4);
  platform::SpriteRenderer* streamer = Sprite(scene, "BigMoneyStreamer", w, Obj(prize, "streamer"),
                                              {0, 0.35f}, {3.2f, 0.62f}, "lottery_streamer", 5);

  auto* view = root->AddComponent<BlColorBallGameView>();
  view->blColorBallPref = kBallTemplate;
  view->pipeBigBallPref = kBigBallTemplate;
  view->whiteImg = S(drum, "whiteLook", "lottery_ball_white");
  view->redImg = S(drum, "redLook", "lottery_ball_red");
  view->blColorBallPrefParent = &holder->transform();
  // Counts are held to 0..200, so a wrong designer value cannot flood the physics with bodies: 500
  // becomes 200, -3 becomes 0.
  view->whiteCount = std::clamp(I(drum, "whiteCount", 30), 0, 200);
  view->redCount = std::clamp(I(drum, "redCount", 26), 0, 200);
  view->wind = wind;
  view->mask = &mask->gameObject();
  view->pipe = pipe;
  view->bigMoney = money;
  view->bigMoneyStreamer = streamer;
  view->Win = win;
  // The drum starts hidden. The child is switched off and not the root, because the view sits on
  // the root and would become inactive with it.
  world->SetActive(false);
  return view;
}

// --- UI pieces ---

platform::Text* Label(Scene& scene, Transform* parent, const json& j, float size, const char* color,
                      const std::string& text = {}) {
  RectTransform* rt = Stretch(scene, "Text", parent);
  platform::Text* t = AddTextFrom(rt, j, size, color);
  t->setText(text);
  return t;
}

platform::Button* AddButton(Scene& scene, const std::string& name, Transform* parent, const json& j,
                            Vec2 anchor, Vec2 pos, Vec2 size, const char* look) {
  RectTransform* rt = Rect(scene, name, parent, anchor, V2(j, "position", pos), V2(j, "size", size));
  AddImage(rt, S(j, "look", look), true);
  return rt->gameObject().AddComponent<platform::Button>();
}

// A missing key or a value that is no array gives an empty list. Entries that are no numbers are
// dropped, which moves later ones forward: [1, "a", 3] becomes {1, 3}.
std::vector<float> Floats(const json& j, std::string_view key) {
  std::vector<float> out;
  if (const json* v = JsonRead::Find(j, key); v && v->is_array())
    for (const json& e : *v)
      if (e.is_number()) out.push_back(e.get<float>());
  return out;
}

void RegisterUiTemplates(Scene& scene, const json& screen) {
  const json& pb = Obj(screen, "progressBall");
  const json& slots = Obj(screen, "slots");
  const Vec2 size = V2(pb, "size", {150, 150});
  const std::string look = S(slots, "whiteLook", "lottery_slot_white");
  // Capturing by value copies the whole pb block into the lambda although pb is a reference, so
  // Label can still read it after the loaded values are gone.
  scene.RegisterTemplate(kProgressBallTemplate, [=](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "ProgressAniBall", parent, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(rt, look);
    Label(s, &rt->transform(), pb, 62, "#1B1B2F");
    return &rt->gameObject();
  });
  const json& fx = Obj(screen, "winFx");
  const std::string fxLook = S(fx, "look", "lottery_hit_fx");
  const Vec2 fxSize = V2(fx, "size", {260, 260});
  const float fxDuration = F(fx, "duration", 0.8f);
  scene.RegisterTemplate(kWinFxTemplate, [=](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "WinAni", parent, {0.5f, 0.5f}, {0, 0}, fxSize);
    auto* p = rt->gameObject().AddComponent<platform::ParticleEffect>();
    p->look = fxLook;
    p->size = fxSize;
    p->duration = fxDuration;
    p->color = {1, 0.85f, 0.2f, 1};
    return &rt->gameObject();
  });
  const json& hand = Obj(screen, "guideHand");
  const std::string handLook = S(hand, "look", "guide_hand");
  const Vec2 handSize = V2(hand, "size", {140, 140});
  scene.RegisterTemplate(kGuideHandTemplate, [=](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "GuideHand", parent, {0.5f, 0.5f}, {0, 0}, handSize);
    AddImage(rt, handLook);
    return &rt->gameObject();
  });
}

// The strip is hidden twice over: the root starts inactive and the panel has a y scale of 0, so
// both must change before a line is seen. The text hangs under the panel, because the mask clips
// what lies below it in the hierarchy.
PowerBallBarrageUI* BuildTicker(Scene& scene, Transform* parent, const json& cfg) {
  RectTransform* rt = Rect(scene, "PowerBallBarrageUI", parent, {0.5f, 1}, V2(cfg, "position", {0, -548}),
                           V2(cfg, "size", {920, 72}));
  GameObject& go = rt->gameObject();
  auto* group = go.AddComponent<platform::CanvasGroup>();
  // The strip is flattened until its lines scroll, so an empty ticker shows nothing.
  RectTransform* panel = Stretch(scene, "barragePanel", &go.transform());
  AddImage(panel, S(cfg, "look", "lottery_ticker_bg"));
  panel->transform().setLocalScale({1, 0, 1});
  // Lines slide in from below and out above; only the strip shows them.
  panel->gameObject().AddComponent<platform::RectMask2D>();
  RectTransform* line = Stretch(scene, "barrageText", &panel->transform());
  platform::Text* text = AddTextFrom(line, cfg, 34, "#FFFFFF");
  auto* ticker = go.AddComponent<PowerBallBarrageUI>();
  ticker->barragePanel = panel;
  ticker->barrageText = text;
  ticker->cg = group;
  go.SetActive(false);
  return ticker;
}

// Gives the board's lottery button a light and a tips mark, both inactive. Without a main screen
// or button nothing is added, and a child already named Light or Tips is left as it is, so a
// second call makes no duplicates.
void BuildBadges(Scene& scene, MainGameUI* main, const json& cfg) {
  platform::Button* btn = main ? main->btnPowerBall.get() : nullptr;
  if (!btn) return;
  Transform* t = &btn->transform();
  if (!t->Find("Light")) {
    RectTransform* light = Rect(scene, "Light", t, {0.5f, 0.5f}, {0, 0}, V2(cfg, "lightSize", {200, 200}));
    AddImage(light, S(cfg, "light", "lottery_badge_light"));
    // As first sibling the light is drawn before the button's other children and so lies behind
    // them.
    light->transform().SetAsFirstSibling();
    light->gameObject().SetActive(false);
  }
  if (!t->Find("Tips")) {
    RectTransform* tips = Rect(scene, "Tips", t, {0.5f, 0.5f}, V2(cfg, "tipsPosition", {50, 50}),
                               V2(cfg, "tipsSize", {54, 54}));
    AddImage(tips, S(cfg, "tips", "lottery_badge_tips"));
    tips->gameObject().SetActive(false);
  }
}

// The order of creation matters, since later siblings are drawn over earlier ones and get presses
// first: the full-screen btnBk is made first, under the other controls, and the icon flights last,
// on top of them.
BlColorBallGameUI* BuildScreen(Scene& scene, UIManager* hub, const json& cfg) {
  GameObject* go = scene.CreateObject("BlColorBallGameUI", &hub->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Just above the board's screen and under the hub's counters and dialogs.
  int at = 0;
  // The index counts only when the board's screen is itself a child of the hub; otherwise this
  // screen goes to index 0. With the board at 2, it goes to 3.
  if (MainGameUI* main = hub->mainGameUI.get())
    if (main->transform().parent() == &hub->transform()) at = main->transform().GetSiblingIndex() + 1;
  go->transform().SetSiblingIndex(at);
  auto* group = go->AddComponent<platform::CanvasGroup>();
  // Fully transparent and deaf to presses, the screen can stay active from the start without
  // covering the board.
  group->setAlpha(0);
  group->blocksRaycasts = false;
  Transform* root = &go->transform();

  // The screen's empty area: the guide's target, and it keeps presses off the board behind.
  RectTransform* bk = Stretch(scene, "btnBk", root);
  bk->gameObject().AddComponent<platform::Graphic>();
  auto* btnBk = bk->gameObject().AddComponent<platform::Button>();

  const json& titleCfg = Obj(cfg, "title");
  RectTransform* titleRt = Rect(scene, "Title", root, {0.5f, 1}, V2(titleCfg, "position", {0, -235}),
                                V2(titleCfg, "size", {760, 90}));
  auto* titleGroup = titleRt->gameObject().AddComponent<platform::CanvasGroup>();
  titleGroup->blocksRaycasts = false;
  // The text must sit on the title's own object, not on a child: Build takes it from there with
  // GetComponent and hands it to CheckRewardCardStatus, the source of the starting text too.
  platform::Text* titleText = AddTextFrom(titleRt, titleCfg, 50, "#FFE27A");
  titleText->setText(CheckRewardCardStatus::blColorBallTitleTextCloseRcStr);

  auto* ui = go->AddComponent<BlColorBallGameUI>();
  ui->cg = group;
  ui->title = titleGroup;
  ui->btnBk = btnBk;
  ui->btnBack =
      AddButton(scene, "btnBack", root, Obj(cfg, "back"), {0, 1}, {90, -235}, {120, 120}, "lottery_back");
  ui->btnInfo =
      AddButton(scene, "btnInfo", root, Obj(cfg, "info"), {1, 1}, {-90, -235}, {110, 110}, "lottery_info");

  // Number slots.
  const json& slots = Obj(cfg, "slots");
  const float gap = F(slots, "gap", 168), slotY = F(slots, "y", -400);
  const Vec2 slotSize = V2(slots, "size", {150, 150});
  // Slots spread evenly about the centre: with a gap of 168, x runs from -420 to 420. Keep the
  // order of ProgressBalls in step with the numbers, where slots 0 to 4 are white and slot 5 is
  // the red one.
  for (int i = 0; i < 6; ++i) {
    RectTransform* s = Rect(scene, "ProgressBall" + std::to_string(i), root, {0.5f, 1},
                            {(static_cast<float>(i) - 2.5f) * gap, slotY}, slotSize);
    platform::Image* img = AddImage(
        s, i == 5 ? S(slots, "redLook", "lottery_slot_red") : S(slots, "whiteLook", "lottery_slot_white"));
    Label(scene, &s->transform(), slots, 62, i == 5 ? "#FFFFFF" : "#1B1B2F");
    Rect(scene, "Pos", &s->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    ui->ProgressBalls.emplace_back(img);
  }

  ui->powerBallBarrageUI = BuildTicker(scene, root, Obj(cfg, "ticker"));

  // Cash-out tip with its pointer.
  const json& tip = Obj(cfg, "tip");
  RectTransform* tipRt = Rect(scene, "powerballTips", root, {0.5f, 1}, {0.5f, 1},
                              V2(tip, "position", {0, -495}), V2(tip, "size", {640, 120}));
  AddImage(tipRt, S(tip, "look", "hint_bubble"));
  RectTransform* tri = Rect(scene, "Triangle", &tipRt->transform(), {0.5f, 1}, {0, 14}, {48, 30});
  AddImage(tri, S(tip, "triangle", "lottery_tip_triangle"));
  Label(scene, &tipRt->transform(), tip, 36, "#3B2A00", S(tip, "text", "Match all 6 numbers to cash out!"));
  // Shrunk to nothing and also inactive, so showing the tip takes both an activation and a scale
  // change.
  tipRt->transform().setLocalScale({0, 0, 0});
  tipRt->gameObject().SetActive(false);
  ui->powerballTips = tipRt;
  ui->Triangle = tri;
  ui->CashOutTipPivotX = Floats(tip, "pivotX");
  ui->CashOutTipAnchoredPosX = Floats(tip, "anchoredX");
  ui->TriangleAnchoredPosX = Floats(tip, "triangleX");

  // Play and ad buttons.
  const json& play = Obj(cfg, "play");
  RectTransform* playRt =
      Rect(scene, "btnPlay", root, {0.5f, 0}, V2(play, "position", {0, 330}), V2(play, "size", {560, 170}));
  // The press area is this plain Graphic on the button, while image and label hang on Face. Face
  // can thus be moved or scaled without changing where a press counts.
  playRt->gameObject().AddComponent<platform::Graphic>();
  ui->btnPlay = playRt->gameObject().AddComponent<platform::Button>();
  RectTransform* face = Stretch(scene, "Face", &playRt->transform());
  AddImage(face, S(play, "look", "button_green"));
  ui->playLabel = Label(scene, &face->transform(), play, 46, "#FFFFFF", "TAP TO PLAY");
  ui->playLabel->richText = true;
  ui->btnFree = AddButton(scene, "btnFree", root, Obj(cfg, "free"), {0.5f, 0}, {410, 330}, {190, 150},
                          "lottery_free_ad");
  ui->btnFree->gameObject().SetActive(false);

  // Guide steps.
  if (const json* guides = JsonRead::Find(cfg, "guides"); guides && guides->is_array()) {
    // The counter advances for objects alone, so names stay consecutive when another entry is
    // skipped. Build passes the list's length to MainGameUI as the number of guide steps, which is
    // 0 when no guides are given.
    int n = 0;
    for (const json& g : *guides) {
      if (!g.is_object()) continue;
      RectTransform* step = Rect(scene, "Guide" + std::to_string(n++), root, V2(g, "anchor", {0.5f, 0.5f}),
                                 V2(g, "position", {0, 0}), V2(g, "size", {150, 150}));
      AddImage(step, S(g, "look", "guide_hand"));
      step->gameObject().SetActive(false);
      ui->guides.emplace_back(&step->gameObject());
    }
  }

  // Information panel.
  const json& info = Obj(cfg, "infoPanel");
  RectTransform* infoRt = Rect(scene, "btnInfoContent", root, {1, 1}, {1, 1},
                               V2(info, "position", {-40, -300}), V2(info, "size", {720, 330}));
  AddImage(infoRt, S(info, "look", "hint_bubble"), true);
  platform::Text* infoText = Label(scene, &infoRt->transform(), info, 36, "#3B2A00", S(info, "text", ""));
  infoText->wrap = true;
  ui->btnInfoContent = infoRt->gameObject().AddComponent<platform::Button>();

  // Icon flights of the blocks.
  RectTransform* flights = Stretch(scene, "LotteryCoinsRoot", root);
  ui->coinParitcle = flights->gameObject().AddComponent<M_CoinParitcle>();

  ui->ProgressAniBallPre = kProgressBallTemplate;
  ui->winAniPref = kWinFxTemplate;
  ui->nodeGuide2 = kGuideHandTemplate;
  // The hub gets its pointer after the fields are filled, so nothing finds a half-built screen
  // through it.
  hub->blColorBallGameUI = ui;
  return ui;
}

// The game screen starts active but transparent; this panel starts with its whole object inactive,
// so its dimmer cannot hold back presses before the panel is shown.
PowerBallUI* BuildNumbersPanel(Scene& scene, UIManager* hub, const json& cfg) {
  GameObject* go = scene.CreateObject("PowerBallUI", &hub->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = go->AddComponent<platform::CanvasGroup>();
  // A dimmer that keeps presses off what is behind the panel.
  RectTransform* dim = Stretch(scene, "Dim", &go->transform());
  dim->gameObject().AddComponent<platform::Image>()->setColor({0, 0, 0, 0.6f});
  RectTransform* body =
      Rect(scene, "Body", &go->transform(), {0.5f, 0.5f}, {0, 0}, V2(cfg, "size", {960, 760}));
  AddImage(body, S(cfg, "look", "panel"), true);
  RectTransform* title = Rect(scene, "Title", &body->transform(), {0.5f, 1}, {0, -90}, {880, 90});
  AddTextFrom(title, cfg, 48, "#FFFFFF")->setText(S(cfg, "titleText", "My Powerball numbers"));

  auto* panel = go->AddComponent<PowerBallUI>();
  panel->cg = group;
  const float gap = F(cfg, "entryGap", 150), y = F(cfg, "entryY", 40);
  const Vec2 size = V2(cfg, "entrySize", {130, 130});
  // A gap of 150 puts the six entries from -375 to 375. progressList keeps the slot order, so
  // index 5 is the red number.
  for (int i = 0; i < 6; ++i) {
    RectTransform* e = Rect(scene, "Entry" + std::to_string(i), &body->transform(), {0.5f, 0.5f},
                            {(static_cast<float>(i) - 2.5f) * gap, y}, size);
    AddImage(e, i == 5 ? "lottery_slot_red" : "lottery_slot_white");
    RectTransform* value = Stretch(scene, "Value", &e->transform());
    AddTextFrom(value, cfg, 48, i == 5 ? "#FFFFFF" : "#1B1B2F");
    // The mark covers the entry's whole area, Value included, so it has a text of its own. A
    // change of number has to reach both texts.
    RectTransform* have = Stretch(scene, "Have", &e->transform());
    AddImage(have, S(cfg, "haveLook", "lottery_have"));
    Label(scene, &have->transform(), cfg, 48, "#FFFFFF");
    have->gameObject().SetActive(false);
    panel->progressList.emplace_back(&e->gameObject());
  }
  const json& redeem = Obj(cfg, "redeem");
  panel->btnRemeed = AddButton(scene, "btnRemeed", &body->transform(), redeem, {0.5f, 0.5f}, {0, -200},
                               {420, 130}, "button_green");
  Label(scene, &panel->btnRemeed->transform(), redeem, 48, "#FFFFFF", S(redeem, "text", "Redeem"));
  panel->btnClose = AddButton(scene, "btnClose", &body->transform(), Obj(cfg, "close"), {1, 1}, {-50, -50},
                              {100, 100}, "lottery_back");
  const json& tip = Obj(cfg, "tip");
  RectTransform* tipRt = Rect(scene, "tips", &body->transform(), {0.5f, 0.5f}, V2(tip, "position", {0, -330}),
                              V2(tip, "size", {700, 110}));
  AddImage(tipRt, S(tip, "look", "hint_bubble"));
  Label(scene, &tipRt->transform(), tip, 36, "#3B2A00", S(tip, "text", "Match all 6 numbers first!"));
  // Scaled to zero but left active, unlike the cash-out tip of the game screen: within the open
  // panel, growing it is enough to show it.
  tipRt->transform().setLocalScale({0, 0, 0});
  panel->tips = &tipRt->gameObject();
  go->SetActive(false);
  hub->powerBallUI = panel;
  return panel;
}

// The lottery's sounds on the scene's sound player, by the clip names of the designer values.
void MapSounds(Scene& scene, const json& cfg) {
  auto* library = platform::Context::Get<platform::AudioLibrary>();
  M_AudioManager* audio = scene.FindObjectOfType<M_AudioManager>(true);
  if (!library || !audio) return;  // silent runs and tests have no clips
  // The string beside a type is the key of the designer value, not the clip's name: S looks it up
  // in cfg, and the value found there is what the library is asked for.
  static const std::pair<AUDIOTYPE, const char*> kSounds[] = {
      {AUDIOTYPE::BlColorBallBGM, "BlColorBallBGM"},
      {AUDIOTYPE::BlColorBallRun, "BlColorBallRun"},
      {AUDIOTYPE::BlColorBallOpenPrize, "BlColorBallOpenPrize"},
      {AUDIOTYPE::BlColorBallWin, "BlColorBallWin"},
      {AUDIOTYPE::BlColorBallFail, "BlColorBallFail"},
      {AUDIOTYPE::HitGlass, "HitGlass"},
      {AUDIOTYPE::HitGlass2, "HitGlass2"}};
  for (const auto& [type, key] : kSounds) {
    const std::string name = S(cfg, key, "");
    // A key left out keeps the player's present clip without a message. A name the library does
    // not know keeps it too, but logs a warning.
    if (name.empty()) continue;
    if (auto clip = library->Get(name))
      audio->ClipOf(type) = clip;
    else
      Log::Warning(std::string("lottery scene: no sound clip \"") + name + "\" for " + key);
  }
}

}  // namespace

BlColorBallGameView* LotteryScene::Build(Scene& scene, UIManager* hub) {
  const json cfg = SceneValues::Load("scene/lottery", "lottery scene");
  const json& drum = Obj(cfg, "drum");
  const json& screen = Obj(cfg, "screen");
  MapSounds(scene, Obj(cfg, "sounds"));
  RegisterWorldTemplates(scene, drum);
  RegisterUiTemplates(scene, screen);
  BlColorBallGameView* view = BuildDrum(scene, drum);
  // Drum balls meet the drum and each other, nothing of the board.
  if (platform::Engine* engine = platform::Engine::Current()) {
    platform::PhysicsWorld* world = platform::PhysicsWorld::Of(*engine);
    // The layer is read with the same key and fallback as in RegisterWorldTemplates; if the two
    // differed, the rules would apply to a layer the balls are not on.
    const int layer = I(Obj(drum, "ball"), "layer", 9);
    // Starting at 1 and skipping the ball layer leaves collisions with layer 0 and among the balls
    // untouched; with layer 9 this switches off 30 pairs. BuildDrum sets no layer on the blocks,
    // and moving them to an ignored one would let the balls fall through the ring.
    for (int other = 1; other < 32; ++other)
      if (other != layer) world->IgnoreLayerCollision(layer, other, true);
  }
  // The drum's view is still returned, but the guide count and the links to CheckRewardCardStatus
  // are not set on this path.
  if (!hub) {
    Log::Error("lottery scene: no screen hub; the lottery has no screen and cannot be entered");
    return view;
  }
  BlColorBallGameUI* ui = BuildScreen(scene, hub, screen);
  BuildNumbersPanel(scene, hub, Obj(cfg, "numbersPanel"));
  BuildBadges(scene, hub->mainGameUI.get(), Obj(screen, "badge"));
  // The count is captured by value, not the ui pointer, because lotteryGuideSteps is static and
  // can be called after this screen is destroyed.
  const int steps = static_cast<int>(ui->guides.size());
  MainGameUI::lotteryGuideSteps = [steps] { return steps; };
  // The title's text, the two prize sprites and the info button are linked here, after view and
  // screen exist. Title and button are tested apart, so a missing one leaves its field unchanged.
  if (CheckRewardCardStatus* cash = scene.FindObjectOfType<CheckRewardCardStatus>(true)) {
    if (platform::Transform* title = ui->title ? &ui->title->transform() : nullptr)
      cash->blColorBallTitleText = title->gameObject().GetComponent<platform::Text>();
    cash->blColorBallBigMoney = view->bigMoney;
    cash->blColorBallBigMoneyStreamer = view->bigMoneyStreamer;
    if (ui->btnInfo) cash->blColorBallBtnInfo = &ui->btnInfo->gameObject();
  }
  return view;
}

}  // namespace Plonq
