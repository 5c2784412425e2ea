/*
 * Sets up the scratch-card feature from one JSON config when the scene is built. Build registers
 * two factories, one for a reward cell and one for the whole page; they run later, whenever a
 * template is instantiated, so each keeps its own copy of the config values it reads. The board
 * entry and its background are instead created at once under the main screen, if there is one. Two
 * callbacks stored in GameManager's view parts then open and close the page through
 * ScrapingCardMgr. Numbers that later code divides by or compares against are clamped or checked
 * here, so a bad config falls back instead of reaching the drag code.
 */
#include "minigames/scratch_card/ScratchCardScene.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "minigames/scratch_card/RewardItem.h"
#include "minigames/scratch_card/ScrapingCardMgr.h"
#include "minigames/scratch_card/ScrapingCardSystem.h"
#include "minigames/scratch_card/Scratchers.h"
#include "minigames/scratch_card/ScratchersEnterBtn.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/resources/JsonRead.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FrameAnimator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {
using nlohmann::json;
using platform::GameObject;
using platform::Log;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using namespace SceneBuild;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/scratch_card";
constexpr const char* kPageTemplate = "ScrapingCardSystem";

// A whole-number pair read as a range: both ends at least 0, the lower end first.
std::array<int32_t, 2> Range(const json& j, std::string_view key, std::array<int32_t, 2> fallback) {
  // A missing key is a normal case and falls back silently; only a value that is present but
  // malformed is logged.
  const json* v = platform::JsonRead::Find(j, key);
  if (!v) return fallback;
  // A number written with a decimal point, such as 10000.0, is parsed as a float and refused too.
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number_integer() || !(*v)[1].is_number_integer()) {
    Log::Warning("scratch-card scene: " + std::string(key) +
                 " is not a pair of whole numbers; the default is used");
    return fallback;
  }
  // Read as 64-bit so that an oversized number meets the limit before it is narrowed: 3000000000
  // is refused here instead of wrapping to a negative int32_t.
  const int64_t lo = (*v)[0].get<int64_t>(), hi = (*v)[1].get<int64_t>();
  constexpr int64_t kMax = 10'000'000;
  // Equal ends pass, so [1000, 1000] is a valid range of one value.
  if (lo < 0 || hi < lo || hi > kMax) {
    Log::Warning("scratch-card scene: " + std::string(key) + " is out of range; the default is used");
    return fallback;
  }
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

// Registers the factory for one cell. Everything it needs is read from the config up front, apart
// from the count's text settings, which are read again for each cell made.
void RegisterCellTemplate(Scene& scene, const json& cfg) {
  const json& cell = Obj(cfg, "cell");
  const Vec2 size = V2(cell, "size", {270, 270});
  const std::string bg = S(cell, "look", "sc_cell_bg");
  const json& count = Obj(cell, "count");
  const Vec2 iconPos = V2(cell, "iconPosition", {0, 30});
  // Capturing by copy also copies the JSON object that `count` refers to. A reference would
  // dangle, because the config is a local of Build and is gone by the time the page asks for
  // cells.
  scene.RegisterTemplate(S(cfg, "itemPref", "ScrapingRewardItem"), [=](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "RewardItem", parent, {0.5f, 0.5f}, {0, 0}, size);
    // The cell's pictures are added with false as their last argument so that they take no
    // presses; strokes belong to the cover layer above them.
    AddImage(rt, bg, false);
    RectTransform* iconRt = Rect(s, "icon", &rt->transform(), {0.5f, 0.5f}, iconPos, {100, 100});
    platform::Image* icon = AddImage(iconRt, "sc_item_null", false);
    RectTransform* countRt = Rect(s, "count", &rt->transform(), {0.5f, 0}, V2(count, "position", {0, 50}),
                                  V2(count, "size", {260, 70}));
    platform::Text* text = AddTextFrom(countRt, count, 50, "#7A3E00", true);
    // Keeps the amount on a single line even when it is wider than its box.
    text->wrap = false;
    // RewardItem gets direct references to its icon and text, so the names of the child objects
    // carry no meaning for it and can change.
    auto* item = rt->gameObject().AddComponent<RewardItem>();
    item->icon = icon;
    item->count = text;
    return &rt->gameObject();
  });
}

// Registers the cell factory first and then the page factory, so both templates exist before a
// page can be made from them.
void RegisterPageTemplate(Scene& scene, const json& cfg) {
  RegisterCellTemplate(scene, cfg);
  // The config is captured by value because this runs after Build has returned. The references
  // taken inside, such as `page` and `card`, point into that copy and must not be kept beyond the
  // call.
  scene.RegisterTemplate(kPageTemplate, [cfg](Scene& s, Transform* parent) {
    const json& page = Obj(cfg, "page");
    RectTransform* root = Stretch(s, "ScrapingCardSystem", parent);
    GameObject& go = root->gameObject();
    auto* canvas = go.AddComponent<platform::Canvas>();
    // Gives the page its own sorting order instead of the one inherited from its parent canvas, so
    // its place over the board is set by the config and not by where it is parented.
    canvas->overrideSorting = true;
    canvas->sortingOrder = I(page, "sortingOrder", 60);
    go.AddComponent<platform::CanvasGroup>();
    // The page's background takes every press, so nothing reaches the board behind it.
    AddImage(root, S(page, "background", "sc_page_bg"), true);

    const json& title = Obj(page, "title");
    AddTextFrom(Rect(s, "Title", &go.transform(), {0.5f, 1}, V2(title, "position", {0, -260}),
                     V2(title, "size", {900, 120})),
                title, 84, "#FFE27A", true);
    const json& count = Obj(page, "count");
    platform::Text* countTxt =
        AddTextFrom(Rect(s, "countTxt", &go.transform(), {0.5f, 1}, V2(count, "position", {0, -370}),
                         V2(count, "size", {600, 80})),
                    count, 56, "#FFFFFF", true);

    const json& back = Obj(page, "back");
    RectTransform* backRt = Rect(s, "btnBack", &go.transform(), {0, 1}, V2(back, "position", {100, -130}),
                                 V2(back, "size", {120, 120}));
    AddImage(backRt, S(back, "look", "sc_btn_back"), true);
    auto* btnBack = backRt->gameObject().AddComponent<platform::Button>();

    const json& card = Obj(page, "card");
    const Vec2 cardPos = V2(card, "position", {0, 60});
    RectTransform* frame =
        Rect(s, "Card", &go.transform(), {0.5f, 0.5f}, cardPos, V2(card, "size", {980, 1100}));
    AddImage(frame, S(card, "look", "sc_card_frame"), false);
    const Vec2 area = V2(card, "areaSize", {880, 880});
    // The cells, the cover and the mask button all use this position and area, so they overlap
    // exactly. Changing one alone would leave cells uncovered or strokes landing beside the cover.
    const Vec2 areaPos = V2(card, "areaPosition", {0, -50});
    const json& cardTitle = Obj(card, "title");
    AddTextFrom(Rect(s, "CardTitle", &frame->transform(), {0.5f, 1}, V2(cardTitle, "position", {0, -60}),
                     V2(cardTitle, "size", {900, 90})),
                cardTitle, 60, "#7A3E00", true);

    // The cells' parent sits at local zero of its own area, which is where a deal puts it back.
    RectTransform* cells = Rect(s, "Cells", &frame->transform(), {0.5f, 0.5f}, areaPos, area);
    RectTransform* rewardRoot = Rect(s, "rewardRoot", &cells->transform(), {0.5f, 0.5f}, {0, 0}, area);
    auto* grid = rewardRoot->gameObject().AddComponent<platform::GridLayoutGroup>();
    // The defaults fill the area exactly: three columns of 280 with two gaps of 20 make 880, the
    // default area width. If one of these is changed in the config, the others need to follow.
    grid->cellSize = V2(card, "cellSize", {280, 280});
    grid->spacing = V2(card, "cellSpacing", {20, 20});
    grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    // Three columns turn the nine cells of a deal into a three by three square.
    grid->constraintCount = 3;

    const json& layer = Obj(cfg, "scratchers");
    RectTransform* layerRt = Rect(s, "Scratchers", &frame->transform(), {0.5f, 0.5f}, areaPos, area);
    auto* coverImg = layerRt->gameObject().AddComponent<platform::RawImage>();
    // The cover has to take presses, since the drag handlers that do the scratching sit on this
    // same object.
    coverImg->raycastTarget = true;
    auto* scratchers = layerRt->gameObject().AddComponent<Scratchers>();
    scratchers->cover = coverImg;
    scratchers->foregroundMap = S(layer, "foregroundMap", "sc_cover");
    scratchers->paintBrushMap = S(layer, "paintBrushMap", "sc_brush");
    // The stamp radius is the mask width divided by 100 minus this size, so 99 is the largest
    // value that keeps the divisor at 1 or more.
    scratchers->paintBrushSize = std::clamp(F(layer, "paintBrushSize", 85), 1.0f, 99.0f);
    // A card counts as revealed when its scratched share is greater than this value. At 1 that
    // can't happen by dragging, because the share never exceeds 1.
    scratchers->openPercentage = std::clamp(F(layer, "openPercentage", 0.65f), 0.0f, 1.0f);
    // This is the distance between stamps along a stroke. The lower bound of 1 limits how many
    // stamps one long drag move can cause.
    scratchers->paintBrushLerpIntervalSize =
        std::clamp(F(layer, "paintBrushLerpIntervalSize", 20), 1.0f, 500.0f);
    scratchers->paintBrushColol = C(layer, "paintBrushColor", "#FFFFFF");
    // Read as the enum's number, not its label: 14 is 8x and gives a divisor of 16 - 14 = 2, so an
    // 880 wide layer gets a 440 wide mask.
    const int ratio = I(layer, "ratio", static_cast<int>(BrushResolutionRatio::_8x));
    switch (ratio) {
      case 0:
      case 8:
      case 12:
      case 14:
        scratchers->ratio = static_cast<BrushResolutionRatio>(ratio);
        break;
      // Covers 16, which would make the divisor zero, and numbers the enum doesn't have. Nothing
      // is assigned, so the component keeps its own default of 8x.
      default:
        Log::Warning("scratch-card scene: the mask ratio " + std::to_string(ratio) +
                     " is not usable; 8x is used");
        break;
    }

    const json& hint = Obj(page, "hand");
    RectTransform* handRt = Rect(s, "hand", &frame->transform(), {0.5f, 0.5f}, V2(hint, "position", {0, -50}),
                                 V2(hint, "size", {220, 220}));
    // The hint lies over the cover, so it must not take presses or it would block the first
    // stroke.
    AddImage(handRt, S(hint, "look", "sc_hand"), false);

    RectTransform* maskRt = Rect(s, "maskBtn", &frame->transform(), {0.5f, 0.5f}, areaPos, area);
    // A plain Graphic gives the button an area to be pressed on without adding a picture over the
    // card.
    maskRt->gameObject().AddComponent<platform::Graphic>();
    auto* maskBtn = maskRt->gameObject().AddComponent<platform::Button>();

    const json& ad = Obj(page, "ad");
    // Shared by the ad button, the free button and the tomorrow text. Moving "ad" in the config
    // moves all three, and "tomorrow" has a size but no position of its own.
    const Vec2 adPos = V2(ad, "position", {0, 230});
    RectTransform* adRt = Rect(s, "btnAd", &go.transform(), {0.5f, 0}, adPos, V2(ad, "size", {680, 180}));
    AddImage(adRt, S(ad, "look", "sc_btn_ad"), true);
    AddTextFrom(Stretch(s, "Text", &adRt->transform()), ad, 54, "#FFFFFF", true);
    auto* btnAd = adRt->gameObject().AddComponent<platform::Button>();
    // Takes its size and picture from the "ad" settings as well, so the two buttons can't drift
    // apart in the config.
    RectTransform* freeRt = Rect(s, "btnFree", &go.transform(), {0.5f, 0}, adPos, V2(ad, "size", {680, 180}));
    AddImage(freeRt, S(ad, "look", "sc_btn_ad"), true);
    auto* btnFree = freeRt->gameObject().AddComponent<platform::Button>();

    const json& tomorrow = Obj(page, "tomorrow");
    platform::Text* txtTomorrow = AddTextFrom(
        Rect(s, "txtTomorrow", &go.transform(), {0.5f, 0}, adPos, V2(tomorrow, "size", {900, 160})), tomorrow,
        50, "#FFE27A", true);

    const json& spin = Obj(page, "spinner");
    RectTransform* spinRt = Rect(s, "loadingImage", &go.transform(), {0.5f, 0},
                                 V2(spin, "position", {0, 420}), V2(spin, "size", {120, 120}));
    AddImage(spinRt, S(spin, "look", "sc_spinner"), false);

    // The page component is added once its parts exist, and is then given references to them. A
    // new part needs both a field in ScrapingCardSystem and a line here.
    auto* sys = go.AddComponent<ScrapingCardSystem>();
    sys->btnAd = btnAd;
    sys->btnFree = btnFree;
    sys->btnBack = btnBack;
    sys->maskBtn = maskBtn;
    sys->countTxt = countTxt;
    sys->txtTomorrow = txtTomorrow;
    sys->rewardRoot = &rewardRoot->gameObject();
    // Must read the same key with the same default as RegisterCellTemplate; otherwise the page
    // would ask for a cell template that was never registered.
    sys->itemPref = S(cfg, "itemPref", "ScrapingRewardItem");
    sys->scratchers = scratchers;
    sys->hand = &handRt->gameObject();
    sys->loadingImage = &spinRt->gameObject();
    sys->handTipsTime = std::clamp(F(page, "handTipsTime", 3), 0.0f, 600.0f);
    const json& items = Obj(cfg, "items");
    sys->spSpinItemMoney_EN = S(items, "money", "sc_item_money");
    sys->spSpinItemGoid = S(items, "coin", "sc_item_coin");
    sys->spSpinItemBall = S(items, "ball", "sc_item_ball");
    sys->spSpinItemNull = S(items, "empty", "sc_item_null");
    const json& deal = Obj(cfg, "deal");
    // Starts from the struct's defaults and passes each one as its own fallback, so one bad pair
    // in the config leaves the other three ranges as configured.
    ScrapingCardSystem::DealRanges d;
    d.money2To4 = Range(deal, "money2To4", d.money2To4);
    d.money5To6 = Range(deal, "money5To6", d.money5To6);
    d.goid1To3 = Range(deal, "goid1To3", d.goid1To3);
    d.goid4To7 = Range(deal, "goid4To7", d.goid4To7);
    sys->ranges = d;
    // Closes the loop between the two components: the page drives the layer, and the layer calls
    // back on the first stroke and on the reveal. It comes last because the layer is created
    // before the page component.
    scratchers->page = sys;
    return &go;
  });
}

// The board's entry: the button with its count, red dot and hand, hidden until the gate opens.
void BuildEntry(Scene& scene, MainGameUI* main, const json& cfg) {
  // Unlike the page, the entry is built directly and not from a template, so it exists once for
  // the lifetime of the main screen's objects.
  const json& e = Obj(cfg, "entry");
  RectTransform* rt = Rect(scene, "ScratchersEnterBtn", &main->transform(), {1, 1},
                           V2(e, "position", {-85, -740}), V2(e, "size", {140, 140}));
  AddImage(rt, S(e, "look", "sc_entry"), true);
  auto* button = rt->gameObject().AddComponent<platform::Button>();
  const json& num = Obj(e, "count");
  platform::Text* count = AddTextFrom(Rect(scene, "txtScrapingNum", &rt->transform(), {0.5f, 0},
                                           V2(num, "position", {0, -10}), V2(num, "size", {160, 50})),
                                      num, 36, "#FFFFFF", true);
  count->wrap = false;
  RectTransform* dot = Rect(scene, "redTip", &rt->transform(), {1, 1}, V2(e, "redTipPosition", {-14, -14}),
                            V2(e, "redTipSize", {36, 36}));
  AddImage(dot, S(e, "redTipLook", "sc_red_dot"), false);
  RectTransform* hand = Rect(scene, "Hand", &rt->transform(), {0, 1}, V2(e, "handPosition", {14, -14}),
                             V2(e, "handSize", {60, 60}));
  AddImage(hand, S(e, "handLook", "sc_entry_hand"), false);
  auto* anim = rt->gameObject().AddComponent<platform::FrameAnimator>();
  anim->AddState("idle", 1, true);
  rt->gameObject().AddComponent<ScratchersEnterBtn>();
  // The main screen gets the button itself, while ScratchersEnterBtn sits on the same object.
  main->enterBtn = button;

  const json& bg = Obj(cfg, "boardBackground");
  RectTransform* bgRt = Stretch(scene, "ScrapingCardSystemBg", &main->transform());
  AddImage(bgRt, S(bg, "look", "sc_page_bg"), false);
  // Starts hidden; the main screen holds the reference through which it can be shown.
  bgRt->gameObject().SetActive(false);
  main->ScrapingCardSystemBg = &bgRt->gameObject();
}
}  // namespace

void ScratchCardScene::Build(Scene& scene, UIManager* hub) {
  const json cfg = Load(kConfigPath, "scratch-card scene");
  Scene::BuildScope build(scene);
  // Done even without a hub or a main screen, so the page can still be loaded when the board has
  // no entry to it.
  RegisterPageTemplate(scene, cfg);
  // Both a null hub and a hub without a main screen end up as null here, and the entry is then
  // skipped with a warning.
  MainGameUI* main = hub ? hub->mainGameUI.get() : nullptr;
  if (main)
    BuildEntry(scene, main, cfg);
  else
    Log::Warning("scratch-card scene: no main screen; the board has no scratch-card entry");
  if (hub) {
    // The anchor the cash switch hands to the manager.
    RectTransform* anchor = Stretch(scene, "ScratchCard", &hub->transform());
    anchor->gameObject().SetActive(true);
  }
  // Neither callback captures anything; the manager is asked at the time of the call. They
  // therefore hold no pointer into this scene that could outlive it.
  GameManager::viewParts().showScratchCard = [] { ScrapingCardMgr::Instance().ShowScrapingCard(); };
  // Closing goes through the page's own back handler, so it takes the same path as a press on the
  // back button. With no page present it does nothing.
  GameManager::viewParts().closeScratchCard = [] {
    if (ScrapingCardSystem* page = ScrapingCardMgr::Instance().scrapingCardSystem.get())
      page->OnClickBackBtn();
  };
}

}  // namespace Plonq
