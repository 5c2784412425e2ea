/*
 * Builds the bottom row of holes from a JSON config, with a default in code for the values it
 * reads. Build first sets up the effect pools and registers the particle and green ball templates,
 * then creates the row object and one hole per config entry. Templates are stored as factories
 * under a name, and the pool manager, the row and the holes refer to them by that name only, so
 * the names must agree across the functions here. The last step publishes a summary of the types
 * the holes currently show.
 */
#include "board/HolesScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "board/BottomSlotsManager.h"
#include "board/HitValueTip.h"
#include "board/PoolManager.h"
#include "board/SlotsController.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "common/Summary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/resources/JsonRead.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/holes";

// The holes keep their sprites' objects (icons, tips, glows are switched on and off).
GameObject* Sprite(Scene& scene, const std::string& name, Transform* parent, const std::string& look,
                   Vec2 size, Vec2 local, int order) {
  return &SceneBuild::Sprite(scene, name, parent, look, size, local, order)->gameObject();
}

// A world sprite template, registered unless someone registered that name first.
void SpriteTemplate(Scene& scene, const std::string& name, const std::string& look, Vec2 size, int order) {
  // The first registration of a name wins, so a template set up earlier by other code keeps its
  // look and this one is dropped.
  if (name.empty() || scene.HasTemplate(name)) return;
  // The factory runs later, when an object is asked for, so it copies the name, look, size and
  // order instead of referring to this call's arguments.
  scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) {
    GameObject* go = s.CreateObject(name, parent);
    auto* sr = go->AddComponent<platform::SpriteRenderer>();
    sr->setSprite(look);
    sr->setSize(size);
    sr->setSortingOrder(order);
    return go;
  });
}

// Makes one entry per hole type except Special. Because that one is skipped, an entry's place in
// the list need not equal its type's number; use the type stored in the entry.
std::vector<SlotsPropAttribute> Looks(const json& cfg) {
  std::vector<SlotsPropAttribute> out;
  const json& looks = Obj(cfg, "looks");
  const std::string tips = S(looks, "tips", "hole_tip_small"), bigTips = S(looks, "bigTips", "hole_tip_big");
  for (int i = 0; i < kSlotsTypeCount; ++i) {
    const auto type = static_cast<SlotsType>(i);
    if (type == SlotsType::Special) continue;  // never shown
    const json& one = Obj(looks, SlotsTypeName(type));
    // A type without its own tip pictures takes the shared pair read above, and a type without an
    // icon gets the plain white sprite.
    out.push_back(
        {type, S(one, "icon", "white"), S(one, "tips", tips.c_str()), S(one, "bigTips", bigTips.c_str())});
  }
  return out;
}

// Assembles one hole: root sprite and trigger, then the children in a fixed order, since some are
// known by their index. Add new children between the pipe and the effect parent, so that the first
// two and the last keep their places.
SlotsController* BuildHole(Scene& scene, Transform* row, int index, const json& spot, const json& h) {
  // Without a configured position the holes stand 3.3 units apart from x = -3.3, so indexes 0, 1
  // and 2 land at -3.3, 0 and 3.3.
  const Vec2 pos = V2(spot, "position", {-3.3f + 3.3f * static_cast<float>(index), -7.7f});
  GameObject* root = scene.CreateObject("Hole" + std::to_string(index), row);
  root->transform().setLocalPosition({pos.x, pos.y, 0});
  auto* look = root->AddComponent<platform::SpriteRenderer>();
  look->setSprite(S(h, "look", "hole"));
  look->setSize(V2(h, "size", {2.2f, 1.1f}));
  look->setSortingOrder(I(h, "sortingOrder", 5));
  auto* trigger = root->AddComponent<platform::BoxCollider2D>();
  trigger->setSize(V2(h, "trigger", {1.8f, 0.6f}));
  trigger->setIsTrigger(true);
  auto* hole = root->AddComponent<SlotsController>();
  // json::value needs an object and throws on anything else; Build passes an empty object for a
  // malformed entry, which gives false here.
  hole->dontChangeType = spot.value("dontChangeType", false);

  // The base order for the layers of the hole. With the default 5, the glow draws at 4, the hole
  // at 5, the icon at 6, the lit overlay at 7, the tips at 8 and the label at 9.
  const int order = I(h, "sortingOrder", 5);
  Transform* t = &root->transform();
  // Child 0: the reward icon; child 1: the pipe mouth the jet's green balls rise from.
  hole->icon = Sprite(scene, "Icon", t, "white", V2(h, "iconSize", {0.8f, 0.8f}),
                      V2(h, "iconOffset", {0, 0.05f}), order + 1)
                   ->GetComponent<platform::SpriteRenderer>();
  GameObject* pipe = scene.CreateObject("Pipe", t);
  pipe->transform().setLocalPosition({0, 0.2f, 0});

  GameObject* tips = scene.CreateObject("TipsIcon", t);
  const Vec2 tipOffset = V2(h, "tipOffset", {0, 1.3f});
  tips->transform().setLocalPosition({tipOffset.x, tipOffset.y, 0});
  // Several slots, so a new tip can pop while the last one fades; a free slot has x scale 0.
  const int tipSlots = I(h, "tipSlots", 3, 0, kMaxCount);
  for (int i = 0; i < tipSlots; ++i) {
    GameObject* slot = Sprite(scene, "Tip" + std::to_string(i), &tips->transform(), "white",
                              V2(h, "tipSize", {1.6f, 0.8f}), {0, 0}, order + 3);
    slot->transform().setLocalScale({0, 0, 1});
  }
  hole->tipsIcon = tips;

  GameObject* lit = Sprite(scene, "WhiteCircle", t, S(h, "whiteCircle", "hole_lit"),
                           V2(h, "size", {2.2f, 1.1f}), {0, 0}, order + 2);
  // Starts hidden; it has the same size as the hole's own sprite, so it covers the hole exactly
  // when switched on.
  lit->SetActive(false);
  hole->whiteCircle = lit;
  hole->continuousEffect =
      Sprite(scene, "ContinuousEffect", t, S(h, "continuousEffect", "hole_glow"),
             V2(h, "glowSize", {2.6f, 0.5f}), V2(h, "glowOffset", {0, -0.45f}), order - 1);
  hole->holeEffectSpr = S(h, "holeEffect", "hole_all_lit");

  // The amount label is world text, so it stays with its hole however the window is sized.
  const json& lbl = Obj(h, "label");
  // The controller keeps the same offset the label is placed at, so both must come from this one
  // value.
  hole->txtQtyOffset = platform::Vec3(V2(lbl, "offset", {0, -0.85f}), 0);
  GameObject* labelGo = scene.CreateObject("txtQty", t);
  labelGo->transform().setLocalPosition(hole->txtQtyOffset);
  auto* label = labelGo->AddComponent<platform::WorldText>();
  label->setFontSize(F(lbl, "fontSize", 0.5f));
  label->setColor(C(lbl, "color", "#FFFFFF"));
  label->setBold(true);
  label->setSortingOrder(order + 4);
  hole->txtQty = label;

  const json& particles = Obj(h, "particles");
  // These are template names, not sprite names. The defaults match the three names registered in
  // RegisterEffectTemplates; another name in the config needs a template registered under it.
  hole->particleLightCoin = S(particles, "lightCoin", "Effect/aa");
  hole->particleIceMoney = S(particles, "iceMoney", "Effect/bb");
  hole->particleBoom = S(particles, "boom", "Effect/cc");
  // Last child: the parent of the flying particles.
  hole->effecthome = scene.CreateObject("EffectHome", t);
  return hole;
}

// Registers what the holes spawn by name: three particles at order 40 and the jet's ball at 22. It
// runs even when BuildPools returns early, because the holes need these whoever owns the pools.
void RegisterEffectTemplates(Scene& scene, const json& cfg) {
  const json& p = Obj(cfg, "particles");
  const Vec2 size = V2(p, "size", {0.5f, 0.5f});
  SpriteTemplate(scene, "Effect/aa", S(p, "lightCoinLook", "cell_light_coin"), size, 40);
  SpriteTemplate(scene, "Effect/bb", S(p, "iceMoneyLook", "cell_ice_money"), size, 40);
  SpriteTemplate(scene, "Effect/cc", S(p, "boomLook", "cell_bomb"), size, 40);
  const json& jet = Obj(cfg, "jet");
  // The ball's name is read from the same key and with the same default as the row's greenBall in
  // Build; the two must stay equal for the row to find this template.
  SpriteTemplate(scene, S(jet, "greenBall", "HoleGreenBall"), S(jet, "look", "ball_green"),
                 V2(jet, "size", {0.48f, 0.48f}), 22);
}

void BuildPools(Scene& scene, const json& cfg) {
  // An existing pool manager keeps its own setup, and none of the templates below are registered
  // then.
  if (PoolManager::ins || !scene.FindObjectsOfType<PoolManager>(true).empty()) return;
  const json& e = Obj(cfg, "effects");
  const Vec2 hit = V2(e, "hitSize", {0.9f, 0.9f}), create = V2(e, "createSize", {1.1f, 1.1f});
  SpriteTemplate(scene, "Eff/AniHit", S(e, "hitLook", "hole_hit_ring"), hit, 30);
  SpriteTemplate(scene, "Eff/AniCreate", S(e, "createLook", "hole_create_ring"), create, 31);
  // The icons from here on are UI objects with a RectTransform, so their sizes are in UI units
  // (64), unlike the world sprites above (0.9).
  const Vec2 icon = V2(e, "iconSize", {64, 64});
  // The outer lambda refers to the scene but is used only inside this call. The factory it
  // registers outlives the call, so it copies the name, look and size and works on the scene
  // passed to it.
  auto uiIcon = [&scene, icon](const std::string& name, const std::string& look) {
    if (scene.HasTemplate(name)) return;
    scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) {
      GameObject* go = s.CreateObject(name, parent);
      auto* rt = go->AddComponent<platform::RectTransform>();
      rt->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, icon);
      auto* img = go->AddComponent<platform::Image>();
      img->setSprite(look);
      img->raycastTarget = false;
      return go;
    });
  };
  uiIcon("Eff/Ball", "icon_ball");
  uiIcon("Eff/Coin", "icon_coin");
  uiIcon("Eff/Money", "icon_money");
  uiIcon("Eff/GoldWood", "icon_wood");
  uiIcon("Eff/BigMoney", "cell_big_money");
  if (!scene.HasTemplate("Eff/HitValueTip")) {
    const float fontSize = F(e, "hitTipFontSize", 46);
    scene.RegisterTemplate("Eff/HitValueTip", [fontSize](Scene& s, Transform* parent) {
      GameObject* go = s.CreateObject("HitValueTip", parent);
      auto* rt = go->AddComponent<platform::RectTransform>();
      rt->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 80});
      auto* text = go->AddComponent<platform::Text>();
      text->setFontSize(fontSize);
      text->alignment = platform::TextAnchor::MiddleCenter;
      text->bold = true;
      text->wrap = false;
      text->raycastTarget = false;
      // Sets the label directly, so the tip's OnStart has no need to search for it.
      go->AddComponent<Zell::Application::Element::HitValueTip>()->txtNum = text;
      return go;
    });
  }
  auto* pools = scene.CreateObject("PoolManager")->AddComponent<PoolManager>();
  // Each value has to repeat a template name registered above.
  pools->hitValueTipPref = "Eff/HitValueTip";
  pools->effBallPref = "Eff/Ball";
  pools->effCoinPref = "Eff/Coin";
  pools->effMoneyPref = "Eff/Money";
  pools->effGoldWoodPref = "Eff/GoldWood";
  pools->effBigMoneyPref = "Eff/BigMoney";
  pools->aniHitPref = "Eff/AniHit";
  pools->aniCreatePref = "Eff/AniCreate";
}

}  // namespace

BottomSlotsManager* HolesScene::Build(Scene& scene, Transform* board) {
  const json cfg = SceneValues::Load(kConfigPath, "holes scene");
  Scene::BuildScope build(scene);
  BuildPools(scene, cfg);
  RegisterEffectTemplates(scene, cfg);

  GameObject* rowGo = scene.CreateObject(S(cfg, "name", "BottomSlots"), board);
  rowGo->transform().setLocalPosition({0, 0, 0});
  auto* row = rowGo->AddComponent<BottomSlotsManager>();
  row->slotsPropAttribute = Looks(cfg);
  const json& jet = Obj(cfg, "jet");
  row->greenBall = S(jet, "greenBall", "HoleGreenBall");
  row->percentage = F(jet, "percentage", 0.3f);

  const json& h = Obj(cfg, "hole");
  const json* spots = platform::JsonRead::Find(cfg, "holes");
  // A missing or non-array list gives three default holes, while an empty array gives none.
  const size_t count = spots && spots->is_array() ? spots->size() : 3;
  for (size_t i = 0; i < count; ++i) {
    // An entry that is not an object becomes an empty one, so its hole is still built at the
    // default position and later indexes do not shift.
    const json spot = spots && spots->is_array() && (*spots)[i].is_object() ? (*spots)[i] : json::object();
    row->SlotsControllerList.emplace_back(
        BuildHole(scene, &rowGo->transform(), static_cast<int>(i), spot, h));
  }
  // Reads the static list each time the summary is asked for, so it captures nothing from this
  // build. Types are joined by commas in list order, with "-" for a hole that is gone: three holes
  // with the middle one gone give two names around a dash.
  plonq::Summary::Set("holes", [] {
    std::string out;
    for (const auto& ref : BottomSlotsManager::bottomslotsControllersList) {
      if (!out.empty()) out += ",";
      out += ref ? SlotsTypeName(ref->slotsProp.type) : "-";
    }
    return out;
  });
  return row;
}

}  // namespace Plonq
