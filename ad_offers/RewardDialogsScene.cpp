/*
 * Creates three hidden dialogs under the screen hub, taking texts and sizes from one JSON object
 * with built-in fallbacks. The coin and money builders share AmountDialog for the frame, amount,
 * spinner and links, then add their own claim button; the wheel builder lays out its own tree of
 * nodes. Each builder wires the created parts into the dialog's fields, switches the object off
 * and stores the dialog on the hub. The summary registered at the end reads the dialogs back from
 * those hub fields, so it has to follow the builders. Creation order matters too, because later
 * siblings draw over earlier ones.
 */
#include "ad_offers/RewardDialogsScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "ad_offers/AdCoinUI.h"
#include "ad_offers/AdJiliAwardUI.h"
#include "ad_offers/AdMoneyUI.h"
#include "ad_offers/AdSceneParts.h"
#include "common/SceneValues.h"
#include "common/Summary.h"
#include "helpers/zell/Node.h"
#include "helpers/zell/entities/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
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

// A text-only link: an invisible hit area under its label.
platform::Button* Link(Scene& scene, const std::string& name, Transform* parent, Vec2 pos,
                       const std::string& label) {
  RectTransform* rt = Rect(scene, name, parent, pos, {420, 80});
  rt->gameObject().AddComponent<platform::Graphic>();
  Txt(scene, "label", &rt->transform(), {0, 0}, {420, 80}, 36, platform::Color::FromHex("#C7D2FE"))
      ->setText(label);
  return rt->gameObject().AddComponent<platform::Button>();
}
// Starts hidden and is returned as an object, so the dialog can switch it on. Whoever adds a
// button at the same spot afterwards must move the spinner to the end again.
GameObject* Spinner(Scene& scene, Transform* parent, Vec2 pos) {
  RectTransform* rt = Rect(scene, "loadingImage", parent, pos, {80, 80});
  Img(rt, "ad_spinner");
  rt->gameObject().SetActive(false);
  return &rt->gameObject();
}
// A horizontally filled image shows only the part set by its fill amount, so progress changes need
// no resizing of the rect.
platform::Image* Bar(RectTransform* rt, const std::string& look) {
  platform::Image* img = Img(rt, look);
  img->type = platform::Image::Type::Filled;
  img->fillMethod = platform::FillMethod::Horizontal;
  return img;
}

// The dialog object over the whole hub with its dimming mask and panel; returns the panel.
Transform* Frame(Scene& scene, UIManager* hub, const std::string& name, Vec2 size, RectTransform** root,
                 platform::Image** mask) {
  GameObject* go = scene.CreateObject(name, &hub->transform());
  auto* rt = go->AddComponent<RectTransform>();
  // Anchors from (0,0) to (1,1) with zero offsets stretch the root over the hub, whatever the
  // hub's size is.
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  go->AddComponent<platform::CanvasGroup>();
  // Made before the panel so that it lies behind it. The fixed 4000 square does not depend on the
  // root's size.
  RectTransform* maskRt = Rect(scene, "Mask", &go->transform(), {0, 0}, {4000, 4000});
  *mask = Img(maskRt, "white", true);
  RectTransform* panel = Rect(scene, "panel", &go->transform(), {0, 0}, size);
  Img(panel, "ad_panel", true);
  *root = rt;
  return &panel->transform();
}

// Builds what the coin and money dialogs have in common. D must offer the fields assigned below;
// btn_get is left to the caller, as are switching the dialog off and handing it to the hub.
template <class D>
D* AmountDialog(Scene& scene, UIManager* hub, const std::string& name, const json& cfg, float iconY,
                float amountY, float getY) {
  const Vec2 size = V2(cfg, "size", {860, 900});
  RectTransform* root = nullptr;
  platform::Image* mask = nullptr;
  Transform* p = Frame(scene, hub, name, size, &root, &mask);
  auto* d = root->gameObject().AddComponent<D>();
  d->Mask = mask;
  // Placed from the panel's top edge, with the origin at the centre: a height of 900 gives 450 -
  // 80 = 370.
  Txt(scene, "title", p, {0, size.y / 2 - 80}, {760, 90}, 64, platform::Color::FromHex("#FFE27A"))
      ->setText(S(cfg, "title", ""));
  RectTransform* light = Rect(scene, "transLight", p, {0, iconY}, {520, 520});
  Img(light, "ad_light");
  d->transLight = &light->gameObject();
  Img(Rect(scene, "icon", p, {0, iconY}, {220, 220}), S(cfg, "icon", "icon_coin"));
  d->txtAddNum = Txt(scene, "txtAddNum", p, {0, amountY}, {700, 110}, 84, C(cfg, "amountColor", "#FFFFFF"));
  d->loadingImage = Spinner(scene, p, {0, getY});
  // The refusal link sits 125 below the claim button's centre: the coin dialog's -260 puts it at
  // -385.
  d->btnNothanks = Link(scene, "btnNothanks", p, {0, getY - 125}, "No, thanks");
  // Centred 40 in from the top right corner; the default 860 by 900 panel gives (390, 410).
  d->btn_close = Btn(scene, "btn_close", p, {size.x / 2 - 40, size.y / 2 - 40}, {90, 90}, "ad_close", "");
  return d;
}

void BuildCoin(Scene& scene, UIManager* hub, const json& cfg) {
  AdCoinUI* d = AmountDialog<AdCoinUI>(scene, hub, "AdCoinUI", cfg, 130, -110, -260);
  // AmountDialog returns the dialog and not its panel, so the panel is found again as the amount
  // text's parent. Moving that text under another object would move the claim button with it.
  Transform* p = d->txtAddNum->transform().parent();
  d->btn_get = Btn(scene, "btn_get", p, {0, -260}, {460, 140}, "ad_get", "Watch ad");
  // The spinner was created before btn_get at the same position and would be covered by it without
  // this move.
  d->loadingImage->transform().SetAsLastSibling();
  d->gameObject().SetActive(false);
  hub->adCoinUI = d;
}

void BuildMoney(Scene& scene, UIManager* hub, const json& cfg) {
  AdMoneyUI* d = AmountDialog<AdMoneyUI>(scene, hub, "AdMoneyUI", cfg, 210, 20, -320);
  Transform* p = d->txtAddNum->transform().parent();
  Txt(scene, "caption", p, {0, -70}, {700, 44}, 30, platform::Color::FromHex("#C7D2FE"))
      ->setText(S(cfg, "progressCaption", ""));
  RectTransform* bg = Rect(scene, "progress", p, {0, -125}, {620, 44});
  Img(bg, "bar_bg");
  // Both bars have the same place and size; imgBalance comes second, so its filled part covers
  // imgAll and imgAll shows just where it reaches further.
  d->imgAll = Bar(Rect(scene, "imgAll", &bg->transform(), {0, 0}, {604, 30}), "ad_slider_fill");
  d->imgBalance = Bar(Rect(scene, "imgBalance", &bg->transform(), {0, 0}, {604, 30}), "bar_fill");
  d->txtProgress = Txt(scene, "txtProgress", p, {0, -185}, {700, 50}, 38);
  // The button's own image is the free look; the video look lies over it on paid claims.
  RectTransform* get = Rect(scene, "btn_get", p, {0, -320}, {460, 140});
  // The button's own picture belongs to the free look, while adLook is a child with a picture of
  // its own. Both looks start active here; choosing between them is left to the dialog.
  Img(get, "ad_money_btn", true);
  platform::Text* free =
      Txt(scene, "freeLook", &get->transform(), {0, 0}, {460, 140}, 46, platform::Color::FromHex("#5B3A00"));
  free->setText("Claim free");
  RectTransform* ad = Rect(scene, "adLook", &get->transform(), {0, 0}, {460, 140});
  Img(ad, "ad_get");
  Txt(scene, "label", &ad->transform(), {0, 0}, {460, 140}, 44)->setText("Watch ad");
  d->btn_get = get->gameObject().AddComponent<platform::Button>();
  d->freeLook = &free->gameObject();
  d->adLook = &ad->gameObject();
  d->loadingImage->transform().SetAsLastSibling();
  d->gameObject().SetActive(false);
  hub->adMoneyUI = d;
}

// A node with its own group opacity, so a fade carries its children.
template <class N = Zell::Node>
N* NodeOn(RectTransform* rt, bool autocreate) {
  rt->gameObject().AddComponent<platform::CanvasGroup>();
  auto* n = rt->gameObject().AddComponent<N>();
  n->autocreate = autocreate;
  return n;
}

Zell::Entities::Button* NodeButton(Scene& scene, Transform* parent, const std::string& name, Vec2 pos,
                                   Vec2 size, const std::string& look, const std::string& label,
                                   float fontSize = 44) {
  RectTransform* rt = Rect(scene, name, parent, pos, size);
  // Without a picture the object still needs a graphic to receive taps, so an empty look gets a
  // bare one and its label the paler link colour.
  if (look.empty())
    rt->gameObject().AddComponent<platform::Graphic>();
  else
    Img(rt, look, true);
  if (!label.empty())
    Txt(scene, "label", &rt->transform(), {0, 0}, size, fontSize,
        look.empty() ? platform::Color::FromHex("#C7D2FE") : platform::Color::white())
        ->setText(label);
  auto* b = NodeOn<Zell::Entities::Button>(rt, false);
  return b;
}

// Does not use Frame: here the dimming layer and the content root are nodes with their own opacity
// groups, so they can fade apart from each other.
void BuildWheel(Scene& scene, UIManager* hub, const json& cfg) {
  const Vec2 size = V2(cfg, "size", {900, 1000});
  const Vec2 cell = V2(cfg, "cell", {160, 110});
  GameObject* go = scene.CreateObject("AdJiliAwardUI", &hub->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  go->AddComponent<platform::CanvasGroup>();
  auto* w = go->AddComponent<AdJiliAwardUI>();

  RectTransform* bg = Rect(scene, "nodeBg", &go->transform(), {0, 0}, {4000, 4000});
  Img(bg, "white", true)->setColor({0, 0, 0, 0.7f});
  w->nodeBg = NodeOn(bg, true);
  // Title, cells, pointer and buttons all hang under this node and fade with it; nodeBg is its
  // sibling and keeps its own opacity.
  RectTransform* rootRt = Rect(scene, "nodeRoot", &go->transform(), {0, 0}, size);
  w->nodeRoot = NodeOn(rootRt, true);
  Transform* root = &rootRt->transform();
  Img(Rect(scene, "panel", root, {0, 0}, size), "ad_panel", true);
  Txt(scene, "title", root, {0, size.y / 2 - 75}, {800, 80}, 58, platform::Color::FromHex("#FFE27A"))
      ->setText(S(cfg, "title", ""));
  RectTransform* light = Rect(scene, "nodeLight", root, {0, 275}, {420, 420});
  Img(light, "ad_light");
  w->nodeLight = NodeOn(light, false);
  Img(Rect(scene, "icon", root, {0, 275}, {160, 160}), "icon_money");
  w->txtNum = Txt(scene, "txtNum", root, {0, 140}, {700, 110}, 92, platform::Color::FromHex("#4ADE80"));
  Txt(scene, "caption", root, {0, 50}, {760, 70}, 28, platform::Color::FromHex("#C7D2FE"))
      ->setText(S(cfg, "caption", ""));
  // Five cells of 168 between -420 and 420, their texts on top.
  for (int i = 0; i < AdJiliAwardUI::kCells; ++i) {
    // The half step gives the cell's centre: i = 0 lands on -420 + 84 = -336, i = 2 on 0 and i = 4
    // on 336. The text loop below must use the same formula to stay aligned.
    const float x = -AdJiliAwardUI::kRightX + AdJiliAwardUI::kCellX * (i + 0.5f);
    Img(Rect(scene, "cell" + std::to_string(i), root, {x, -40}, cell), i % 2 ? "ad_slider_bg" : "bar_bg");
  }
  // A separate loop puts the texts after all the cell images. In a single loop, a configured cell
  // wider than the 168 step would cover part of its left neighbour's text.
  for (int i = 0; i < AdJiliAwardUI::kCells; ++i) {
    const float x = -AdJiliAwardUI::kRightX + AdJiliAwardUI::kCellX * (i + 0.5f);
    w->txtRates[i] = Txt(scene, "txtRate" + std::to_string(i), root, {x, -40}, cell, 52,
                         platform::Color::FromHex("#FDE047"));
  }
  // The track spans the full row of cells, 2 * 420 = 840 wide, so a pointer x inside it matches a
  // cell x in the root. The pointer starts at 0, under the middle cell.
  RectTransform* track = Rect(scene, "pointerTrack", root, {0, -120}, {2 * AdJiliAwardUI::kRightX, 50});
  RectTransform* pointer = Rect(scene, "nodePointer", &track->transform(), {0, 0}, {60, 44});
  Img(pointer, "lottery_tip_triangle");
  w->nodePointer = NodeOn(pointer, true);
  w->btnFree = NodeButton(scene, root, "btnFree", {0, -274}, {460, 140}, "ad_get", "Watch ad");
  w->btnNothank = NodeButton(scene, root, "btnNothank", {0, -400}, {420, 80}, "", "No, thanks", 36);
  w->btnClose =
      NodeButton(scene, root, "btnClose", {size.x / 2 - 40, size.y / 2 - 40}, {90, 90}, "ad_close", "");
  // Switched off after the last part is in place, so the dialog is complete before anything can
  // open it.
  go->SetActive(false);
  hub->adJiliAwardUI = w;
}
}  // namespace

void RewardDialogsScene::Build(Scene& scene, UIManager* hub) {
  // The builders parent their objects to the hub and write its fields, so a null hub ends the
  // build before anything is created.
  if (!hub) {
    platform::Log::Error("RewardDialogsScene: no screen hub; no coin, money or award dialog");
    return;
  }
  // A file that can't be loaded becomes an empty object, and the dialogs are then built from the
  // fallback values given at each read.
  const json cfg = platform::Resources::LoadJson("scene/reward_dialogs").value_or(json::object());
  BuildCoin(scene, hub, Obj(cfg, "coin"));
  BuildMoney(scene, hub, Obj(cfg, "money"));
  BuildWheel(scene, hub, Obj(cfg, "wheel"));
  // The summary callback outlives this call, so it holds references it can test when it runs. A
  // null dialog counts as 0, giving for example "coin:2,money:0,wheel:1".
  platform::Ref<AdCoinUI> coin(hub->adCoinUI.get());
  platform::Ref<AdMoneyUI> money(hub->adMoneyUI.get());
  platform::Ref<AdJiliAwardUI> wheel(hub->adJiliAwardUI.get());
  plonq::Summary::Set("big_rewards", [coin, money, wheel] {
    return "coin:" + std::to_string(coin ? coin->payouts : 0) +
           ",money:" + std::to_string(money ? money->payouts : 0) +
           ",wheel:" + std::to_string(wheel ? wheel->payouts : 0);
  });
}

}  // namespace Plonq
