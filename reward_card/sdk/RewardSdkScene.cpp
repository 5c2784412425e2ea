/*
 * Builds the reward interface in code from one JSON resource. Build creates the root canvas and
 * the money widget at once, and registers templates for a winners row and for the gift dialog in a
 * Foreign and a China form; those bodies run only when a template is instantiated. Small helpers
 * make the rects, images, texts and buttons, and the panel builders store pointers to them in the
 * public fields of the panel components. The dialog template builds all its pages together and
 * hands them to GiftCardDialog. No press handlers are attached here; the components work from the
 * pointers they are given.
 */
#include "reward_card/sdk/RewardSdkScene.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "board/UICurrencyCollect.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/resources/JsonRead.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/GiftCardUI.h"
#include "reward_card/sdk/GiftMoneyUI.h"
#include "reward_card/sdk/RankingListItem.h"
#include "reward_card/sdk/RankingListUI.h"
#include "reward_card/sdk/RewardCardSDK_Demo.h"
#include "reward_card/sdk/SubmitConfigUI.h"
#include "reward_card/sdk/SubmitSuccessUI.h"
#include "reward_card/sdk/SubmitUI.h"
#include "reward_card/sdk/TipsUI.h"
#include "reward_card/sdk/WarningUI.h"

namespace Quenbrook::Sdk::Gift {
namespace {

using nlohmann::json;
using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Scene;
using platform::TextAnchor;
using platform::Transform;
using platform::Vec2;
using namespace Plonq::SceneBuild;
using namespace Plonq::SceneValues;

constexpr const char* kConfigPath = "scene/reward_sdk";

// --- small builders of UI objects ---

platform::Image* TintedImage(RectTransform* rt, const std::string& look, Color color, bool raycast = false) {
  platform::Image* img = AddImage(rt, look, raycast);
  img->setColor(color);
  return img;
}

// A text of its own rect under `parent`.
platform::Text* Label(Scene& s, const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                      float fontSize, Color color, const std::string& text = "") {
  return AddText(CenterRect(s, name, parent, pos, size), fontSize, color, text, TextAnchor::MiddleCenter,
                 true);
}

// A button with its caption, for callers that must change the caption later; the others keep only
// the button.
struct Btn {
  platform::Button* button = nullptr;
  platform::Text* label = nullptr;
};

// The image sits on the button's own object with presses on, which gives the button its touch
// area. The caption is a child, so it moves and hides with the button.
Btn MakeButton(Scene& s, const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
               const std::string& look, const std::string& text, float fontSize,
               Color textColor = Color::white()) {
  RectTransform* rt = CenterRect(s, name, parent, pos, size);
  AddImage(rt, look, true);
  Btn b;
  b.button = rt->gameObject().AddComponent<platform::Button>();
  RectTransform* lr = Stretch(s, "Text", &rt->transform(), 8);
  b.label = AddText(lr, fontSize, textColor, text, TextAnchor::MiddleCenter, true);
  return b;
}

// The typed text and the placeholder get the same rect, font size and left alignment, so the hint
// stands exactly where typing will appear. Both are children of the field and must be handed to
// it, since the field does not know them otherwise.
platform::InputField* MakeInput(Scene& s, const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                                const json& cfg, const std::string& placeholder) {
  RectTransform* rt = CenterRect(s, name, parent, pos, size);
  TintedImage(rt, "white", C(cfg, "inputColor", "#FFFFFF"), true);
  auto* field = rt->gameObject().AddComponent<platform::InputField>();
  RectTransform* textRect = Stretch(s, "Text", &rt->transform(), 16);
  platform::Text* text = AddText(textRect, F(cfg, "inputFontSize", 40), C(cfg, "inputTextColor", "#222222"),
                                 "", TextAnchor::MiddleLeft, false);
  text->bold = false;
  RectTransform* phRect = Stretch(s, "Placeholder", &rt->transform(), 16);
  platform::Text* ph = AddText(phRect, F(cfg, "inputFontSize", 40), C(cfg, "placeholderColor", "#9A9AA8"),
                               placeholder, TextAnchor::MiddleLeft, false);
  ph->bold = false;
  field->setTextComponent(text);
  field->setPlaceholder(ph);
  return field;
}

// A modal page: a panel in the middle of the dialog.
RectTransform* Page(Scene& s, const std::string& name, Transform* parent, const json& cfg,
                    Vec2 fallbackSize) {
  // All pages are centred on the same point and therefore overlap, so the dialog has to keep the
  // unused ones hidden.
  RectTransform* rt = CenterRect(s, name, parent, {0, 0}, V2(cfg, "size", fallbackSize));
  TintedImage(rt, S(cfg, "look", "panel"), C(cfg, "color", "#FFFFFF"), true);
  return rt;
}

// --- the parts of a gift dialog ---

GiftCardUI* BuildCardPanel(Scene& s, Transform* dialog, const json& all, bool china) {
  const json& cfg = Obj(all, "card");
  // The card has its own pair of text tables inside its section; the other pages get theirs from
  // the top level of the values, chosen in the dialog template.
  const json& texts = Obj(cfg, china ? "textsChina" : "texts");
  const Color ink = C(cfg, "textColor", "#4A2A00");
  RectTransform* page = Page(s, "cardUI", dialog, cfg, {920, 1240});
  Transform* p = &page->transform();
  auto* ui = page->gameObject().AddComponent<GiftCardUI>();

  // In spite of the field's name this is a translucent glow disc, with no mask component on it.
  ui->maskObj = &TintedImage(CenterRect(s, "maskObj", p, {0, 120}, {760, 300}), "circle_white",
                             C(cfg, "glowColor", "#FFE27A66"))
                     ->gameObject();
  // Makes one title plate and returns its object for switching on and off. All three read the same
  // position and size, so they occupy one place and at most one should be active.
  auto title = [&](const char* name, const char* key, const char* fallbackText, const char* colorKey,
                   const char* fallbackColor) {
    RectTransform* rt =
        CenterRect(s, name, p, V2(cfg, "titleImagePos", {0, 560}), V2(cfg, "titleImageSize", {640, 150}));
    TintedImage(rt, "circle_white", C(cfg, colorKey, fallbackColor));
    AddText(Stretch(s, "Text", &rt->transform(), 10), F(cfg, "titleImageFontSize", 60), Color::white(),
            S(texts, key, fallbackText), TextAnchor::MiddleCenter, true);
    return &rt->gameObject();
  };
  ui->imgTitle_Cash = title("imgTitle_Cash", "titleCash", "CASH", "cashColor", "#16A34A");
  ui->imgTitle_Congratulations =
      title("imgTitle_Congratulations", "titleCongratulations", "LUCKY!", "congratsColor", "#F59E0B");
  ui->imgTitle_Regret = title("imgTitle_Regret", "titleRegret", "SORRY", "regretColor", "#8B8FA3");
  // The China card starts with the congratulations plate; the Foreign card starts with no plate,
  // only the still empty txtTitle.
  ui->imgTitle_Congratulations->SetActive(china);
  ui->imgTitle_Cash->SetActive(false);
  ui->imgTitle_Regret->SetActive(false);
  ui->txtTitle = Label(s, "txtTitle", p, V2(cfg, "titlePos", {0, 420}), {860, 150},
                       F(cfg, "titleFontSize", 72), C(cfg, "titleColor", "#B45309"));

  // A container for the caption and the amount, so that one SetActive switches both.
  RectTransform* congrats = Stretch(s, "Congratulation", p);
  ui->Congratulation = &congrats->gameObject();
  ui->CongratulationText =
      Label(s, "CongratulationText", &congrats->transform(), {0, 270}, {820, 90}, F(cfg, "labelFontSize", 44),
            ink, S(texts, "congratulation", "Your cash card:"));
  ui->CongratulationMoneyText =
      Label(s, "CongratulationMoneyText", &congrats->transform(), {0, 140}, {860, 170},
            F(cfg, "moneyFontSize", 120), C(cfg, "moneyColor", "#15803D"));
  // The counterpart of the Congratulation group. Its text covers much of the same area, so the two
  // are alternatives and this one starts hidden. In spite of its name, ReachLimitMoneyText starts
  // with a sentence, not an amount.
  RectTransform* limit = Stretch(s, "ReachLimit", p);
  ui->ReachLimit = &limit->gameObject();
  ui->ReachLimitMoneyText =
      Label(s, "ReachLimitMoneyText", &limit->transform(), {0, 170}, {820, 260}, F(cfg, "labelFontSize", 44),
            ink, S(texts, "reachLimit", "Come back tomorrow for more cash cards."));
  limit->gameObject().SetActive(false);

  RectTransform* money = CenterRect(s, "moneyObj", p, {0, -60}, {700, 120});
  AddImage(money, "counter_bg");
  ui->moneyObj = &money->gameObject();
  RectTransform* icon = Rect(s, "Icon", &money->transform(), {0, 0.5f}, {60, 0}, {96, 96});
  // Kept in a variable because the coin burst at the end of this builder needs the same icon.
  platform::Image* iconImg = AddImage(icon, "icon_money");
  ui->txtTotalMoney =
      AddText(CenterRect(s, "txtTotalMoney", &money->transform(), {50, 0}, {520, 110}),
              F(cfg, "totalFontSize", 58), Color::white(), "", TextAnchor::MiddleCenter, true);
  ui->labelCashOut = &Label(s, "labelCashOut", p, {0, -170}, {820, 70}, F(cfg, "smallFontSize", 36), ink,
                            S(texts, "labelCashOut", "Cash out when you reach $100.00"))
                          ->gameObject();

  // Built without a caption, so the panel receives the label as well as the button and has to fill
  // it in.
  Btn main = MakeButton(s, "GetBonusBtn", p, {0, -330}, V2(cfg, "buttonSize", {560, 150}), "button_green", "",
                        F(cfg, "buttonFontSize", 60));
  ui->GetBonusBtn = main.button;
  ui->txtButton = main.label;
  ui->BtnBack = MakeButton(s, "BtnBack", p, {400, 560}, {100, 100}, "button_red", "X", 54).button;
  ui->BtnRule = MakeButton(s, "BtnRule", p, {-400, 560}, {100, 100}, "button", "?", 54).button;
  // The button exists in both forms, so BtnRule is set either way; the Foreign card only hides it.
  ui->BtnRule->gameObject().SetActive(china);
  ui->BtnOpenRankingList = MakeButton(s, "BtnOpenRankingList", p, {0, -510}, {440, 110}, "button",
                                      S(texts, "winners", "Winners"), F(cfg, "smallFontSize", 36) + 8)
                               .button;

  // Shares its centre with labelCashOut and is larger, so a visible tip lies over that line; it
  // starts hidden for this reason.
  RectTransform* tip = CenterRect(s, "Tip", p, {0, -170}, {860, 170});
  AddImage(tip, "hint_bubble");
  ui->Tip = &tip->gameObject();
  ui->Tiptext = AddText(Stretch(s, "Tiptext", &tip->transform(), 20), F(cfg, "smallFontSize", 36), ink, "",
                        TextAnchor::MiddleCenter, true);
  tip->gameObject().SetActive(false);
  // These two are names of looks, not objects. The main button is created with button_green, the
  // same as the default of the first, so a change of getMoneyLook alone does not alter the look it
  // starts with.
  ui->imgBtn_GetMoney = S(cfg, "getMoneyLook", "button_green");
  ui->imgBtn_CashOut = S(cfg, "cashOutLook", "button");

  // The burst component lives on the page itself and takes its icon from the balance counter.
  auto* burst = page->gameObject().AddComponent<Plonq::UICurrencyCollect>();
  burst->icon = iconImg;
  ui->currencyCollect = burst;
  return ui;
}

// The page where the player types the e-mail and the PayPal account. Its section of the values
// also styles the check page and the success page, so a change to a colour or the size there
// reaches all three.
SubmitUI* BuildSubmit(Scene& s, Transform* dialog, const json& all, const json& texts) {
  const json& cfg = Obj(all, "submit");
  const Color ink = C(cfg, "textColor", "#2B2B3A");
  RectTransform* page = Page(s, "submitUI", dialog, cfg, {920, 1000});
  Transform* p = &page->transform();
  auto* ui = page->gameObject().AddComponent<SubmitUI>();
  Label(s, "Title", p, {0, 380}, {820, 110}, 64, C(cfg, "titleColor", "#1D4ED8"),
        S(texts, "submitTitle", "CASH OUT"));
  Label(s, "EmailLabel", p, {0, 250}, {780, 60}, 38, ink, S(texts, "emailLabel", "E-mail"));
  ui->txtEmail =
      MakeInput(s, "InputEmail", p, {0, 170}, {780, 100}, cfg, S(texts, "emailHint", "name@example.com"));
  Label(s, "PaypalLabel", p, {0, 50}, {780, 60}, 38, ink, S(texts, "paypalLabel", "PayPal account"));
  ui->txtPaypal =
      MakeInput(s, "InputPaypal", p, {0, -30}, {780, 100}, cfg, S(texts, "paypalHint", "PayPal account"));
  ui->btnSubmit =
      MakeButton(s, "btnSubmit", p, {0, -330}, {520, 140}, "button_green", S(texts, "submit", "Submit"), 56)
          .button;
  ui->BtnBack = MakeButton(s, "BtnBack", p, {400, 440}, {100, 100}, "button_red", "X", 54).button;
  // With these sizes the tip spans y -235 to -105, between the PayPal field, which ends at -80,
  // and the button, which starts at -260, so showing it covers neither.
  RectTransform* tip = CenterRect(s, "Tip", p, {0, -170}, {820, 130});
  AddImage(tip, "hint_bubble");
  ui->Tip = &tip->gameObject();
  ui->Tiptext = AddText(Stretch(s, "Tiptext", &tip->transform(), 16), 38, C(cfg, "tipColor", "#B91C1C"), "",
                        TextAnchor::MiddleCenter, true);
  tip->gameObject().SetActive(false);
  return ui;
}

// In spite of its name this is no settings page: it shows the entered details once more before
// they are sent. The two values are labels rather than inputs and start empty, so they must be
// filled before the page is shown; a correction means going back.
SubmitConfigUI* BuildConfig(Scene& s, Transform* dialog, const json& all, const json& texts) {
  const json& cfg = Obj(all, "submit");
  const Color ink = C(cfg, "textColor", "#2B2B3A");
  RectTransform* page = Page(s, "configUI", dialog, cfg, {920, 1000});
  Transform* p = &page->transform();
  auto* ui = page->gameObject().AddComponent<SubmitConfigUI>();
  Label(s, "Title", p, {0, 380}, {820, 110}, 60, C(cfg, "titleColor", "#1D4ED8"),
        S(texts, "configTitle", "Please check your details"));
  Label(s, "EmailLabel", p, {0, 240}, {780, 60}, 38, ink, S(texts, "emailLabel", "E-mail"));
  ui->txtEmail = Label(s, "txtEmail", p, {0, 170}, {780, 80}, 42, C(cfg, "valueColor", "#15803D"));
  Label(s, "PaypalLabel", p, {0, 60}, {780, 60}, 38, ink, S(texts, "paypalLabel", "PayPal account"));
  ui->txtPaypal = Label(s, "txtPaypal", p, {0, -10}, {780, 80}, 42, C(cfg, "valueColor", "#15803D"));
  // Back spans x -370 to -30 and OK 30 to 370, which leaves a gap of 60 between the two opposite
  // choices.
  ui->btnBack =
      MakeButton(s, "btnBack", p, {-200, -330}, {340, 130}, "button_red", S(texts, "back", "Back"), 50)
          .button;
  ui->btnOk =
      MakeButton(s, "btnOk", p, {200, -330}, {340, 130}, "button_green", S(texts, "ok", "OK"), 50).button;
  return ui;
}

SubmitSuccessUI* BuildSuccess(Scene& s, Transform* dialog, const json& all, const json& texts) {
  const json& cfg = Obj(all, "submit");
  // The fallback height of 900 applies only while the shared section names no size; once it does,
  // this page becomes as large as the other two, and the close button, placed for 900, no longer
  // sits at the corner.
  RectTransform* page = Page(s, "successUI", dialog, cfg, {920, 900});
  Transform* p = &page->transform();
  auto* ui = page->gameObject().AddComponent<SubmitSuccessUI>();
  Label(s, "Title", p, {0, 320}, {820, 110}, 64, C(cfg, "titleColor", "#1D4ED8"),
        S(texts, "successTitle", "Submitted!"));
  Label(s, "Body", p, {0, 170}, {800, 140}, 40, C(cfg, "textColor", "#2B2B3A"),
        S(texts, "successBody", "Your cash-out is on its way. It is usually paid within 7 working days."));
  // The only text here that starts empty; the title and the body are complete as built.
  ui->txtEmail = Label(s, "txtEmail", p, {0, -20}, {800, 180}, 36, C(cfg, "textColor", "#2B2B3A"));
  ui->btnSubmit =
      MakeButton(s, "btnSubmit", p, {0, -300}, {480, 130}, "button_green", S(texts, "ok", "OK"), 54).button;
  ui->BtnBack = MakeButton(s, "BtnBack", p, {400, 390}, {100, 100}, "button_red", "X", 54).button;
  return ui;
}

// All wording is set here, so the component receives nothing but its two buttons.
WarningUI* BuildWarning(Scene& s, Transform* dialog, const json& all, const json& texts) {
  const json& cfg = Obj(all, "warning");
  RectTransform* page = Page(s, "warningUI", dialog, cfg, {900, 820});
  Transform* p = &page->transform();
  auto* ui = page->gameObject().AddComponent<WarningUI>();
  Label(s, "Title", p, {0, 280}, {800, 110}, 64, C(cfg, "titleColor", "#B91C1C"),
        S(texts, "warningTitle", "NOTICE"));
  Label(s, "Body", p, {0, 60}, {780, 300}, 40, C(cfg, "textColor", "#2B2B3A"),
        S(texts, "warningBody",
          "We noticed unusual activity on this device, so cash rewards are paused for it. Contact support if "
          "you "
          "think this is a mistake."));
  ui->btnSubmit =
      MakeButton(s, "btnSubmit", p, {0, -270}, {480, 130}, "button", S(texts, "ok", "OK"), 54).button;
  ui->BtnBack = MakeButton(s, "BtnBack", p, {390, 350}, {100, 100}, "button_red", "X", 54).button;
  return ui;
}

// The winners page: a podium of three, a scrolling list and the player's own line. No list rows
// are made here; the page gets the name of the row template and the object to put rows under, so
// the template must be registered under that same name.
Plonq::RankingListUI* BuildRanking(Scene& s, Transform* dialog, const json& all, const json& texts,
                                   const std::string& rowTemplate) {
  const json& cfg = Obj(all, "winners");
  RectTransform* page = Page(s, "rankingListUI", dialog, cfg, {960, 1500});
  Transform* p = &page->transform();
  auto* ui = page->gameObject().AddComponent<Plonq::RankingListUI>();
  const Color ink = C(cfg, "textColor", "#2B2B3A");
  Label(s, "Title", p, {0, 680}, {800, 100}, 62, C(cfg, "titleColor", "#B45309"),
        S(texts, "winnersTitle", "WINNERS"));
  ui->btn_close = MakeButton(s, "btn_close", p, {420, 680}, {100, 100}, "button_red", "X", 54).button;

  RectTransform* top = CenterRect(s, "topThree", p, {0, 470}, {900, 260});
  ui->topThree = &top->gameObject();
  const char* looks[] = {"circle_white", "circle_white", "circle_white"};
  const char* colors[] = {"#F59E0B", "#9CA3AF", "#B45309"};
  // Podium order: the first place stands in the middle and 40 units higher, the second to its
  // left, the third to its right. Slots are 280 wide and 300 apart, which leaves 20 between them.
  const float xs[] = {0, -300, 300};
  for (int i = 0; i < 3; ++i) {
    // Slots are named "1" to "3" after their rank, not after the index counted from 0.
    RectTransform* slot =
        CenterRect(s, std::to_string(i + 1), &top->transform(), {xs[i], i == 0 ? 30.f : -10.f}, {280, 200});
    TintedImage(slot, looks[i], Color::FromHex(colors[i]));
    // The name is the slot's first text.
    Label(s, "Name", &slot->transform(), {0, -30}, {270, 70}, 38, Color::white(), "-");
    // Created after the name on purpose: put before it, the rank would become the slot's first
    // text and be taken for the name.
    Label(s, "Rank", &slot->transform(), {0, 50}, {260, 70}, 48, Color::white(), "#" + std::to_string(i + 1));
  }

  // One object serves as scroll frame and as viewport: RectMask2D cuts the rows off at its edge,
  // and its image takes presses so that a drag can also begin between rows.
  RectTransform* view = CenterRect(s, "Scroll View", p, {0, -90}, {880, 760});
  TintedImage(view, "white", C(cfg, "listColor", "#F3F4F6"), true);
  view->gameObject().AddComponent<platform::RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<platform::ScrollRect>();
  scroll->horizontal = false;
  // Pinned by its top edge with height 0, so the list begins at the top of the view and grows
  // downwards as rows are added.
  RectTransform* content = Rect(s, "Content", &view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {880, 0});
  auto* layout = content->gameObject().AddComponent<platform::VerticalLayoutGroup>();
  layout->spacing = 8;
  // The layout neither stretches nor sizes the rows, so each keeps the 96 units of its template.
  layout->childForceExpandHeight = false;
  layout->childControlHeight = false;
  auto* fit = content->gameObject().AddComponent<platform::ContentSizeFitter>();
  // Takes the height from the rows. Seven rows need 7 * 96 + 6 * 8 = 720 and fit the view of 760;
  // the eighth makes it 824 and the list scrolls. Without this the content would keep height 0 and
  // there would be nothing to scroll.
  fit->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
  scroll->setContent(content);
  scroll->setViewport(view);
  ui->scroll = scroll;
  ui->pre_item_parent = &content->gameObject();
  ui->pre_item = rowTemplate;

  RectTransform* me = CenterRect(s, "Me", p, {0, -600}, {880, 150});
  AddImage(me, "counter_bg");
  RectTransform* headBack = Rect(s, "HeadBack", &me->transform(), {0, 0.5f}, {80, 0}, {120, 120});
  TintedImage(headBack, "circle_white", C(cfg, "headColor", "#CBD5E1"));
  ui->head = Stretch(s, "head", &headBack->transform())->gameObject().AddComponent<platform::RawImage>();
  // The portrait is only shown, so it must not catch presses.
  ui->head->raycastTarget = false;
  ui->btn_login =
      MakeButton(s, "btn_login", &me->transform(), {70, 0}, {560, 120}, "button", "FB Login", 48).button;
  ui->me_login_text_color = C(cfg, "loginTextColor", "#FFFFFF");
  ui->me_price_text_color = C(cfg, "priceTextColor", "#FFE27A");
  ui->picture = S(cfg, "picture", "");
  // A picture address in the social login settings wins over the one in the scene values. Both a
  // missing service and an empty address keep the scene's value.
  if (auto* social = platform::Context::Get<platform::SocialLogin>())
    if (!social->settings().pictureUrl.empty()) ui->picture = social->settings().pictureUrl;
  ui->pictureTimeoutSeconds = F(cfg, "pictureTimeoutSeconds", 10);
  (void)ink;
  return ui;
}

// The builder runs later, when a row is wanted, and perhaps often. The colours are therefore read
// once here and captured by value; a captured reference to the values would outlive the local
// object in Build.
void RegisterRowTemplate(Scene& scene, const std::string& name, const json& all) {
  const json& cfg = Obj(all, "winners");
  const Color ink = C(cfg, "textColor", "#2B2B3A");
  const Color price = C(cfg, "rowPriceColor", "#15803D");
  scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) {
    // The columns fill the width of 860 without overlapping: rank -415 to -325, name -320 to 20,
    // date 20 to 140, time 145 to 275, price 275 to 425. Widening one means moving its neighbours.
    RectTransform* rt = CenterRect(s, "RankingListItem", parent, {0, 0}, {860, 96});
    TintedImage(rt, "white", Color::FromHex("#FFFFFF"));
    auto* item = rt->gameObject().AddComponent<Plonq::RankingListItem>();
    Transform* t = &rt->transform();
    item->ranking = Label(s, "ranking", t, {-370, 0}, {90, 80}, 40, ink);
    item->name = Label(s, "name", t, {-150, 0}, {340, 80}, 38, ink);
    item->date = Label(s, "date", t, {80, 0}, {120, 80}, 34, ink);
    item->time = Label(s, "time", t, {210, 0}, {130, 80}, 34, ink);
    item->price = Label(s, "price", t, {350, 0}, {150, 80}, 38, price);
    return &rt->gameObject();
  });
}

// The dialog's two templates share one copy of the values.
void RegisterDialogTemplate(Scene& scene, const char* name, const std::shared_ptr<const json>& values,
                            bool china, const std::string& rowTemplate) {
  // The capture copies the shared pointer and the row template's name, so the values live as long
  // as the template does, well after Build has returned.
  scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) -> GameObject* {
    const json& all = *values;
    const json& cfg = Obj(all, "dialog");
    const json& texts = Obj(all, china ? "textsChina" : "texts");
    // Stays open until the template returns, so the whole tree and the wiring at the end fall
    // within one build scope.
    Scene::BuildScope build(s);
    RectTransform* root = Stretch(s, "GiftCardDialog", parent);
    GameObject& go = root->gameObject();
    // First, so its wake hides the panels before any of them wakes.
    auto* dialog = go.AddComponent<GiftCardDialog>();
    auto* canvas = go.AddComponent<platform::Canvas>();
    // A nested canvas follows its parent's sorting unless this is set. With the default orders the
    // dialog, at 400, then draws above the root canvas at 300 and its money widget.
    canvas->overrideSorting = true;
    canvas->sortingOrder = I(cfg, "sortingOrder", 400);
    // The dim cover takes every press while the dialog is up.
    TintedImage(root, "white", C(cfg, "dimColor", "#000000B0"), true);
    auto* anim = go.AddComponent<platform::FrameAnimator>();
    const float showSeconds = F(cfg, "showSeconds", 0.2f);
    anim->AddState("Idle", 1, true);
    // The show state passes on to Idle by itself, while hide names no successor.
    anim->AddState("show", showSeconds, false, "Idle");
    anim->AddState("hide", F(cfg, "hideSeconds", 0.15f), false);
    anim->defaultState = "Idle";
    anim->Play("Idle");

    Transform* t = &go.transform();
    // Every page is built with the dialog, including those a player may never open, so none of the
    // pointers handed over below is null.
    GiftCardUI* card = BuildCardPanel(s, t, all, china);
    SubmitUI* submit = BuildSubmit(s, t, all, texts);
    SubmitConfigUI* config = BuildConfig(s, t, all, texts);
    SubmitSuccessUI* success = BuildSuccess(s, t, all, texts);
    WarningUI* warning = BuildWarning(s, t, all, texts);
    Plonq::RankingListUI* ranking = BuildRanking(s, t, all, texts, rowTemplate);

    const json& toast = Obj(all, "toast");
    RectTransform* line =
        CenterRect(s, "TipsUI", t, V2(toast, "position", {0, -700}), V2(toast, "size", {860, 120}));
    AddImage(line, "toast_bg");
    auto* tips = line->gameObject().AddComponent<Plonq::TipsUI>();
    tips->text = AddText(Stretch(s, "text", &line->transform(), 16), F(toast, "fontSize", 42), Color::white(),
                         "", TextAnchor::MiddleCenter, true);

    dialog->anim = anim;
    // Reads the same key and default as the hide state above; the two must stay equal, or the
    // dialog's idea of the closing time no longer matches the animation.
    dialog->hidingAnimation = F(cfg, "hideSeconds", 0.15f);
    dialog->isTop = false;
    // Five pages are handed over twice, as the object to switch on and off and further down as the
    // typed component; the toast and the winners page go over as components only.
    dialog->cardUI = &card->gameObject();
    dialog->submitUI = &submit->gameObject();
    dialog->configUI = &config->gameObject();
    dialog->successUI = &success->gameObject();
    dialog->warningUI = &warning->gameObject();
    dialog->tipsUI = tips;
    dialog->rankingListUI = ranking;
    dialog->card = card;
    dialog->submit = submit;
    dialog->config = config;
    dialog->success = success;
    dialog->warning = warning;
    return &go;
  });
}

// The balance counter that stays on screen. It hangs on the top right corner: with the default
// position -170 and width 300 its right edge lies 20 units inside the screen.
GiftMoneyUI* BuildMoneyWidget(Scene& s, Transform* root, const json& all) {
  const json& cfg = Obj(all, "moneyWidget");
  RectTransform* rt = Rect(s, "GiftMoneyUI", root, {1, 1}, {0.5f, 0.5f}, V2(cfg, "position", {-170, -300}),
                           V2(cfg, "size", {300, 110}));
  // A fully transparent image draws nothing but gives the whole widget an area that takes presses.
  TintedImage(rt, "white", Color::clear(), true);
  RectTransform* money = Stretch(s, "moneyObj", &rt->transform());
  AddImage(money, S(cfg, "look", "counter_bg"), true);
  // The button sits on moneyObj, so hiding that object removes the counter and its press area
  // together and leaves the notice button, its sibling, unaffected.
  auto* btnMoney = money->gameObject().AddComponent<platform::Button>();
  AddImage(Rect(s, "Icon", &money->transform(), {0, 0.5f}, {50, 0}, {80, 80}), "icon_money");
  platform::Text* txt = AddText(CenterRect(s, "txtMoney", &money->transform(), {40, 0}, {200, 100}),
                                F(cfg, "fontSize", 44), Color::white(), "", TextAnchor::MiddleCenter, true);
  // Reads the same size as the widget, so the notice covers the counter exactly; it starts hidden
  // as the alternative to it.
  Btn warning = MakeButton(s, "btnWarning", &rt->transform(), {0, 0}, V2(cfg, "size", {300, 110}),
                           "button_red", S(cfg, "warningText", "! NOTICE"), F(cfg, "fontSize", 44));
  warning.button->gameObject().SetActive(false);
  auto* ui = rt->gameObject().AddComponent<GiftMoneyUI>();
  ui->moneyObj = &money->gameObject();
  ui->txtMoney = txt;
  ui->BtnMoney = btnMoney;
  ui->btnWarning = warning.button;
  return ui;
}

}  // namespace

// Call once for a scene, before any dialog is opened: the dialogs need the parent and the
// templates set up here.
void RewardSdkScene::Build(Scene& scene) {
  const json all = Load(kConfigPath, "reward SDK scene");
  Scene::BuildScope build(scene);
  const json& canvasCfg = Obj(all, "canvas");
  GameObject* rootGo = scene.CreateObject("RewardSdkUI");
  auto* canvas = rootGo->AddComponent<platform::Canvas>();
  canvas->sortingOrder = I(canvasCfg, "sortingOrder", 300);
  auto* scaler = rootGo->AddComponent<platform::CanvasScaler>();
  // The positions and sizes in this code are in units of this reference screen. A match of 0.5
  // weighs width and height equally when the real screen has another shape.
  scaler->referenceResolution = V2(canvasCfg, "referenceResolution", {1080, 1920});
  scaler->matchWidthOrHeight = F(canvasCfg, "matchWidthOrHeight", 0.5f);
  Transform* root = &rootGo->transform();
  // A static pointer to an object of this scene; building another scene replaces it.
  GiftCardDialog::dialogParent = rootGo;

  // Read once and passed on, so the name the row is registered under and the name the winners page
  // asks for cannot differ.
  const std::string rowTemplate = S(Obj(all, "winners"), "rowTemplate", "RankingListItem");
  RegisterRowTemplate(scene, rowTemplate, all);
  // The templates outlive the local values, so they share this copy instead of referring to the
  // local object.
  const auto values = std::make_shared<const json>(all);
  RegisterDialogTemplate(scene, GiftCardDialog::kForeignTemplate, values, false, rowTemplate);
  RegisterDialogTemplate(scene, GiftCardDialog::kChinaTemplate, values, true, rowTemplate);
  BuildMoneyWidget(scene, root, all);
#ifdef PLONQ_DEV_TOOLS
  Plonq::RewardCardSDK_Demo::Register(scene, root, Obj(all, "demo"));
#endif
}

}  // namespace Quenbrook::Sdk::Gift
