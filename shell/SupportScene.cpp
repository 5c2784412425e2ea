/*
 * Builds the support pages, the rating dialog and the reward list as object trees, with sizes,
 * texts and looks read from JSON and fallbacks given beside the keys. RegisterTemplates stores
 * builders that run later, when a template is instantiated, and share one loaded configuration;
 * BuildRewardList loads its own copy and builds at once. Apart from the rating dialog, the
 * builders start from MakePage for the cover, panel and title, add the page's component, then fill
 * its public references with the buttons, texts and scroll views they create. Behaviour stays in
 * those components; the code here lays out and connects.
 */
#include "shell/SupportScene.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/resources/JsonRead.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shell/Appraise.h"
#include "shell/AppraiseManager.h"
#include "shell/ContactUsUI.h"
#include "shell/MoreUI.h"
#include "shell/PrivacyPolicyUI.h"
#include "shell/RewardListUI.h"
#include "shell/SettingsUI.h"
#include "shell/TermsOfServiceUI.h"

namespace Plonq {
namespace {

using nlohmann::json;
using platform::GameObject;
using platform::JsonRead;
using platform::RectTransform;
using platform::Scene;
using platform::TextAnchor;
using platform::Transform;
using platform::Vec2;
using namespace SceneBuild;
using namespace SceneValues;

// Loads anew on every call, so callers keep the result and pass it down to the helpers instead of
// calling this per value.
json LoadConfig() { return SceneValues::Load("scene/support", "support scene"); }

// A full-screen page: a dimmed cover that takes every press, a panel and a title.
struct Page {
  // `go` is the root that receives the page's component and is returned to the caller; `panel` is
  // the parent for the page's own content, so that content sits above the cover.
  GameObject* go = nullptr;
  Transform* panel = nullptr;
};

// The look shared by the pages comes from "common"; the caller passes the title and panel size
// because those differ per page. The same size must go to CloseButton, which computes its corner
// from it.
Page MakePage(Scene& s, Transform* parent, const std::string& name, const json& all, const std::string& title,
              Vec2 panelSize) {
  const json common = JsonRead::Object(all, "common");
  RectTransform* root = Stretch(s, name, parent);
  // SupportPage::Cg() searches the page's own object, so the group belongs on the root beside the
  // page's component. On the panel it would not be found there, and the cover would stay out of
  // the fade.
  root->gameObject().AddComponent<platform::CanvasGroup>();
  AddImage(root, S(common, "cover", "white"), true)->setColor({0, 0, 0, F(common, "coverAlpha", 0.6f)});
  RectTransform* panel = Rect(s, "Panel", &root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
  AddImage(panel, S(common, "panelLook", "panel"), true);
  // The title hangs 40 below the panel's top edge and leaves 100 free on either side: a panel 860
  // wide gives a title 660 wide.
  AddText(Rect(s, "Title", &panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {panelSize.x - 200, 100}),
          F(common, "titleSize", 64), C(common, "titleColor", "#FFE27A"), title);
  return {&root->gameObject(), &panel->transform()};
}

// `pos` is measured from the parent's centre, with positive y upwards. The label is a stretched
// child, so it follows the button's size; an empty label creates no Text object at all.
platform::Button* MakeButton(Scene& s, Transform* parent, const std::string& name, const std::string& label,
                             Vec2 pos, Vec2 size, const std::string& look, float fontSize = 48) {
  RectTransform* rt = Rect(s, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  AddImage(rt, look, true);
  auto* button = rt->gameObject().AddComponent<platform::Button>();
  if (!label.empty())
    AddText(Stretch(s, "Text", &rt->transform()), fontSize, platform::Color::FromHex("#FFFFFF"), label);
  return button;
}

// Places the button 20 inside the panel's top right corner, converted to an offset from the
// centre. For a panel of 860 x 1100 and a button of 110 x 110, x is 430 - 55 - 20 = 355 and y is
// 550 - 55 - 20 = 475.
platform::Button* CloseButton(Scene& s, Transform* panel, const json& all, Vec2 panelSize) {
  const json common = JsonRead::Object(all, "common");
  const Vec2 size = V2(common, "closeSize", {110, 110});
  return MakeButton(s, panel, "btnClose", "X",
                    {panelSize.x * 0.5f - size.x * 0.5f - 20, panelSize.y * 0.5f - size.y * 0.5f - 20}, size,
                    S(common, "closeLook", "button_red"), 56);
}

GameObject* BuildMore(Scene& s, Transform* parent, const json& all) {
  const json cfg = JsonRead::Object(all, "more");
  const Vec2 size = V2(cfg, "panelSize", {860, 1100});
  Page page = MakePage(s, parent, "MoreUI", all, S(cfg, "title", "More"), size);
  auto* ui = page.go->AddComponent<MoreUI>();
  ui->btnClose = CloseButton(s, page.panel, all, size);
  const Vec2 button = V2(cfg, "buttonSize", {620, 150});
  // The y of the first button's centre; the others follow downwards by `step`. The defaults give
  // 260, 70, -120 and -310, and with a height of 150 that leaves gaps of 40. A `step` below the
  // button height makes them overlap.
  const float top = F(cfg, "firstButtonY", 260);
  const float step = F(cfg, "buttonStep", 190);
  const std::string look = S(cfg, "buttonLook", "button");
  ui->btnRedeem = MakeButton(s, page.panel, "btnRedeem", S(cfg, "redeem", "Redeem"), {0, top}, button, look);
  ui->btnPowerball = MakeButton(s, page.panel, "btnPowerball", S(cfg, "powerball", "Powerball"),
                                {0, top - step}, button, look);
  ui->btnSettings = MakeButton(s, page.panel, "btnSettings", S(cfg, "settings", "Settings"),
                               {0, top - 2 * step}, button, look);
  ui->btnContactUs = MakeButton(s, page.panel, "btnContactUs", S(cfg, "contactUs", "Contact Us"),
                                {0, top - 3 * step}, button, look);
  return page.go;
}

GameObject* BuildSettings(Scene& s, Transform* parent, const json& all) {
  const json cfg = JsonRead::Object(all, "settings");
  const Vec2 size = V2(cfg, "panelSize", {860, 760});
  Page page = MakePage(s, parent, "SettingsUI", all, S(cfg, "title", "Settings"), size);
  auto* ui = page.go->AddComponent<SettingsUI>();
  ui->btnClose = CloseButton(s, page.panel, all, size);
  const Vec2 button = V2(cfg, "buttonSize", {620, 150});
  const std::string look = S(cfg, "buttonLook", "button");
  ui->btnTermsOfService = MakeButton(s, page.panel, "btnTermsOfService", S(cfg, "terms", "Terms of Service"),
                                     {0, F(cfg, "firstButtonY", 90)}, button, look, 44);
  // One step below the first button: 90 - 190 = -100 with the defaults. Both buttons use a smaller
  // font, 44 instead of MakeButton's 48.
  ui->btnPrivacyPolicy =
      MakeButton(s, page.panel, "btnPrivacyPolicy", S(cfg, "privacy", "Privacy Policy"),
                 {0, F(cfg, "firstButtonY", 90) - F(cfg, "buttonStep", 190)}, button, look, 44);
  return page.go;
}

// Serves pages that differ only in title and text: `key` picks those from the configuration, while
// the layout comes from the shared "textPage" section. PageT must have `btnClose` and `content`.
// `name` is the object's name and also the title when the configuration has none.
template <class PageT>
GameObject* BuildTextPage(Scene& s, Transform* parent, const json& all, const char* key, const char* name) {
  const json cfg = JsonRead::Object(all, key);
  const json common = JsonRead::Object(all, "textPage");
  const Vec2 size = V2(common, "panelSize", {960, 1600});
  Page page = MakePage(s, parent, name, all, S(cfg, "title", name), size);
  auto* ui = page.go->AddComponent<PageT>();
  ui->btnClose = CloseButton(s, page.panel, all, size);

  const Vec2 viewSize = V2(common, "viewSize", {860, 1360});
  RectTransform* view = Rect(s, "View", page.panel, {0.5f, 0}, {0.5f, 0}, {0, 40}, viewSize);
  view->gameObject().AddComponent<platform::RectMask2D>();
  AddImage(view, S(common, "viewLook", "white"), true)->setColor({1, 1, 1, 0.06f});
  // Each string in the array becomes a paragraph followed by a blank line. Entries of another type
  // are skipped, and a missing or non-array "text" leaves the body empty while the page is still
  // built.
  std::string body;
  if (const json* lines = JsonRead::Find(cfg, "text"); lines && lines->is_array())
    for (const json& l : *lines)
      if (l.is_string()) body += l.get<std::string>() + "\n\n";
  const float width = viewSize.x - 40;
  // The height of 100 is only provisional: the text wraps to the width set here, and its real
  // height can be asked for only once the text exists.
  RectTransform* content = Rect(s, "Content", &view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {width, 100});
  platform::Text* text = AddText(content, F(common, "fontSize", 36), C(common, "textColor", "#FFFFFF"), body,
                                 TextAnchor::UpperLeft, true);
  text->bold = false;
  // Measured after bold is switched off, because the weight changes the wrapping. The view's
  // height is the minimum: with a view of 1360, a text of 2000 gives 2040 and 680 to scroll, while
  // one of 500 gives 1360 and nothing to scroll.
  content->setSizeDelta({width, std::max(viewSize.y, text->preferredHeight() + 40)});
  auto* scroll = view->gameObject().AddComponent<platform::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = platform::ScrollRect::MovementType::Clamped;
  scroll->setContent(content);
  ui->content = scroll;
  return page.go;
}

GameObject* BuildContact(Scene& s, Transform* parent, const json& all) {
  const json cfg = JsonRead::Object(all, "contactUs");
  const Vec2 size = V2(cfg, "panelSize", {860, 760});
  Page page = MakePage(s, parent, "ContactUsUI", all, S(cfg, "title", "Contact Us"), size);
  auto* ui = page.go->AddComponent<ContactUsUI>();
  ui->btnClose = CloseButton(s, page.panel, all, size);
  ui->targetEmail = S(cfg, "targetEmail", "support@plonq.invalid");
  // Passes the component's own default as the fallback, so a configuration without this key leaves
  // the subject unchanged.
  ui->defaultSubject = S(cfg, "defaultSubject", ui->defaultSubject.c_str());
  platform::Text* hint =
      AddText(Rect(s, "Hint", page.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {760, 160}), 40,
              platform::Color::FromHex("#DDE6FF"), S(cfg, "hint", "Questions or problems? Write to us:"),
              TextAnchor::MiddleCenter, true);
  hint->bold = false;
  // Shows the value stored in `targetEmail`, so that field has to be filled before this line.
  ui->txtEmail = AddText(Rect(s, "txtEmail", page.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {760, 80}), 42,
                         platform::Color::FromHex("#FFE27A"), ui->targetEmail);
  ui->btnOk = MakeButton(s, page.panel, "btnOk", S(cfg, "ok", "Send mail"), {0, -200}, {520, 150},
                         S(cfg, "buttonLook", "button_green"));
  return page.go;
}

// Builds its own root instead of using MakePage: this dialog has no CanvasGroup, and its panel is
// handed to the component as `Panrt`.
GameObject* BuildRating(Scene& s, Transform* parent, const json& all) {
  const json cfg = JsonRead::Object(all, "rating");
  RectTransform* root = Stretch(s, "UIGrade", parent);
  AddImage(root, "white", true)->setColor({0, 0, 0, F(cfg, "coverAlpha", 0.6f)});
  const Vec2 size = V2(cfg, "panelSize", {880, 760});
  RectTransform* panel = Rect(s, "Panrt", &root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  AddImage(panel, S(cfg, "panelLook", "panel"), true);
  AddText(Rect(s, "Title", &panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -50}, {700, 100}),
          F(cfg, "titleSize", 50), platform::Color::FromHex("#FFE27A"),
          S(cfg, "title", "Enjoying the game?"));
  platform::Text* ask =
      AddText(Rect(s, "Ask", &panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -170}, {760, 120}), 40,
              platform::Color::FromHex("#DDE6FF"), S(cfg, "ask", "Tap a star to rate us!"),
              TextAnchor::MiddleCenter, true);
  ask->bold = false;
  auto* dialog = root->gameObject().AddComponent<Appraise::Appraise>();
  dialog->Panrt = &panel->transform();
  // At least one star, so the dialog can be answered, and at most ten whatever the configuration
  // says.
  const int stars = std::clamp(I(cfg, "stars", 5), 1, 10);
  const Vec2 starSize = V2(cfg, "starSize", {130, 130});
  const float gap = F(cfg, "starGap", 20);
  // Centres the row on the panel. Five stars of 130 with a gap of 20 are 150 apart, so `left` is
  // -(4 * 150) / 2 = -300 and the centres run -300, -150, 0, 150, 300.
  const float left = -(static_cast<float>(stars - 1) * (starSize.x + gap)) * 0.5f;
  for (int i = 0; i < stars; ++i) {
    RectTransform* star = Rect(s, "Star" + std::to_string(i), &panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                               {left + static_cast<float>(i) * (starSize.x + gap), 20}, starSize);
    AddImage(star, S(cfg, "starOff", "star_off"), true);
    star->gameObject().AddComponent<platform::Button>();
    // The lit look is a separate child covering the unlit star, so lighting a star means
    // activating this object. It starts inactive, which shows the star as off.
    RectTransform* lit = Stretch(s, "Lit", &star->transform());
    AddImage(lit, S(cfg, "starOn", "star_on"));
    lit->gameObject().SetActive(false);
    auto* item = star->gameObject().AddComponent<Appraise::XingItem>();
    // Zero-based and equal to the star's position in `starList`, since both come from the same
    // loop; keep them in step when changing the order.
    item->index = i;
    dialog->starList.emplace_back(&star->gameObject());
  }
  dialog->determineBtn = MakeButton(s, &panel->transform(), "determineBtn", S(cfg, "confirm", "Rate"),
                                    {0, -220}, {460, 140}, S(cfg, "confirmLook", "button_green"));
  dialog->closeBtn = CloseButton(s, &panel->transform(), all, size);
  return &root->gameObject();
}

}  // namespace

// Only registers: no page object is created here. Each stored builder holds a share of the
// configuration, which therefore outlives this call for as long as a template may still be built.
void SupportScene::RegisterTemplates(Scene& scene) {
  // One copy of the values for all the pages' builders.
  const auto cfg = std::make_shared<const json>(LoadConfig());
  const json names = JsonRead::Object(*cfg, "templates");
  // `build` is a plain function pointer, so the lambdas passed for the text pages must not capture
  // anything. The "templates" section can replace an address; the fallback for "terms" equals
  // TermsOfServiceUI::Path, so change those two together.
  auto reg = [&](const char* key, const char* fallback,
                 GameObject* (*build)(Scene&, Transform*, const json&)) {
    // Captures by value because the callback runs after this function has returned; `names` and
    // `reg` are gone by then.
    scene.RegisterTemplate(S(names, key, fallback),
                           [cfg, build](Scene& s, Transform* parent) { return build(s, parent, *cfg); });
  };
  reg("more", "Support/MoreUI", BuildMore);
  reg("settings", "Support/SettingsUI", BuildSettings);
  reg("terms", "Support/TermsOfServiceUI", [](Scene& s, Transform* p, const json& c) {
    return BuildTextPage<TermsOfServiceUI>(s, p, c, "terms", "TermsOfServiceUI");
  });
  reg("privacy", "Support/PrivacyPolicyUI", [](Scene& s, Transform* p, const json& c) {
    return BuildTextPage<PrivacyPolicyUI>(s, p, c, "privacy", "PrivacyPolicyUI");
  });
  reg("contactUs", "Support/ContactUsUI", BuildContact);
  reg("rating", "PingFen/UIGrade", BuildRating);
}

// Creates a fixed number of rows up front and leaves their texts empty, to be filled through
// `ReeardItemlist`.
RewardListUI* SupportScene::BuildRewardList(Scene& scene, Transform* parent) {
  const json all = LoadConfig();
  const json cfg = JsonRead::Object(all, "rewardList");
  const Vec2 size = V2(cfg, "panelSize", {960, 1500});
  Page page = MakePage(scene, parent, "RewardListUI", all, S(cfg, "title", "Rewards"), size);
  auto* ui = page.go->AddComponent<RewardListUI>();
  ui->btnClose = CloseButton(scene, page.panel, all, size);
  const Vec2 viewSize = V2(cfg, "viewSize", {880, 1280});
  RectTransform* view = Rect(scene, "View", page.panel, {0.5f, 0}, {0.5f, 0}, {0, 40}, viewSize);
  view->gameObject().AddComponent<platform::RectMask2D>();
  AddImage(view, "white", true)->setColor({1, 1, 1, 0.05f});
  // Zero is allowed and gives an empty list; 50 caps the number of objects created.
  const int rows = std::clamp(I(cfg, "rows", 10), 0, 50);
  const float rowH = F(cfg, "rowHeight", 130);
  // Never shorter than the view. Ten rows of 130 need 1300 against a view of 1280, so 20 can be
  // scrolled; five rows would need 650 and the content stays at 1280.
  RectTransform* content = Rect(scene, "Content", &view->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0},
                                {viewSize.x, std::max(viewSize.y, rowH * static_cast<float>(rows))});
  for (int i = 0; i < rows; ++i) {
    // Rows hang from the content's top edge, so y goes down: 0, -130, -260 and so on. Each is 10
    // less than the row height, which leaves the gap between neighbours.
    RectTransform* row = Rect(scene, "ReeardItem" + std::to_string(i), &content->transform(), {0.5f, 1},
                              {0.5f, 1}, {0, -rowH * static_cast<float>(i)}, {viewSize.x - 20, rowH - 10});
    AddImage(row, S(cfg, "rowLook", "tixian_tile_bg"));
    auto* item = row->gameObject().AddComponent<ReeardItem>();
    RectTransform* icon =
        Rect(scene, "Icon_img", &row->transform(), {0, 0.5f}, {0.5f, 0.5f}, {70, 0}, {90, 90});
    item->Icon_img = AddImage(icon, "white");
    item->Tip_txt =
        AddText(Rect(scene, "Tip_txt", &row->transform(), {0, 0.5f}, {0, 0.5f}, {140, 0}, {460, 90}), 40,
                platform::Color::FromHex("#FFFFFF"), "", TextAnchor::MiddleLeft);
    item->Pro_txt =
        AddText(Rect(scene, "Pro_txt", &row->transform(), {1, 0.5f}, {1, 0.5f}, {-30, 0}, {220, 90}), 40,
                platform::Color::FromHex("#FFE27A"), "", TextAnchor::MiddleRight);
    // Added from top to bottom, so an index in the list is also the row's place on screen.
    ui->ReeardItemlist.emplace_back(item);
  }
  auto* scroll = view->gameObject().AddComponent<platform::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = platform::ScrollRect::MovementType::Clamped;
  scroll->setContent(content);
  ui->sr = scroll;
  page.go->SetActive(false);
  return ui;
}

}  // namespace Plonq
