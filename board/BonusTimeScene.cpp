/*
 * Adds the bonus parts to an existing main screen: a progress meter, a panel with pot and time,
 * two skeleton effects, and a ball collector with its fire button. The builders create the objects
 * from configuration and store pointers to them in the screen or in the CollectBallUI, which drive
 * them afterwards. Parts that appear during play are created inactive. Build needs the main screen
 * to exist already and returns the collector.
 */
#include "board/BonusTimeScene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/CollectBallUI.h"
#include "board/MainGameUI.h"
#include "board/SlotsType.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "common/Summary.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/JsonRead.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::JsonRead;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/bonus_time";

using SceneBuild::Rect;

// Position, size and look are fallbacks for values the configuration lacks. These images are
// decoration, so raycasts are off and touches reach whatever lies below.
platform::Image* AddImage(Scene& scene, const std::string& name, Transform* parent, const json& j,
                          Vec2 anchor, Vec2 pos, Vec2 size, const char* look) {
  RectTransform* rt = Rect(scene, name, parent, anchor, V2(j, "position", pos), V2(j, "size", size));
  auto* img = rt->gameObject().AddComponent<platform::Image>();
  img->setSprite(S(j, "look", look));
  img->raycastTarget = false;
  return img;
}

// An image that shows progress by its fill fraction, from 0 for empty to 1 for full. The rectangle
// keeps its full width, so progress should be set through the fill amount and not the size.
platform::Image* AddBar(Scene& scene, const std::string& name, Transform* parent, const json& j, Vec2 pos,
                        Vec2 size, const char* look) {
  platform::Image* bar = AddImage(scene, name, parent, j, {0.5f, 0.5f}, pos, size, look);
  bar->type = platform::Image::Type::Filled;
  bar->fillMethod = platform::FillMethod::Horizontal;
  bar->setFillAmount(0);
  return bar;
}

platform::Text* AddText(Scene& scene, const std::string& name, Transform* parent, const json& j, Vec2 pos,
                        Vec2 size, float fontSize) {
  RectTransform* rt = Rect(scene, name, parent, {0.5f, 0.5f}, V2(j, "position", pos), V2(j, "size", size));
  auto* text = rt->gameObject().AddComponent<platform::Text>();
  text->setFontSize(F(j, "fontSize", fontSize));
  text->setColor(C(j, "textColor", "#FFFFFF"));
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->bold = true;
  text->wrap = false;
  text->raycastTarget = false;
  return text;
}

// Anchored to the top centre of its parent and left inactive, so the effect stays unseen until
// something activates it.
platform::SkeletonGraphic* AddSkeleton(Scene& scene, const std::string& name, Transform* parent,
                                       const json& j, const char* skeleton, Vec2 pos, Vec2 size) {
  RectTransform* rt = Rect(scene, name, parent, {0.5f, 1}, V2(j, "position", pos), V2(j, "size", size));
  auto* sp = rt->gameObject().AddComponent<platform::SkeletonGraphic>();
  sp->setSkeletonName(S(j, "skeleton", skeleton));
  sp->raycastTarget = false;
  rt->gameObject().SetActive(false);
  return sp;
}

// Collects the strings of a list in order and skips other values. A missing key gives an empty
// vector, so callers have to cope with one.
std::vector<std::string> Strings(const json& j, std::string_view key) {
  std::vector<std::string> out;
  if (const json* list = JsonRead::Find(j, key); list && list->is_array())
    for (const json& v : *list)
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// Creation order is drawing order here: the back comes first, then the fill over it, then the
// number on top.
void BuildMeter(Scene& scene, MainGameUI* ui, const json& cfg) {
  const json& m = Obj(cfg, "meter");
  RectTransform* root = Rect(scene, "BonusMeter", &ui->transform(), {0.5f, 1}, V2(m, "position", {0, -470}),
                             V2(m, "size", {560, 90}));
  Transform* t = &root->transform();
  AddImage(scene, "Back", t, Obj(m, "back"), {0.5f, 0.5f}, {20, 0}, {480, 56}, "bonus_meter_back");
  ui->imagenumslider_img =
      AddBar(scene, "imagenumslider_img", t, Obj(m, "bar"), {20, 0}, {470, 46}, "bonus_meter_fill");
  ui->numtxt_txtpro = AddText(scene, "numtxt_txtpro", t, Obj(m, "text"), {20, 0}, {470, 56}, 40);
  AddImage(scene, "Icon", t, Obj(m, "icon"), {0.5f, 0.5f}, {-240, 0}, {96, 96}, "bonus_meter_icon");
  platform::Image* ball =
      AddImage(scene, "jiliball_img", t, Obj(m, "ball"), {0.5f, 0.5f}, {-240, 0}, {80, 80}, "ball_green");
  // By default the ball sits on the same spot as the icon, -240, and is created after it, so
  // activating it covers the icon.
  ball->gameObject().SetActive(false);
  ui->jiliball_img = ball;
}

void BuildPanel(Scene& scene, MainGameUI* ui, const json& cfg) {
  const json& p = Obj(cfg, "panel");
  RectTransform* root = Rect(scene, "jiLi", &ui->transform(), {0.5f, 1}, V2(p, "position", {0, -720}),
                             V2(p, "size", {760, 300}));
  auto* bg = root->gameObject().AddComponent<platform::Image>();
  bg->setSprite(S(p, "look", "bonus_panel"));
  bg->raycastTarget = false;
  Transform* t = &root->transform();
  platform::Text* title = AddText(scene, "Title", t, Obj(p, "title"), {0, 95}, {700, 80}, 56);
  title->setText(S(Obj(p, "title"), "text", "BONUS TIME"));
  ui->num_txt = AddText(scene, "num_txt", t, Obj(p, "pot"), {0, 0}, {700, 100}, 72);
  ui->Time_txt = AddText(scene, "Time_txt", t, Obj(p, "time"), {0, -95}, {300, 70}, 48);
  // Starting text, shown until the screen writes the remaining time.
  ui->Time_txt->setText("30s");
  root->gameObject().SetActive(false);
  ui->jiLi = &root->gameObject();
  // Both effects hang on the screen and not on the panel, so hiding the panel leaves them alone
  // and they have to be switched separately.
  ui->CaiHong_sp = AddSkeleton(scene, "CaiHong_sp", &ui->transform(), Obj(cfg, "banner"), "bonus_banner",
                               {0, -900}, {900, 360});
  ui->Penshui_sp = AddSkeleton(scene, "Penshui_sp", &ui->transform(), Obj(cfg, "fountain"), "bonus_fountain",
                               {0, -1700}, {1000, 300});
}

CollectBallUI* BuildCollector(Scene& scene, MainGameUI* ui, const json& cfg) {
  const json& c = Obj(cfg, "collector");
  RectTransform* root = Rect(scene, "CollectBallUI", &ui->transform(), {0.5f, 0}, V2(c, "position", {0, 70}),
                             V2(c, "size", {900, 110}));
  Transform* t = &root->transform();
  auto* collector = root->gameObject().AddComponent<CollectBallUI>();
  const json& bar = Obj(c, "bar");
  // Read once and used three times below: as the bar's size, for the start of the shine and as the
  // width given to the collector. The three must agree, or the shine would run past the bar or
  // stop short.
  const Vec2 barSize = V2(bar, "size", {600, 44});
  AddImage(scene, "Back", t, Obj(c, "back"), {0.5f, 0.5f}, {-90, 0}, {620, 60}, "collect_back");
  collector->processBar = AddBar(scene, "processBar", t, bar, {-90, 0}, barSize, "collect_fill");
  // A child of the bar, so its position counts from the bar's centre. Minus half the width is the
  // left end: -300 for a bar of 600.
  platform::Image* shine =
      AddImage(scene, "moveProcessBar", &collector->processBar->transform(), Obj(c, "shine"), {0.5f, 0.5f},
               {-barSize.x * 0.5f, 0}, {60, barSize.y}, "collect_shine");
  collector->moveProcessBar = shine->gameObject().GetComponent<RectTransform>();
  collector->moveProcessBarRectWidth = barSize.x;
  collector->processText = AddText(scene, "processText", t, Obj(c, "text"), {-90, 0}, {600, 60}, 36);
  const json& fire = Obj(c, "fire");
  RectTransform* btnRt =
      Rect(scene, "fireBtn", t, {0.5f, 0.5f}, V2(fire, "position", {330, 0}), V2(fire, "size", {200, 110}));
  auto* img = btnRt->gameObject().AddComponent<platform::Image>();
  collector->fireBtnSprites = Strings(fire, "frames");
  // Guarantees at least one frame, which the call to front() below depends on.
  if (collector->fireBtnSprites.empty()) collector->fireBtnSprites = {"fire_btn_0"};
  img->setSprite(collector->fireBtnSprites.front());
  collector->fireBtnImg = img;
  collector->emptyBtnSpr = S(fire, "emptyLook", "fire_btn_empty");
  collector->fireBtn = btnRt->gameObject().AddComponent<platform::Button>();
  platform::Text* label =
      AddText(scene, "Label", &btnRt->transform(), Obj(fire, "label"), {0, 0}, {200, 110}, 40);
  label->setText(S(Obj(fire, "label"), "text", "FIRE"));
  platform::Image* spinner = AddImage(scene, "loadingImage", &btnRt->transform(), Obj(c, "spinner"),
                                      {0.5f, 0.5f}, {0, 0}, {70, 70}, "loading_spinner");
  // Spinner and guide hand sit on the button but start inactive; the collector receives the
  // objects so that it can show them.
  spinner->gameObject().SetActive(false);
  collector->loadingImage = &spinner->gameObject();
  platform::Image* hand = AddImage(scene, "GuideHand", &btnRt->transform(), Obj(c, "hand"), {0.5f, 0.5f},
                                   {0, 115}, {110, 110}, "guide_hand");
  hand->gameObject().SetActive(false);
  collector->GuideHand = &hand->gameObject();
  // What fills the collector is a design choice: white balls caught by the holes that show these.
  for (const std::string& name : Strings(c, "fillTypes")) {
    // A name that matches no hole reward is logged and left out, and the remaining names still
    // count. If none match, fillTypes stays empty.
    if (auto type = SlotsTypeFromName(name))
      collector->fillTypes.push_back(*type);
    else
      platform::Log::Error("collector: unknown hole reward \"" + name + "\" in fillTypes");
  }
  collector->collectBallCount = I(c, "startCount", 0);
  return collector;
}

}  // namespace

// Returns null without building anything when there is no screen, so callers have to check the
// result before using it.
CollectBallUI* BonusTimeScene::Build(Scene& scene, MainGameUI* screen) {
  if (!screen) {
    platform::Log::Error("bonus time: no main screen to sit on");
    return nullptr;
  }
  const json cfg = SceneValues::Load(kConfigPath, "bonus time");
  Scene::BuildScope build(scene);
  BuildMeter(scene, screen, cfg);
  BuildPanel(scene, screen, cfg);
  CollectBallUI* collector = BuildCollector(scene, screen, cfg);
  // The summary keeps its function beyond this call and may outlive the screen, so it holds a
  // handle. Once the screen is gone it reports 0.
  platform::Ref<MainGameUI> held(screen);
  plonq::Summary::Set("bonus", [held] {
    MainGameUI* ui = held.get();
    return std::to_string(ui ? ui->bonusTimesStarted() : 0);
  });
  return collector;
}

}  // namespace Plonq
