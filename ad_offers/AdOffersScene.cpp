/*
 * Builds the board's ad-offer button and the prop dialog object by object, taking some places and
 * sizes from the scene's JSON and the rest from constants in the code. Build needs the screen hub
 * and works in a fixed order: the button first, since the cash switch looks it up in the scene
 * right afterwards, then the dialog, then the builders of the reward dialogs and the panels, which
 * receive the same hub. The objects made on the way are stored in the fields of BtnAdController
 * and AdDialogUI, which do the work at run time.
 */
#include "ad_offers/AdOffersScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "ad_offers/AdDialogUI.h"
#include "ad_offers/AdPanelsScene.h"
#include "ad_offers/AdSceneParts.h"
#include "ad_offers/BtnAdController.h"
#include "ad_offers/RewardDialogsScene.h"
#include "board/CheckRewardCardStatus.h"
#include "board/MainGameUI.h"
#include "common/SceneValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using namespace SceneValues;

using namespace AdSceneParts;

// Both anchors are the same point, so the size given here is the button's real size, and
// BtnAdController uses that width to slide it off the screen. With the defaults, x -90 and width
// 170 leave the right edge 5 units inside the parent's right edge.
void BuildButton(Scene& scene, Transform* parent, const json& cfg) {
  const json& b = Obj(cfg, "button");
  const Vec2 anchor = V2(b, "anchor", {1, 0.5f});
  const Vec2 size = V2(b, "size", {170, 170});
  GameObject* go = scene.CreateObject("BtnAdController", parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLayout(anchor, anchor, {0.5f, 0.5f}, V2(b, "position", {-90, 260}), size);
  // Light, ring and icon share one centre and scale with the button: at 170 they are 221, 170 and
  // 119 wide. They are created from back to front.
  RectTransform* lightRt = Rect(scene, "light", &go->transform(), {0.5f, 0.5f}, {0, 0}, size * 1.3f);
  Img(lightRt, "ad_light");
  RectTransform* ring = Rect(scene, "progress", &go->transform(), {0.5f, 0.5f}, {0, 0}, size);
  platform::Image* progress = Img(ring, "ad_ring");
  // The fill amount only cuts the picture of a Filled image; the controller's cycle tweens it to
  // show the time left.
  progress->type = platform::Image::Type::Filled;
  progress->fillMethod = platform::FillMethod::Radial360;
  RectTransform* iconRt = Rect(scene, "icon", &go->transform(), {0.5f, 0.5f}, {0, 0}, size * 0.7f);
  platform::Image* icon = Img(iconRt, "ad_btn_AdBigMoney", true);
  auto* btn = go->AddComponent<platform::Button>();
  // Title and countdown stay within the button's column beside the board: they shrink to fit.
  const float columnWidth = size.x * 1.25f;
  // Both texts hang below the button's middle in proportion to its height: at 170 the title is
  // centred 105.4 down and the countdown 44 further, at 149.4, in a column 212.5 wide.
  platform::Text* title =
      Txt(scene, "title", &go->transform(), {0, -size.y * 0.62f}, {columnWidth, 50}, 32, "#FFE27A");
  title->wrap = false;
  title->bestFit = true;
  title->minSize = 16;
  title->maxSize = 32;
  // A group of its own lets HideBtn blank the title at once and ShowBtn fade it in again without
  // touching the rest of the button.
  auto* titleGroup = title->gameObject().AddComponent<platform::CanvasGroup>();
  platform::Text* count =
      Txt(scene, "txtCountDown", &go->transform(), {0, -size.y * 0.62f - 44}, {columnWidth, 44}, 30);
  count->wrap = false;
  count->bestFit = true;
  count->minSize = 16;
  count->maxSize = 30;
  // The buff icon, scaled to 0 until a buff starts.
  const json& bi = Obj(cfg, "buffIcon");
  const Vec2 biAnchor = V2(bi, "anchor", {0, 0.5f});
  const Vec2 biSize = V2(bi, "size", {110, 110});
  // The parent is the board and not the button, so the icon stays in place when the button slides
  // away. Its child must keep the name "Value", because ShowCountDown finds the ring by that name.
  RectTransform* buff = Rect(scene, "countDown", parent, biAnchor, V2(bi, "position", {90, 260}), biSize);
  Img(buff, "ad_btn_Rewardx2");
  RectTransform* value = Rect(scene, "Value", &buff->transform(), {0.5f, 0.5f}, {0, 0}, biSize * 1.15f);
  platform::Image* fill = Img(value, "ad_ring");
  fill->type = platform::Image::Type::Filled;
  fill->fillMethod = platform::FillMethod::Radial360;

  auto* ad = go->AddComponent<BtnAdController>();
  ad->title = title;
  ad->titleGroup = titleGroup;
  ad->txtCountDown = count;
  ad->progress = progress;
  ad->icon = icon;
  ad->light = &lightRt->gameObject();
  ad->btn = btn;
  ad->countDown = &buff->gameObject();
  // Entries that are not strings or that give no type are skipped. "Rewardx2" becomes the pictures
  // "ad_btn_Rewardx2" and "ad_big_Rewardx2". A lookup takes the first row of a type, so a repeated
  // name adds a row that is not reached.
  for (const auto& t : cfg.value("attributes", json::array())) {
    if (!t.is_string()) continue;
    const BtnAdType type = BtnAdTypeFromName(t.get<std::string>());
    if (type == BtnAdType::None) continue;
    const std::string n = BtnAdTypeName(type);
    ad->adButtonAttribute.push_back({type, "ad_btn_" + n, "ad_big_" + n, ""});
  }
}

void BuildDialog(Scene& scene, UIManager* hub, const json& cfg) {
  Transform* parent = &hub->transform();
  GameObject* go = scene.CreateObject("AdDialogUI", parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  go->AddComponent<platform::CanvasGroup>();
  // Much larger than the panel and open to raycasts, so a press beside the panel lands on the mask
  // and not on the board behind it.
  RectTransform* maskRt = Rect(scene, "Mask", &go->transform(), {0.5f, 0.5f}, {0, 0}, {4000, 4000});
  platform::Image* mask = Img(maskRt, "white", true);
  const Vec2 size = V2(Obj(cfg, "dialog"), "size", {900, 1100});
  RectTransform* panel = Rect(scene, "panel", &go->transform(), {0.5f, 0.5f}, {0, 0}, size);
  Img(panel, "ad_panel", true);
  Transform* p = &panel->transform();

  auto* d = go->AddComponent<AdDialogUI>();
  d->Mask = mask;
  // The plain form.
  RectTransform* normol = Rect(scene, "normol", p, {0.5f, 0.5f}, {0, 0}, size);
  Transform* n = &normol->transform();
  RectTransform* lightRt = Rect(scene, "transLightNormal", n, {0.5f, 0.5f}, {0, 170}, {560, 560});
  Img(lightRt, "ad_light");
  RectTransform* big = Rect(scene, "bigIcon", n, {0.5f, 0.5f}, {0, 170}, {300, 300});
  d->bigIcon = Img(big, "ad_big_Rewardx2");
  d->title = Txt(scene, "title", n, {0, 450}, {800, 90}, 64, "#FFE27A");
  d->introduce = Txt(scene, "introduce", n, {0, -90}, {760, 180}, 38);
  d->limitTips = Txt(scene, "limitTips", n, {0, -200}, {600, 50}, 32, "#C7D2FE");
  RectTransform* btns = Rect(scene, "AdBtns", n, {0.5f, 0.5f}, {0, -360}, {800, 200});
  d->btn_get = Btn(scene, "btn_get", &btns->transform(), {0, 0}, {460, 140}, "ad_get", "Watch ad");
  // Shares its centre with btn_get, so it turns where the button was pressed.
  d->loadingImage = Spinner(scene, "loadingImage", &btns->transform(), {0, 0});
  d->normol = &normol->gameObject();
  d->AdBtns = &btns->gameObject();
  d->transLightNormal = &lightRt->gameObject();
  // Its centre lies 40 in from the panel's corner, at 410, 510 for a panel of 900 by 1100. It
  // hangs on the panel itself, while closeBtn45 has the same place inside the ladder form.
  d->btn_close = Btn(scene, "btn_close", p, {size.x / 2 - 40, size.y / 2 - 40}, {90, 90}, "ad_close", "");

  // The free-balls ladder.
  RectTransform* sg = Rect(scene, "superGift", p, {0.5f, 0.5f}, {0, 0}, size);
  // This form has the centre and size of the plain one, so the two cover each other when both are
  // active. Neither is switched off here; only the dialog's root is.
  Transform* s = &sg->transform();
  RectTransform* light45 = Rect(scene, "transLight45", s, {0.5f, 0.5f}, {0, 200}, {560, 560});
  Img(light45, "ad_light");
  RectTransform* ballIcon = Rect(scene, "ballIcon", s, {0.5f, 0.5f}, {0, 200}, {280, 280});
  Img(ballIcon, "ad_big_AddBall");
  Txt(scene, "caption", s, {0, 470}, {800, 90}, 64, "#FFE27A")->setText("Free Balls");
  d->level_txt = Txt(scene, "level_txt", s, {-300, 380}, {200, 60}, 44, "#FDE047");
  d->num_txt = Txt(scene, "num_txt", s, {0, 30}, {400, 80}, 64);
  d->next_txt = Txt(scene, "next_txt", s, {0, -40}, {600, 50}, 36);
  RectTransform* next1 = Rect(scene, "next1_txt", s, {0.5f, 0.5f}, {0, -80}, {600, 40});
  Txt(scene, "t", &next1->transform(), {0, 0}, {600, 40}, 28, "#C7D2FE")
      ->setText("balls per claim at the next level");
  // Lies at -60, across next_txt at -40 and next1_txt at -80, so it is readable only while those
  // two are hidden.
  d->next2_txt = Txt(scene, "next2_txt", s, {0, -60}, {600, 50}, 36, "#FDE047");
  d->next2_txt->setText("Top level reached");
  RectTransform* sliderBg = Rect(scene, "slider_bg", s, {0.5f, 0.5f}, {0, -150}, {600, 50});
  Img(sliderBg, "ad_slider_bg");
  RectTransform* sliderFill =
      Rect(scene, "slider_img", &sliderBg->transform(), {0.5f, 0.5f}, {0, 0}, {600, 50});
  d->slider_img = Img(sliderFill, "ad_slider_fill");
  d->slider_img->type = platform::Image::Type::Filled;
  d->slider_txt = Txt(scene, "slider_txt", &sliderBg->transform(), {0, 0}, {600, 50}, 32);
  RectTransform* sp = Rect(scene, "slider_sp", s, {0.5f, 0.5f}, {0, -150}, {700, 120});
  Img(sp, "ad_light");
  sp->gameObject().SetActive(false);
  d->slider_sp = &sp->gameObject();
  // The free button spans -230 to 230, the other two -390 to -30 and 30 to 390. It overlaps both,
  // so it cannot share the row with them.
  d->btnFreeBuyBall = Btn(scene, "btnFreeBuyBall", s, {0, -360}, {460, 140}, "ad_get", "Free");
  d->btnMoneyBuyBall = Btn(scene, "btnMoneyBuyBall", s, {-210, -360}, {360, 130}, "ad_money_btn", "$50");
  d->adBtn45 = Btn(scene, "adBtn45", s, {210, -360}, {360, 130}, "ad_get", "Watch ad");
  d->loading45 = Spinner(scene, "loading45", s, {210, -360});
  d->closeBtn45 = Btn(scene, "closeBtn45", s, {size.x / 2 - 40, size.y / 2 - 40}, {90, 90}, "ad_close", "");
  d->superGift = &sg->gameObject();
  d->transLight45 = &light45->gameObject();
  // Hidden last, once the fields above are filled, so the hub receives a complete and closed
  // dialog.
  go->SetActive(false);
  hub->adDialogUI = d;
}
}  // namespace

void AdOffersScene::Build(Scene& scene, UIManager* hub) {
  // If the file can't be loaded, an empty object stands in: the layout takes the defaults in the
  // code and the button gets no picture rows. The builders below work on references into cfg, so
  // it has to outlive their calls.
  const json cfg = platform::Resources::LoadJson("scene/ad_offers").value_or(json::object());
  if (!hub) {
    platform::Log::Error("AdOffersScene: no screen hub; no ad button or prop dialog");
    return;
  }
  Transform* board = hub->mainGameUI ? &hub->mainGameUI->transform() : &hub->transform();
  // Must come before the lookup that follows: without a BtnAdController in the scene the cash
  // switch would be left without its button.
  BuildButton(scene, board, cfg);
  // The cash-feature switch shows the button only once the rewards gate is open.
  if (auto* cash = scene.FindObjectOfType<CheckRewardCardStatus>(true))
    if (auto* ad = scene.FindObjectOfType<BtnAdController>(true)) cash->adButton = &ad->gameObject();
  BuildDialog(scene, hub, cfg);
  RewardDialogsScene::Build(scene, hub);
  AdPanelsScene::Build(scene, hub, Obj(cfg, "panels"));
}

}  // namespace Plonq
