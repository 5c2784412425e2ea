/*
 * Builds the cash-out page from code, with a JSON config that can override places, sizes, looks
 * and texts. CashOutScene::Build registers BuildPage as a template and creates the manager object;
 * the page itself is made when the scene runs that template. BuildPage lays out the header, the
 * pay tiles, the ladder and the account panel through the helpers above it. Each helper adds the
 * item's component and fills in its references, so those components depend on the fields being set
 * here.
 */
#include "reward_card/cashout/CashOutScene.h"

#include <nlohmann/json.hpp>
#include <string>

#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "helpers/zell/Node.h"
#include "minigames/fruits/FruitVolumeItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/resources/JsonRead.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "reward_card/cashout/CardItem.h"
#include "reward_card/cashout/MoneyTiXianItem.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/PaypalItem.h"
#include "reward_card/cashout/TiXianProgressItem.h"
#include "reward_card/cashout/UITiXian.h"
#include "reward_card/cashout/UITixianOut.h"

namespace Plonq {
namespace {

using nlohmann::json;
using platform::GameObject;
using platform::RectTransform;
using platform::Scene;
using platform::TextAnchor;
using platform::Transform;
using platform::Vec2;
using namespace SceneBuild;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/cashout";

json LoadConfig() { return SceneValues::Load(kConfigPath, "cash-out scene"); }

// --- small builders, in the 1080x1920 units of the hub's canvas ---

platform::Image* Fill(RectTransform* rt, const std::string& look) {
  // A filled image shows only the part given by its fill amount, so the bar stays empty until its
  // owner sets a value.
  platform::Image* img = AddImage(rt, look);
  img->type = platform::Image::Type::Filled;
  img->fillMethod = platform::FillMethod::Horizontal;
  img->setFillAmount(0);
  return img;
}

// A text: font size and colour from the value `j`, its text from j.text when given, bold unless j.bold
// says not.
platform::Text* Txt(RectTransform* rt, const json& j, float size, const char* color, TextAnchor align,
                    const char* text = "") {
  // The size and colour passed by the caller are only fallbacks for what the config value leaves
  // out.
  const float fontSize = F(j, "fontSize", size);
  const platform::Color textColor = C(j, "textColor", color);
  platform::Text* t = AddText(rt, fontSize, textColor, "", align);
  t->bold = platform::JsonRead::Bool(j, "bold", true);
  t->setText(S(j, "text", text));
  return t;
}

// The position is that of the button's centre, measured from the anchor. The config value can
// replace position, size and look, but not the anchor, so an offset in the config must be meant
// for the anchor chosen by the caller.
platform::Button* Btn(Scene& s, const std::string& name, Transform* parent, const json& j, Vec2 anchor,
                      Vec2 pos, Vec2 size, const char* look, const char* label) {
  RectTransform* rt =
      Rect(s, name, parent, anchor, {0.5f, 0.5f}, V2(j, "position", pos), V2(j, "size", size));
  AddImage(rt, S(j, "look", look), true);
  // Close and counter buttons pass an empty label and get no text child; their look has to say
  // what they do.
  if (label && *label) {
    RectTransform* text = Stretch(s, "Text", &rt->transform());
    Txt(text, Obj(j, "label"), 40, "#FFFFFF", TextAnchor::MiddleCenter, label);
  }
  return rt->gameObject().AddComponent<platform::Button>();
}

// A progress bar: its back and its filled part; returns the fill.
platform::Image* Bar(Scene& s, const std::string& name, Transform* parent, const json& j, Vec2 pos,
                     Vec2 size) {
  RectTransform* back =
      Rect(s, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, V2(j, "position", pos), V2(j, "size", size));
  AddImage(back, S(j, "back", "tixian_bar_bg"));
  RectTransform* fill = Stretch(s, "Fill", &back->transform());
  // Insets the fill by 4 units on each side, so the back shows as a frame: a bar of 430 by 36 gets
  // a fill of 422 by 28.
  fill->setOffsetMin({4, 4});
  fill->setOffsetMax({-4, -4});
  return Fill(fill, S(j, "fill", "tixian_bar_fill"));
}

// An image whose sprite comes from the pay-method atlas (sized by the atlas), under a holder that
// sets its place and scale.
platform::Image* AtlasIcon(Scene& s, const std::string& name, Transform* parent, Vec2 pos, float scale) {
  RectTransform* holder = Rect(s, name + "Holder", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {10, 10});
  // The scale belongs to the holder, so resizing the icon to fit its sprite does not undo it.
  holder->transform().setLocalScale({scale, scale, 1});
  RectTransform* icon = Rect(s, name, &holder->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  return AddImage(icon, "");
}

// --- the page's parts ---

PaypalItem* BuildTile(Scene& s, Transform* content, const json& cfg, int i) {
  const Vec2 size = V2(cfg, "size", {320, 140});
  const float line = F(cfg, "lineHeight", 153);
  const float column = F(cfg, "columnWidth", 340);
  const Vec2 pos{(static_cast<float>(i % 3) - 1) * column, -line * static_cast<float>(i / 3) - line * 0.5f};
  RectTransform* rt = Rect(s, "PaypalItem" + std::to_string(i), content, {0.5f, 1}, {0.5f, 0.5f}, pos, size);
  AddImage(rt, S(cfg, "look", "tixian_tile_bg"), true);
  GameObject& go = rt->gameObject();
  go.AddComponent<platform::Button>();
  auto* tile = go.AddComponent<PaypalItem>();
  tile->Icon_img = AtlasIcon(s, "Icon_img", &go.transform(), {0, 0}, 1);
  RectTransform* marker = Stretch(s, "Tip_tr", &go.transform());
  AddImage(marker, S(cfg, "selectedLook", "tixian_tile_selected"));
  tile->Tip_tr = &marker->gameObject();
  RectTransform* badge =
      Rect(s, "Image_img", &go.transform(), {1, 1}, {0.5f, 0.5f}, {-18, -18}, V2(cfg, "badgeSize", {48, 48}));
  AddImage(badge, S(cfg, "badgeLook", "tixian_tile_badge"));
  tile->Image_img = &badge->gameObject();
  // The badge and the selection marker both start hidden; the tile keeps references to their
  // objects so that it can switch them.
  badge->gameObject().SetActive(false);
  marker->gameObject().SetActive(false);
  return tile;
}

// One layout serves the coin, money-bar and fruit items. An Item type must have paypal_img,
// money_txt, slider_img, money_txtpro and Redem_btn, or the template does not compile. The
// position given is the middle of the item's top edge.
template <class Item>
Item* BuildProgressItem(Scene& s, Transform* content, const json& cfg, const char* name, Vec2 pos,
                        const char* title) {
  const Vec2 size = V2(cfg, "size", {490, 250});
  RectTransform* rt = Rect(s, name, content, {0.5f, 1}, {0.5f, 1}, pos, size);
  AddImage(rt, S(cfg, "look", "tixian_item_bg"));
  GameObject& go = rt->gameObject();
  Transform* t = &go.transform();
  const float w = size.x, h = size.y;
  auto* item = go.AddComponent<Item>();
  // Offsets are worked out from the item's size, so the icon keeps its distance from the top left
  // corner. At 490 by 250 its centre is at x -245 + 70 = -175 and y 125 - 70 = 55.
  item->paypal_img = AtlasIcon(s, "paypal_img", t, {-w * 0.5f + 70, h * 0.5f - 70}, 0.8f);
  item->money_txt =
      Txt(Rect(s, "money_txt", t, {0.5f, 0.5f}, {0, 0.5f}, {-w * 0.5f + 130, h * 0.5f - 70}, {220, 80}),
          Obj(cfg, "amount"), 58, "#FFE27A", TextAnchor::MiddleLeft);
  Txt(Rect(s, "Title", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -5}, {w - 40, 50}), Obj(cfg, "title"), 30,
      "#DDE6FF", TextAnchor::MiddleCenter, title);
  item->slider_img = Bar(s, "slider", t, Obj(cfg, "bar"), {0, -50}, {w - 60, 36});
  // Under the bar, so the numbers never sit on the fill.
  item->money_txtpro = Txt(Rect(s, "money_txtpro", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -94}, {w - 60, 40}),
                           Obj(cfg, "progress"), 30, "#FFFFFF", TextAnchor::MiddleCenter);
  // The string made by S lives until this whole call ends, so its c_str() is still valid while the
  // label is built.
  item->Redem_btn = Btn(s, "Redem_btn", t, Obj(cfg, "button"), {1, 1}, {-90, -70}, {150, 70},
                        "tixian_btn_grey", S(cfg, "buttonText", "Redeem").c_str());
  return item;
}

// Both cards share the size, number and button settings in cfg; only look and name come from the
// card's own part c. A type other than SEPHORA is built as the second card.
CardItem* BuildCard(Scene& s, Transform* content, const json& cfg, CardType type, Vec2 pos) {
  const bool first = type == CardType::SEPHORA;
  const json& c = Obj(cfg, first ? "first" : "second");
  const Vec2 size = V2(cfg, "size", {490, 150});
  RectTransform* rt =
      Rect(s, first ? "CardItemSephora" : "CardItemAmazon", content, {0.5f, 1}, {0.5f, 1}, pos, size);
  AddImage(rt, S(c, "look", first ? "tixian_card_first" : "tixian_card_second"));
  GameObject& go = rt->gameObject();
  Transform* t = &go.transform();
  auto* card = go.AddComponent<CardItem>();
  // CardItem::SetInfo picks the counter and target by this type, so it must be set before the item
  // starts.
  card->Type = type;
  Txt(Rect(s, "Name", t, {0, 1}, {0, 1}, {24, -12}, {300, 50}), Obj(c, "name"), 32, "#FFFFFF",
      TextAnchor::MiddleLeft, first ? "Gift Card S" : "Gift Card A");
  // The width follows the card's, with 24 units free on each side: 490 - 48 = 442.
  card->Num_txt = Txt(Rect(s, "Num_txt", t, {0, 0}, {0, 0}, {24, 16}, {size.x - 48, 60}), Obj(cfg, "num"), 32,
                      "#FFFFFF", TextAnchor::MiddleLeft);
  card->Cash_btn = Btn(s, "Cash_btn", t, Obj(cfg, "button"), {1, 1}, {-78, -38}, {136, 58}, "tixian_btn_grey",
                       S(cfg, "buttonText", "Redeem").c_str());
  return card;
}

// Builds one ladder row with y as its top edge. The icon, amount and tip marker are shared by all
// stages, while each of the three stage groups holds its own bar and texts.
MoneyTiXianItem* BuildRow(Scene& s, Transform* content, const json& cfg, int i, float y) {
  const Vec2 size = V2(cfg, "size", {1000, 230});
  const float w = size.x, h = size.y;
  RectTransform* rt =
      Rect(s, "MoneyTiXianItem" + std::to_string(i), content, {0.5f, 1}, {0.5f, 1}, {0, y}, size);
  AddImage(rt, S(cfg, "look", "tixian_row_bg"));
  GameObject& go = rt->gameObject();
  Transform* t = &go.transform();
  auto* row = go.AddComponent<MoneyTiXianItem>();
  row->paypal_img = AtlasIcon(s, "paypal_img", t, {-w * 0.5f + 85, 10}, 1);
  // The small second icon sits under the main one, 32 units above the row's lower edge: at height
  // 230 that is y -115 + 32 = -83.
  row->NewIcon_img =
      AtlasIcon(s, "NewIcon_img", t, {-w * 0.5f + 85, -h * 0.5f + 32}, F(cfg, "usedMethodScale", 0.4f));
  row->money_txt = Txt(Rect(s, "money_txt", t, {0, 1}, {0, 1}, {170, -14}, {320, 80}), Obj(cfg, "amount"), 62,
                       "#FFE27A", TextAnchor::MiddleLeft);
  RectTransform* tip = Rect(s, "tip_tr", t, {0, 1}, {0.5f, 0.5f}, {28, -28}, V2(cfg, "tipSize", {48, 48}));
  AddImage(tip, S(cfg, "tipLook", "tixian_tip_marker"));
  row->tip_tr = &tip->gameObject();

  // The stage groups share the row's right part.
  const float barW = F(cfg, "barWidth", 560);
  const float cx = F(cfg, "stageX", 60);
  const json& bar = Obj(cfg, "bar");
  const json& small = Obj(cfg, "smallText");

  // Each group is stretched over the whole row, so anchors inside it, such as the redeem button's
  // {1, 0.5}, refer to the row's own edges.
  RectTransform* one = Stretch(s, "tixianone_tr", t);
  row->tixianone_tr = &one->gameObject();
  // Keeps the left edge of the later stages' bars but ends 120 units earlier to make room for the
  // button. By default those bars run from -220 to 340 and this one from -220 to 220, while the
  // button covers 295 to 485. A larger barWidth or stageX uses up that gap of 75.
  row->slider_img = Bar(s, "slider", &one->transform(), bar, {cx - 60, -15}, {barW - 120, 40});
  row->money_txtpro = Txt(Rect(s, "money_txtpro", &one->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                               {cx - 60, -68}, {barW - 120, 50}),
                          small, 32, "#FFFFFF", TextAnchor::MiddleCenter);
  row->Redem_btn = Btn(s, "Redem_btn", &one->transform(), Obj(cfg, "redeemButton"), {1, 0.5f}, {-110, -20},
                       {190, 96}, "tixian_btn_redeem", S(cfg, "redeemText", "Redeem").c_str());

  RectTransform* two = Stretch(s, "tixianTwo_tr", t);
  row->tixianTwo_tr = &two->gameObject();
  row->time_txt = Txt(Rect(s, "time_txt", &two->transform(), {1, 1}, {1, 1}, {-24, -24}, {560, 50}),
                      Obj(cfg, "timeText"), 30, "#FFFFFF", TextAnchor::MiddleRight);
  row->adslider_img = Bar(s, "adslider", &two->transform(), bar, {cx, -15}, {barW, 40});
  // This text has the bar's own centre and size, so it lies on the bar; the second text goes
  // underneath at y -70.
  row->adslidernum_txtpro =
      Txt(Rect(s, "adslidernum_txtpro", &two->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {cx, -15}, {barW, 40}),
          small, 30, "#FFFFFF", TextAnchor::MiddleCenter);
  row->adnum_txt =
      Txt(Rect(s, "adnum_txt", &two->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {cx, -70}, {barW, 50}), small,
          30, "#DDE6FF", TextAnchor::MiddleCenter);

  RectTransform* three = Stretch(s, "tixianThree_tr", t);
  row->tixianThree_tr = &three->gameObject();
  // Uses a bar config of its own, so the gold bar can look different from the bars of the first
  // two stages.
  row->goldBarProgress =
      Bar(s, "goldBarProgress", &three->transform(), Obj(cfg, "goldBar"), {cx, -15}, {barW, 40});
  row->goidbar_txt =
      Txt(Rect(s, "goidbar_txt", &three->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {cx, -70}, {barW, 50}),
          small, 32, "#FFFFFF", TextAnchor::MiddleCenter);
  // The groups overlap, so a new row shows only the first; a change of stage has to hide one group
  // and show another.
  two->gameObject().SetActive(false);
  three->gameObject().SetActive(false);
  return row;
}

// Builds the account form and, over it, the notice with the OK button. The root covers the page
// and is hidden at the end, so the panel stays out of sight until its object is activated.
UITixianOut* BuildAccountPanel(Scene& s, Transform* page, const json& cfg) {
  RectTransform* root = Stretch(s, "NodeTixianOut", page);
  AddImage(root, S(cfg, "dim", "tixian_dim"), true);  // takes the presses meant for the page below
  GameObject& go = root->gameObject();
  auto* panel = go.AddComponent<UITixianOut>();
  panel->shortAccountTip = S(cfg, "shortAccountTip", "Please input correct account.");

  const Vec2 size = V2(cfg, "size", {920, 1080});
  RectTransform* box = Rect(s, "Panel", &go.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  AddImage(box, S(cfg, "look", "tixian_panel"), true);
  Transform* b = &box->transform();
  // Parts anchored at the centre are placed by their distance from the top edge: at height 1080,
  // top is 540 and the title sits at 460. The cash-out button hangs from the bottom edge instead,
  // so a panel lower than 970 would push it into the balance line.
  const float top = size.y * 0.5f;
  Txt(Rect(s, "Title", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 80}, {700, 90}), Obj(cfg, "title"), 56,
      "#FFFFFF", TextAnchor::MiddleCenter, "Cash out");
  panel->Close_btn =
      Btn(s, "Close_btn", b, Obj(cfg, "close"), {1, 1}, {-70, -70}, {90, 90}, "tixian_close", "");
  panel->Icon_img = AtlasIcon(s, "Icon_img", b, {0, top - 230}, 1);
  Txt(Rect(s, "AmountLabel", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 350}, {700, 50}),
      Obj(cfg, "amountLabel"), 32, "#DDE6FF", TextAnchor::MiddleCenter, "You are cashing out");
  panel->Balance_txtpro =
      Txt(Rect(s, "Balance_txtpro", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 420}, {700, 100}),
          Obj(cfg, "amount"), 84, "#30F140", TextAnchor::MiddleCenter);
  Txt(Rect(s, "AccountLabel", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 520}, {760, 50}),
      Obj(cfg, "accountLabel"), 32, "#FFFFFF", TextAnchor::MiddleLeft, "Your payout account");

  RectTransform* field = Rect(s, "EmlInput", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 600}, {760, 100});
  AddImage(field, S(cfg, "inputLook", "tixian_input"), true);
  auto* input = field->gameObject().AddComponent<platform::InputField>();
  input->contentType = platform::InputField::ContentType::Standard;
  input->characterLimit = I(cfg, "characterLimit", 64);
  RectTransform* typed = Stretch(s, "Text", &field->transform());
  // The typed text and the hint get the same inset of 24 units, so typing starts where the hint
  // stood; 712 of the 760 units remain for text.
  typed->setOffsetMin({24, 0});
  typed->setOffsetMax({-24, 0});
  input->setTextComponent(Txt(typed, Obj(cfg, "input"), 38, "#1B1F3B", TextAnchor::MiddleLeft));
  RectTransform* hint = Stretch(s, "Placeholder", &field->transform());
  hint->setOffsetMin({24, 0});
  hint->setOffsetMax({-24, 0});
  input->setPlaceholder(
      Txt(hint, Obj(cfg, "placeholder"), 34, "#8A90A8", TextAnchor::MiddleLeft, "E-mail or phone number"));
  panel->EmlInput = input;
  platform::Text* privacy = Txt(Rect(s, "Privacy", b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, top - 690}, {780, 70}),
                                Obj(cfg, "privacy"), 26, "#B8C4FF", TextAnchor::MiddleCenter,
                                "Checked on this device only: the account is not saved or sent.");
  // The sentence may be wider than its field of 780 units and has to break onto a second line.
  privacy->wrap = true;
  // The label ends 10 units left of the middle and the amount starts 10 units right of it, so the
  // pair stays together whatever the length of the amount.
  Txt(Rect(s, "BalanceLabel", b, {0.5f, 0.5f}, {1, 0.5f}, {-10, top - 770}, {380, 50}),
      Obj(cfg, "balanceLabel"), 30, "#DDE6FF", TextAnchor::MiddleRight, "Amount:");
  panel->Balance_txt = Txt(Rect(s, "Balance_txt", b, {0.5f, 0.5f}, {0, 0.5f}, {10, top - 770}, {380, 50}),
                           Obj(cfg, "balance"), 34, "#FFE27A", TextAnchor::MiddleLeft);
  panel->Cashout_btn = Btn(s, "Cashout_btn", b, Obj(cfg, "cashOut"), {0.5f, 0}, {0, 110}, {520, 130},
                           "tixian_btn_redeem", S(cfg, "cashOutText", "Cash out").c_str());

  // Fills the panel box and takes presses, so the form beneath cannot be used while the notice
  // shows.
  RectTransform* notice = Stretch(s, "TixianNotice_tr", b);
  AddImage(notice, S(cfg, "noticeLook", "tixian_notice_bg"), true);
  const json& n = Obj(cfg, "notice");
  platform::Text* noticeText =
      Txt(Rect(s, "Text", &notice->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {760, 420}), n, 40,
          "#FFFFFF", TextAnchor::MiddleCenter,
          "Your request has been received.\nKeep playing while it is reviewed.\nThe account was only checked "
          "here and is not stored.");
  // The line breaks in the text separate the sentences; wrapping handles a sentence that is still
  // too wide.
  noticeText->wrap = true;
  panel->Ok_btn = Btn(s, "Ok_btn", &notice->transform(), Obj(cfg, "ok"), {0.5f, 0}, {0, 110}, {420, 120},
                      "tixian_btn_redeem", S(cfg, "okText", "OK").c_str());
  RectTransform* spin = Rect(s, "nodeLoading", &notice->transform(), {0.5f, 1}, {0.5f, 0.5f}, {0, -120},
                             V2(cfg, "spinnerSize", {110, 110}));
  AddImage(spin, S(cfg, "spinnerLook", "tixian_spinner"));
  panel->nodeLoading = spin->gameObject().AddComponent<Zell::Node>();
  panel->TixianNotice_tr = &notice->gameObject();
  // Hidden separately from the panel, so activating the panel alone brings up the form without the
  // notice.
  notice->gameObject().SetActive(false);
  go.SetActive(false);
  return panel;
}

GameObject* BuildPage(Scene& s, Transform* parent, const json& cfg) {
  // The scope object has to be named: it then lives until the return and spans the whole build,
  // while an unnamed temporary would end on this line.
  Scene::BuildScope build(s);
  RectTransform* root = Stretch(s, "UITiXian", parent);
  GameObject& go = root->gameObject();
  // Above the board and the hub's counters, below the toasts.
  auto* canvas = go.AddComponent<platform::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = I(cfg, "sortingOrder", 60);
  go.AddComponent<platform::CanvasGroup>();
  AddImage(root, S(cfg, "background", "tixian_bg"), true);
  Transform* t = &go.transform();

  const json& header = Obj(cfg, "header");
  Txt(Rect(s, "Title", t, {0.5f, 1}, {0.5f, 0.5f}, V2(header, "titlePosition", {0, -90}), {600, 100}),
      Obj(header, "title"), 64, "#FFE27A", TextAnchor::MiddleCenter, "Cash Out");
  // The page component does not exist yet, so the header's button and counter references wait in
  // locals and are handed over at the end.
  platform::Button* close =
      Btn(s, "Close_btn", t, Obj(header, "close"), {0, 1}, {90, -90}, {110, 110}, "tixian_back", "");
  platform::Button* goldBar = Btn(s, "GoidBar_btn", t, Obj(header, "goldBar"), {1, 1}, {-160, -90}, {250, 96},
                                  "tixian_goldbar_counter", "");
  RectTransform* goldText =
      Rect(s, "goidbar_txt", &goldBar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 0}, {150, 80});
  platform::Text* goldCount =
      Txt(goldText, Obj(header, "goldBarText"), 44, "#FFFFFF", TextAnchor::MiddleCenter);

  // The pay tiles: two lines show; the content scrolls by whole lines.
  const json& tiles = Obj(cfg, "tiles");
  Txt(Rect(s, "TilesTitle", t, {0.5f, 1}, {0.5f, 0.5f}, V2(tiles, "titlePosition", {0, -200}), {1000, 60}),
      Obj(tiles, "title"), 36, "#DDE6FF", TextAnchor::MiddleCenter, "Choose your payout method");
  // BuildTile reads the same lineHeight with the same fallback. The two must agree, or the view
  // would cut through a line of tiles; two lines of 153 give a view 306 high.
  const float line = F(tiles, "lineHeight", 153);
  RectTransform* tileView =
      Rect(s, "TilesView", t, {0.5f, 1}, {0.5f, 1}, V2(tiles, "viewPosition", {0, -240}),
           V2(tiles, "viewSize", {1040, 2 * line}));
  tileView->gameObject().AddComponent<platform::RectMask2D>();
  AddImage(tileView, S(tiles, "viewLook", "tixian_view_bg"), true);
  // Adding 2 before the integer division rounds the number of lines up: 7 tiles need (7 + 2) / 3 =
  // 3 lines, a content height of 459, and 6 tiles need 2.
  RectTransform* content =
      Rect(s, "Content", &tileView->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0},
           {1040, line * static_cast<float>((NewTiXianManager::PayTypeEn.size() + 2) / 3)});
  auto* tileScroll = tileView->gameObject().AddComponent<platform::ScrollRect>();
  tileScroll->horizontal = false;
  tileScroll->movementType = platform::ScrollRect::MovementType::Clamped;
  tileScroll->setContent(content);
  auto* page = go.AddComponent<UITiXian>();
  page->Content = content;
  // Tiles are made and stored in the order of PayTypeEn, so an index means the same pay method in
  // both lists.
  for (int i = 0; i < static_cast<int>(NewTiXianManager::PayTypeEn.size()); ++i)
    page->PaypalItemLists.emplace_back(BuildTile(s, &content->transform(), tiles, i));

  // The ladder: the progress items, the gift cards, then the seven rows.
  const json& ladder = Obj(cfg, "ladder");
  RectTransform* view = Rect(s, "LadderView", t, {0.5f, 1}, {0.5f, 1}, V2(ladder, "viewPosition", {0, -570}),
                             V2(ladder, "viewSize", {1040, 1340}));
  view->gameObject().AddComponent<platform::RectMask2D>();
  AddImage(view, S(ladder, "viewLook", "tixian_clear"), true);  // takes the drags that scroll the ladder
  const json& items = Obj(cfg, "progressItems");
  const json& cards = Obj(cfg, "cards");
  const json& rows = Obj(cfg, "rows");
  // The fallback sizes here repeat those in BuildProgressItem, BuildCard and BuildRow. A fallback
  // changed in one place only would make the items overlap or leave holes.
  const float itemH = V2(items, "size", {490, 250}).y;
  const float cardH = V2(cards, "size", {490, 150}).y;
  const float gap = F(ladder, "gap", 16);
  const float rowStep = V2(rows, "size", {1000, 230}).y + gap;
  // The fruit item sits alone in its own line under the gift cards.
  const float fruitY = -(gap + itemH + gap + cardH + gap);
  // Adds up everything above the first row: 16 + 250 + 16 + 150 + 16 + 250 + 16 = 714 by default.
  // The fruit item starts at -448 and ends at -698, one gap before the rows.
  const float rowsTop = gap + itemH + gap + cardH + gap + itemH + gap;
  // The height allows for 7 rows: 714 + 7 * 246 = 2436, of which the view shows 1340. The 7 must
  // match the size of TIXIAN_MONEY_NUMS, which drives the loop below; with more amounts, the last
  // rows would lie past the end of the scroll range.
  RectTransform* ladderContent = Rect(s, "TixianContent", &view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0},
                                      {1040, rowsTop + 7 * rowStep});
  auto* ladderScroll = view->gameObject().AddComponent<platform::ScrollRect>();
  ladderScroll->horizontal = false;
  ladderScroll->movementType = platform::ScrollRect::MovementType::Clamped;
  ladderScroll->setContent(ladderContent);
  page->TixianContent = ladderContent;
  Transform* lc = &ladderContent->transform();
  // The items of a pair are centred at -255 and 255; at width 490 they cover -500 to -10 and 10 to
  // 500, inside the 1040 units of the content.
  page->GoidTiXianItem = BuildProgressItem<GoidTiXianItem>(s, lc, items, "GoidTiXianItem", {-255, -gap},
                                                           S(items, "coinTitle", "Collect coins").c_str());
  page->MoneyVolumeItem = BuildProgressItem<MoneyVolumeItem>(
      s, lc, items, "MoneyVolumeItem", {255, -gap}, S(items, "barTitle", "Collect money bars").c_str());
  // One progress item and two gaps down: -(16 + 250 + 16) = -282 by default. The cards end at
  // -432, and one more gap leads to the fruit item.
  const float cardY = -(gap + itemH + gap);
  page->CardItems.emplace_back(BuildCard(s, lc, cards, CardType::SEPHORA, {-255, cardY}));
  page->CardItems.emplace_back(BuildCard(s, lc, cards, CardType::amazon, {255, cardY}));
  page->FruitVolumeItem = BuildProgressItem<FruitVolumeItem>(
      s, lc, items, "FruitVolumeItem", {0, fruitY}, S(items, "fruitTitle", "Collect fruits").c_str());
  {
    const json& fruitCfg = Obj(items, "fruit");
    // The highlight covers the whole fruit item and starts hidden; the item holds the reference
    // through which it can be shown.
    RectTransform* sp = Stretch(s, "first_sp", &page->FruitVolumeItem->transform());
    AddImage(sp, S(fruitCfg, "highlight", "fruit_row_highlight"));
    page->FruitVolumeItem->first_sp = &sp->gameObject();
    sp->gameObject().SetActive(false);
  }
  // Row i starts i steps below the first: by default row 2 is at -714 - 2 * 246 = -1206. Row 6
  // ends at -2420, one gap above the content's end.
  for (int i = 0; i < static_cast<int>(NewTiXianManager::TIXIAN_MONEY_NUMS.size()); ++i)
    page->MoneyTiXianItemList.emplace_back(
        BuildRow(s, lc, rows, i, -rowsTop - static_cast<float>(i) * rowStep));

  // Added after the tiles and the ladder because it has to lie over them when shown.
  page->NodeTixianOut = BuildAccountPanel(s, t, Obj(cfg, "accountPanel"));
  page->Close_btn = close;
  page->GoidBar_btn = goldBar;
  page->goidbar_txt = goldCount;
  // A fixed scroll distance that does not follow the layout: when the item or card sizes or the
  // gap change, the fruit item moves and this value needs a new look.
  page->fruitSpScrollY = F(ladder, "fruitOfferScroll", 600);
  return &go;
}

}  // namespace

void CashOutScene::RegisterPageTemplate(Scene& scene) {
  // The config is read here once, and the template keeps its own copy of the page part. The copy
  // is needed because Obj returns a reference into this local, which is gone when the page is
  // built. Later edits to the config show only after the template is registered again.
  const json all = LoadConfig();
  // A member of its own (not a const copy), so handing the builder over moves it.
  scene.RegisterTemplate(
      NewTiXianManager::tixianUIName,
      [cfg = json(Obj(all, "page"))](Scene& s, Transform* parent) { return BuildPage(s, parent, cfg); });
}

NewTiXianManager* CashOutScene::Build(Scene& scene) {
  // The template is registered before the manager exists, so the page can be requested under
  // tixianUIName from the manager's first moment.
  RegisterPageTemplate(scene);
  return scene.CreateObject("NewTiXianManager")->AddComponent<NewTiXianManager>();
}

}  // namespace Plonq
