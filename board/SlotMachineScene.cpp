/*
 * Turns one JSON settings document into scene objects: the background, the main view with its
 * moving hole, and the three-reel machine, built in that order. Settings are read beside a
 * built-in fallback, so a missing block still gives a usable layout. The builders create objects,
 * add components and store pointers to them in the managers' public fields; the running game then
 * works through those fields. The whole build sits inside one build scope, so a component's fields
 * can be filled after it is added and before it wakes. Within the machine, the symbol list has to
 * be filled before the reels and the large symbol are made from it.
 */
#include "board/SlotMachineScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/BgCtr.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/MainGameView.h"
#include "board/PathTween.h"
#include "board/SlotMachineItem.h"
#include "board/SlotMachineManager.h"
#include "board/StartMachineSlotsController.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "common/Summary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/JsonRead.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::JsonRead;
using platform::Scene;
using platform::SpriteRenderer;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;
using namespace SceneValues;

// Relative to the assets folder and without the .json ending.
constexpr const char* kConfigPath = "scene/slot_machine";

using SceneBuild::Sprite;

// A sprite from a block of {look, size, position} with the builder's fallbacks.
SpriteRenderer* SpriteOf(Scene& scene, const std::string& name, Transform* parent, const json& j,
                         const char* look, Vec2 size, Vec2 pos, int order) {
  return Sprite(scene, name, parent, S(j, "look", look), V2(j, "size", size), V2(j, "position", pos),
                I(j, "sortingOrder", order));
}

// A missing key or a value that is not an array gives an empty list, which callers take as the
// signal to use their built-in names. Entries that are not strings are dropped, so later ones move
// down an index; that matters for the symbol list, which outcomes address by index.
std::vector<std::string> Strings(const json& j, std::string_view key) {
  std::vector<std::string> out;
  if (const json* list = JsonRead::Find(j, key); list && list->is_array())
    for (const json& v : *list)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// Accepts only pairs of numbers, placed at z 0. An entry such as [1, 2, 0] has three elements and
// is skipped rather than cut short.
std::vector<Vec3> Points(const json& j, std::string_view key) {
  std::vector<Vec3> out;
  if (const json* list = JsonRead::Find(j, key); list && list->is_array())
    for (const json& p : *list)
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        out.push_back({p[0].get<float>(), p[1].get<float>(), 0});
  return out;
}

// --- the machine ---

void BuildReels(Scene& scene, SlotMachineManager* mgr, Transform* frame, const json& m) {
  const json& reels = Obj(m, "reels");
  const float spacing = F(reels, "spacing", 135);
  const float scale = F(reels, "scale", 0.45f);
  // At least three symbols per reel whatever the settings say: a value of 1 becomes 3.
  const int symbols = std::max(3, I(reels, "symbolsPerReel", 5));
  const float symbolSize = F(reels, "symbolSize", 178);
  // The reels have their own sorting order, not an offset from the machine's. If the machine's
  // order is raised from 40 to 50, the body moves to 50 while the reels stay at 42 and vanish
  // behind it, so change both together.
  const int order = I(reels, "sortingOrder", 42);
  const float visible = F(reels, "visibleRange", 100);
  for (int r = 0; r < 3; ++r) {
    GameObject* reel = scene.CreateObject("Reel" + std::to_string(r), frame);
    // Reel 1 sits at the centre and the others one spacing to each side: -135, 0 and 135 with the
    // fallback.
    reel->transform().setLocalPosition({spacing * static_cast<float>(r - 1), 0, 0});
    reel->transform().setLocalScale({scale, scale, 1});
    for (int i = 0; i < symbols; ++i) {
      // Steps through the symbol list so that neighbouring reels start on different looks. With 14
      // symbols reel 0 shows 0, 3, 6, 9, 12 and reel 1 shows 5, 8, 11, 0, 3. The empty test also
      // keeps the modulo from dividing by zero. Both branches yield a temporary string, whose life
      // the const reference extends to the end of the loop body.
      const std::string& look =
          mgr->ImgList.empty() ? std::string("white")
                               : mgr->ImgList[static_cast<size_t>((r * 5 + i * 3) % mgr->ImgList.size())];
      // The pitch comes from SlotMachineItem's own constant, so the stack built here follows it if
      // it changes. It is in reel units, before the reel's scale shrinks it.
      Sprite(scene, "Symbol" + std::to_string(i), &reel->transform(), look, {symbolSize, symbolSize},
             {0, SlotMachineItem::kSpace * static_cast<float>(i)}, order);
    }
    auto* item = reel->AddComponent<SlotMachineItem>();
    item->visibleRange = visible;
    mgr->slotMachineItems[static_cast<size_t>(r)] = item;
  }
}

// The button hangs under the main screen, not under the machine, so neither the machine's scale
// nor the frame's shaking reaches it. Without a main screen no button is made and the manager's
// btnRewardList is left unset.
void BuildRewardListButton(Scene& scene, SlotMachineManager* mgr, MainGameUI* ui, const json& m) {
  if (!ui) return;
  const json& b = Obj(m, "rewardListButton");
  GameObject* go = scene.CreateObject("btnRewardList", &ui->transform());
  auto* rt = go->AddComponent<platform::RectTransform>();
  const Vec2 anchor = V2(b, "anchor", {1, 1});
  rt->SetLayout(anchor, anchor, {0.5f, 0.5f}, V2(b, "position", {-60, -170}), V2(b, "size", {70, 70}));
  go->AddComponent<platform::Image>()->setSprite(S(b, "look", "slot_btn_rewards"));
  mgr->btnRewardList = go->AddComponent<platform::Button>();
}

SlotMachineManager* BuildMachine(Scene& scene, Transform* parent, MainGameUI* ui, const json& cfg) {
  const json& m = Obj(cfg, "machine");
  GameObject* root = scene.CreateObject("SlotMachine", parent);
  const Vec2 pos = V2(m, "position", {2.45f, 6.75f});
  // The lower bound keeps the scale above zero, because the flight parent at the end of this
  // method is scaled by its inverse. With 0.01, the 480-unit body is 4.8 world units wide.
  const float units = std::clamp(F(m, "worldPerUnit", 0.01f), 0.001f, 1.0f);
  root->transform().setPosition({pos.x, pos.y, 0});
  root->transform().setLocalScale({units, units, 1});

  SlotMachineManager* mgr = nullptr;
  {
    // The manager wakes after its display exists: the build scope defers wakes to its end.
    GameObject* frameGo = scene.CreateObject("Frame", &root->transform());
    // Frame has to remain the root's first child, since the manager's flight start point is
    // defined as the first child's position. Parts placed under it shake with it; parts placed
    // under the root stay still.
    Transform* frame = &frameGo->transform();
    // Base of the machine's layers. With 40 the body is at 40, window 41, lever 42, covers 44,
    // money animation 45, money effect 46, win banner 47, large symbol 48 and tip 49, so the tip
    // is drawn over the rest. The animation and large symbol can override theirs.
    const int order = I(m, "sortingOrder", 40);
    SpriteOf(scene, "Body", frame, Obj(m, "body"), "slot_body", {480, 176}, {0, 0}, order);
    SpriteOf(scene, "Window", frame, Obj(m, "window"), "slot_window", {410, 92}, {0, 0}, order + 1);

    mgr = root->AddComponent<SlotMachineManager>();
    mgr->ImgList = Strings(m, "symbols");
    // Besides giving default looks, this guarantees a first element for the large symbol's sprite
    // below.
    if (mgr->ImgList.empty())
      for (int i = 0; i < 14; ++i) mgr->ImgList.push_back("slot_sym_" + std::to_string(i));
    BuildReels(scene, mgr, frame, m);
    // The covers lie above the reels and hide symbols that have left the window. The 92-high
    // window ends at 46, while the top cover spans 44 to 88: it overlaps the window by 2 and ends
    // level with the 176-high body.
    SpriteOf(scene, "CoverTop", frame, Obj(m, "coverTop"), "slot_cover_top", {480, 44}, {0, 66}, order + 4);
    SpriteOf(scene, "CoverBottom", frame, Obj(m, "coverBottom"), "slot_cover_bottom", {480, 44}, {0, -66},
             order + 4);

    const json& lever = Obj(m, "lever");
    mgr->handles = Strings(lever, "frames");
    // The handle starts on the first frame, so the list may not be empty on the next line.
    if (mgr->handles.empty()) mgr->handles = {"slot_lever_0", "slot_lever_1", "slot_lever_2"};
    mgr->handleImg = Sprite(scene, "Handle", frame, mgr->handles.front(), V2(lever, "size", {44, 150}),
                            V2(lever, "position", {-262, 10}), order + 2);

    const json& money = Obj(m, "moneyAnimation");
    GameObject* aniGo = scene.CreateObject("ani_money", frame);
    const Vec2 aniPos = V2(money, "position", {0, 0});
    aniGo->transform().setLocalPosition({aniPos.x, aniPos.y, 0});
    auto* ani = aniGo->AddComponent<platform::SkeletonAnimation>();
    ani->setSkeletonName(S(money, "skeleton", "slot_money"));
    ani->size = V2(money, "size", {560, 230});
    ani->sortingOrder = I(money, "sortingOrder", order + 5);
    mgr->ani_money = ani;

    const json& cd = Obj(m, "countDown");
    // A child of the root rather than the frame, so the large symbol holds still while the reels
    // behind it shake.
    mgr->countDown =
        Sprite(scene, "countDown", &root->transform(), mgr->ImgList.front(), V2(cd, "size", {150, 150}),
               V2(cd, "position", {0, 0}), I(cd, "sortingOrder", order + 8));
    mgr->win =
        &SpriteOf(scene, "win", &root->transform(), Obj(m, "win"), "slot_win", {430, 70}, {0, 70}, order + 7)
             ->gameObject();
    const json& tips = Obj(m, "winTips");
    mgr->winTips = SpriteOf(scene, "winTips", &root->transform(), tips, "slot_tip_Null", {420, 84}, {0, -130},
                            order + 9);
    // Relies on the outcome types being numbered from 0 without gaps. The type's name serves
    // twice: as the key in the looks block and as the ending of the fallback sprite name. The
    // string built for that fallback lives until the whole push_back statement ends, so its c_str
    // pointer is still valid when S reads it.
    for (int t = 0; t < kSlotMachineTypeCount; ++t) {
      const auto type = static_cast<SlotMachineType>(t);
      const std::string name = SlotMachineTypeName(type);
      mgr->slotMachineWinTipsConfig.push_back(
          {type, S(Obj(tips, "looks"), name, ("slot_tip_" + name).c_str())});
    }
    mgr->DropBallImmediatelyspr = S(tips, "dropBallImmediately", "slot_tip_DropBall");
    mgr->DropBallInvokespr = S(tips, "dropBallInvoke", "slot_tip_DropBallInvoke");
    mgr->allToMoneyFx = &SpriteOf(scene, "allToMoneyFx", &root->transform(), Obj(m, "allToMoneyFx"),
                                  "slot_fx_money", {700, 300}, {0, -120}, order + 6)
                             ->gameObject();
    mgr->invokeTime = F(m, "invokeTime", 0.8f);
    const json& balls = Obj(m, "freeBalls");
    // Bounds the free balls one reward can drop: 250 becomes 100, and a negative count becomes 0.
    // The range is held to 0 to 5 in the same way.
    mgr->freeBallCount = std::clamp(I(balls, "count", 20), 0, 100);
    mgr->freeBallRange = std::clamp(F(balls, "range", 2), 0.0f, 5.0f);
    mgr->freeBallOrigin = V2(balls, "origin", {0, 8});
    mgr->frame = frameGo;
    BuildRewardListButton(scene, mgr, ui, m);
    // The last child: the parent of the board's conversion flights, back at world scale.
    GameObject* home = scene.CreateObject("EffectHome", &root->transform());
    // Cancels the root's scale: 0.01 times 100 is 1. Anything added to the root after this object
    // would take its place as last child, which is where the manager's effectHome is defined to
    // be.
    home->transform().setLocalScale({1 / units, 1 / units, 1});
  }
  return mgr;
}

// --- the main view ---

void BuildMainView(Scene& scene, GameManager* game, const json& cfg) {
  // The hole and borders go under View, while the pipe goes directly under the root, so moving or
  // scaling View leaves the pipe where it is.
  const json& v = Obj(cfg, "mainView");
  GameObject* root = scene.CreateObject("MainGameView");
  GameObject* view = scene.CreateObject("View", &root->transform());

  const json& hole = Obj(v, "hole777");
  GameObject* h = scene.CreateObject("StartMachineSlots", &view->transform());
  const float holeScale = F(hole, "scale", 1.5f);
  h->transform().setLocalScale({holeScale, holeScale, 1});
  auto* look = h->AddComponent<SpriteRenderer>();
  look->setSprite(S(hole, "look", "hole_777"));
  look->setSize(V2(hole, "size", {0.9f, 0.45f}));
  look->setSortingOrder(I(hole, "sortingOrder", 12));
  auto* body = h->AddComponent<platform::Rigidbody2D>();
  // A kinematic body is moved by its path and not by gravity or hits, and the trigger collider
  // reports balls without deflecting them.
  body->setBodyType(platform::RigidbodyType2D::Kinematic);
  auto* trigger = h->AddComponent<platform::BoxCollider2D>();
  trigger->setSize(V2(hole, "trigger", {0.7f, 0.3f}));
  trigger->setIsTrigger(true);
  auto* path = h->AddComponent<PathTween>();
  path->points = Points(hole, "path");
  // Only an empty list is replaced, by a level run from -3.6 to 3.6; a path with a single valid
  // point is kept as it is.
  if (path->points.empty()) path->points = {{-3.6f, 4.92f, 0}, {3.6f, 4.92f, 0}};
  path->duration = std::max(0.5f, F(hole, "duration", 7));
  path->loops = I(hole, "loops", -1);
  path->yoyo = JsonRead::Bool(hole, "yoyo", true);
  // Only the exact text catmullRom selects the curve; any other spelling gives straight segments.
  path->pathType = S(hole, "pathType", "linear") == "catmullRom" ? platform::PathType::CatmullRom
                                                                 : platform::PathType::Linear;
  auto* ctrl = h->AddComponent<StartMachineSlotsController>();
  ctrl->path = path;
  const json& light = Obj(hole, "light");
  ctrl->startMachineSlotsLightPref = S(light, "template", "StartMachineSlotsLight");
  ctrl->lightSeconds = F(light, "seconds", 3);
  const std::string lightLook = S(light, "look", "hole_777_light");
  const Vec2 lightSize = V2(light, "size", {1.2f, 0.8f});
  // Registers the light only if the scene has no template of that name, so an existing one wins
  // and the look and size read here go unused. The lambda copies what it needs, because it can run
  // long after this method's locals are gone. Its sorting order is fixed at 13, one above the
  // hole's fallback of 12, and does not follow the hole's setting.
  if (!scene.HasTemplate(ctrl->startMachineSlotsLightPref))
    scene.RegisterTemplate(ctrl->startMachineSlotsLightPref, [=](Scene& s, Transform* parent) {
      GameObject* go = s.CreateObject("StartMachineSlotsLight", parent);
      auto* sr = go->AddComponent<SpriteRenderer>();
      sr->setSprite(lightLook);
      sr->setSize(lightSize);
      sr->setSortingOrder(13);
      return go;
    });
  if (game) game->startMachineSlots = h;

  const json& borders = Obj(v, "borders");
  const float bx = F(borders, "x", 4.98f);
  const Vec2 bsize = V2(borders, "size", {0.16f, 17.4f});
  const int border = I(borders, "sortingOrder", 9);
  Transform* left = &Sprite(scene, "LeftBorder", &view->transform(), S(borders, "look", "view_border"), bsize,
                            {-bx, F(borders, "y", -0.2f)}, border)
                         ->transform();
  // Shares the left border's look, size and height, with x negated and the image flipped, so one
  // set of values keeps the two sides symmetrical.
  SpriteRenderer* rightSr =
      Sprite(scene, "RightBorder", &view->transform(), S(borders, "look", "view_border"), bsize,
             {bx, F(borders, "y", -0.2f)}, border);
  rightSr->setFlipX(true);

  const json& pipe = Obj(v, "pipe");
  SpriteRenderer* pipeSr =
      SpriteOf(scene, "GuanDao", &root->transform(), pipe, "view_pipe", {0.9f, 6}, {-0.45f, 15}, 30);
  auto* mgr = root->AddComponent<MainGameView>();
  mgr->leftBorder = left;
  mgr->rightBorder = &rightSr->transform();
  mgr->GuanDao_tr = &pipeSr->transform();
}

// --- the background ---

void BuildBackground(Scene& scene, MainGameUI* ui, const json& cfg) {
  const json& b = Obj(cfg, "background");
  GameObject* root = scene.CreateObject("Bg");
  auto* bg = root->AddComponent<BgCtr>();
  Transform* t = &root->transform();
  // Returns the sprite it switches off, so a part can be built, hidden and stored in one
  // expression.
  auto hidden = [](SpriteRenderer* sr) {
    sr->gameObject().SetActive(false);
    return sr;
  };
  bg->Bg_1 = hidden(SpriteOf(scene, "Bg_1", t, Obj(b, "bonus"), "bg_bonus", {10.6f, 18.4f}, {0, 0}, -20));
  const json& deco = Obj(b, "sideDecorations");
  bg->left_sp =
      &SpriteOf(scene, "left_sp", t, deco, "bg_side_deco", {0.6f, 14}, {-4.75f, 0}, -18)->gameObject();
  bg->right_sp =
      &SpriteOf(scene, "right_sp", t, deco, "bg_side_deco", {0.6f, 14}, {4.75f, 0}, -18)->gameObject();
  // The same block places both: the right one mirrors the left.
  bg->right_sp->transform().setLocalPosition({-bg->left_sp->transform().localPosition().x, 0, 0});
  bg->left_sp->SetActive(false);
  bg->right_sp->SetActive(false);
  const json& glow = Obj(b, "sideGlow");
  bg->leftji_tr = hidden(SpriteOf(scene, "leftji_tr", t, glow, "bg_side_glow", {1.2f, 18}, {-4.9f, 0}, -19));
  bg->rightji_tr =
      hidden(SpriteOf(scene, "rightji_tr", t, glow, "bg_side_glow", {1.2f, 18}, {-4.9f, 0}, -19));
  bg->rightji_tr->transform().setLocalPosition({-bg->leftji_tr->transform().localPosition().x, 0, 0});
  const json& grass = Obj(b, "grass");
  bg->caocong1 = SpriteOf(scene, "caocong1", t, grass, "bg_grass", {2.6f, 1.0f}, {-3.9f, -8.55f}, 2);
  bg->caocong2 = SpriteOf(scene, "caocong2", t, grass, "bg_grass", {2.6f, 1.0f}, {-3.9f, -8.55f}, 2);
  // Both tufts come from one block, so the second is first built on top of the first. Negating x
  // moves it across, from -3.9 to 3.9, and y is copied so they stay level.
  bg->caocong2->transform().setLocalPosition(
      {-bg->caocong1->transform().localPosition().x, bg->caocong1->transform().localPosition().y, 0});
  bg->caocong2->setFlipX(true);
  const json& grassBonus = Obj(b, "grassBonus");
  // The bonus grass has the same fallback size and place as the normal grass but starts hidden, so
  // one pair can replace the other without a visible shift.
  bg->caocong1_1 = hidden(
      SpriteOf(scene, "caocong1_1", t, grassBonus, "bg_grass_bonus", {2.6f, 1.0f}, {-3.9f, -8.55f}, 2));
  bg->caocong2_1 = hidden(
      SpriteOf(scene, "caocong2_1", t, grassBonus, "bg_grass_bonus", {2.6f, 1.0f}, {-3.9f, -8.55f}, 2));
  bg->caocong2_1->transform().setLocalPosition(
      {-bg->caocong1_1->transform().localPosition().x, bg->caocong1_1->transform().localPosition().y, 0});
  bg->caocong2_1->setFlipX(true);
  bg->qiu = SpriteOf(scene, "qiu", t, Obj(b, "qiu"), "bg_ball", {7.5f, 7.5f}, {0, 0.2f}, -15);
  // This object is not the sprite made just above, whose name differs in case. It has to be in the
  // scene before this build runs; without it or its Shan child, the background's Shan field is
  // left untouched.
  if (GameObject* field = scene.FindIncludingInactive("Qiu"))
    if (Transform* shan = field->transform().Find("Shan"))
      bg->Shan = shan->gameObject().GetComponent<SpriteRenderer>();
  const json& rainbow = Obj(b, "rainbow");
  GameObject* rb = scene.CreateObject("caiHong_tr", t);
  const Vec2 rbPos = V2(rainbow, "position", {0, 3});
  rb->transform().setLocalPosition({rbPos.x, rbPos.y, 0});
  auto* rbAni = rb->AddComponent<platform::SkeletonAnimation>();
  rbAni->setSkeletonName(S(rainbow, "skeleton", "bg_rainbow"));
  rbAni->size = V2(rainbow, "size", {10, 6});
  rbAni->sortingOrder = I(rainbow, "sortingOrder", -16);
  rb->SetActive(false);
  bg->caiHong_tr = rbAni;
  if (ui) ui->bgCtr = bg;
}

}  // namespace

// The returned pointer is to a component that belongs to the scene, so the caller must not delete
// it.
SlotMachineManager* SlotMachineScene::Build(Scene& scene, Transform* board, UIManager* hub) {
  const json cfg = Load(kConfigPath, "slot machine scene");
  Scene::BuildScope build(scene);
  // The composition defers every wake to its end, so the singletons are found in the scene.
  MainGameUI* ui = hub ? hub->mainGameUI.get() : nullptr;
  // Reached both when there is no hub and when the hub has no main screen yet. If the search finds
  // none either, the build goes on without the reward-list button and without registering the
  // background.
  if (!ui) {
    auto found = scene.FindObjectsOfType<MainGameUI>(true);
    ui = found.empty() ? nullptr : found.front();
  }
  auto games = scene.FindObjectsOfType<GameManager>(true);
  GameManager* game = games.empty() ? nullptr : games.front();
  BuildBackground(scene, ui, cfg);
  BuildMainView(scene, game, cfg);
  SlotMachineManager* mgr = BuildMachine(scene, board, ui, cfg);
  platform::Ref<SlotMachineManager> held(mgr);
  // The callback can outlive this call, so it holds a Ref and resolves it each time instead of
  // keeping the raw pointer. It reports the count at the moment it runs, or 0 when the Ref yields
  // null.
  plonq::Summary::Set("slots", [held] {
    SlotMachineManager* m = held.get();
    return std::to_string(m ? m->runsStarted() : 0);
  });
  return mgr;
}

}  // namespace Plonq
