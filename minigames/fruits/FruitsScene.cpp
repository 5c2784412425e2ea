/*
 * Turns the fruit config into two scene templates, the fruits page and the flying icon, and wires
 * the feature into the game's shared hooks. The templates are only registered here; their objects
 * are made later, when something instantiates them by address. The redeem page's hooks look up the
 * manager and the page at call time, so they hold no object of one particular scene. A hole's
 * fruit payout runs through a weighted draw, then the saved collection, and last the icon's flight
 * to the board's button.
 */
#include "minigames/fruits/FruitsScene.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "board/BottomSlotsManager.h"
#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "minigames/fruits/FirstItem.h"
#include "minigames/fruits/FruitVolumeItem.h"
#include "minigames/fruits/FruitsManager.h"
#include "minigames/fruits/UIFrite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"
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

constexpr const char* kConfigPath = "scene/fruits";

// The position, size and look passed in are defaults: the same keys in `j` override them. A label
// is created only when `j` has a "text" key, so a button whose picture already carries its caption
// needs no text object.
platform::Button* AddButton(Scene& scene, const std::string& name, Transform* parent, const json& j,
                            Vec2 anchor, Vec2 pos, Vec2 size, const char* look) {
  RectTransform* rt = Rect(scene, name, parent, anchor, V2(j, "position", pos), V2(j, "size", size));
  AddImage(rt, S(j, "look", look), true);
  if (j.contains("text")) AddTextFrom(Stretch(scene, "Text", &rt->transform()), j, 48, "#FFFFFF");
  return rt->gameObject().AddComponent<platform::Button>();
}

// Every row is placed at (0, 0) because the grid layout on the parent moves it to its cell. `i`
// only makes the object name distinct, from FirstItem0 upward.
FirstItem* BuildRow(Scene& s, Transform* parent, const json& item, Vec2 cell, int i) {
  RectTransform* rt = Rect(s, "FirstItem" + std::to_string(i), parent, {0.5f, 0.5f}, {0, 0}, cell);
  auto* row = rt->gameObject().AddComponent<FirstItem>();
  row->Bg_Img = AddImage(rt, S(item, "missing", "fruit_missing"), false);
  // The background takes the atlas picture's own size; the icon sits in a holder of its own.
  RectTransform* holder = Rect(s, "IconHolder", &rt->transform(), {0.5f, 0.5f},
                               V2(item, "iconPosition", {0, 25}), V2(item, "iconSize", {190, 190}));
  RectTransform* icon =
      Rect(s, "Icon_img", &holder->transform(), {0.5f, 0.5f}, {0, 0}, V2(item, "iconSize", {190, 190}));
  row->Icon_img = AddImage(icon, "", false);
  const json& badge = Obj(item, "badge");
  // The badge hangs from the row's top right corner and starts switched off, so a new row shows
  // none until other code turns it on through `Tip_tr`.
  RectTransform* tip = Rect(s, "Tip_tr", &rt->transform(), {1, 1}, V2(badge, "position", {-34, -34}),
                            V2(badge, "size", {64, 64}));
  AddImage(tip, S(badge, "look", "fruit_badge"), false);
  tip->gameObject().SetActive(false);
  row->Tip_tr = &tip->gameObject();
  const json& count = Obj(item, "count");
  RectTransform* num = Rect(s, "Num_txt", &rt->transform(), {0.5f, 0}, V2(count, "position", {0, 30}),
                            V2(count, "size", {260, 60}));
  row->Num_txt = AddTextFrom(num, count, 44, "#5A2D00");
  return row;
}

void RegisterTemplates(Scene& scene, const json& cfg) {
  // The callback runs long after Build has returned, so it captures the config by value. A
  // reference would point to Build's local variable, which is gone by then.
  scene.RegisterTemplate(FruitsManager::UIname, [cfg](Scene& s, Transform* parent) {
    const json& page = Obj(cfg, "page");
    RectTransform* root = Stretch(s, "UIFrite", parent);
    GameObject& go = root->gameObject();
    auto* canvas = go.AddComponent<platform::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = I(page, "sortingOrder", 50);
    // The background takes every press, so nothing reaches the board behind it.
    AddImage(root, S(page, "background", "fruit_page_bg"), true);
    Transform* t = &go.transform();
    const json& title = Obj(page, "title");
    AddTextFrom(
        Rect(s, "Title", t, {0.5f, 1}, V2(title, "position", {0, -150}), V2(title, "size", {900, 120})),
        title, 78, "#FFE27A");
    const json& owned = Obj(page, "owned");
    const Vec2 ownedAt = V2(owned, "position", {0, -265});
    // The label is styled by the same config object as the count beside it. A copy is changed so
    // that only the text differs, while the count below still reads the untouched `owned`.
    json label = owned;
    label["text"] = S(owned, "label", "");
    AddTextFrom(Rect(s, "Label", t, {0.5f, 1}, {ownedAt.x - 90, ownedAt.y}, V2(owned, "size", {900, 70})),
                label, 46, "#FFFFFF");
    // Label and count share one line by fixed offsets from `ownedAt`. With the default x of 0 the
    // label sits at -90 and the count at 360. The count takes only its height from the configured
    // size; its width stays 200.
    platform::Text* tip = AddTextFrom(Rect(s, "tip_txtpro", t, {0.5f, 1}, {ownedAt.x + 360, ownedAt.y},
                                           {200, V2(owned, "size", {900, 70}).y}),
                                      owned, 46, "#30F140");
    const json& grid = Obj(page, "grid");
    const Vec2 gridSize = V2(grid, "size", {1000, 1320});
    // The configured position is the top edge of the grid, so half the height is subtracted to get
    // the centre. With the defaults that is -330 - 660 = -990.
    RectTransform* view =
        Rect(s, "View", t, {0.5f, 1}, V2(grid, "position", {0, -330}) - Vec2{0, gridSize.y * 0.5f}, gridSize);
    AddImage(view, S(grid, "look", "fruit_grid_bg"), false);
    RectTransform* content = Rect(s, "Content", &view->transform(), {0.5f, 0.5f}, {0, 0}, gridSize);
    auto* layout = content->gameObject().AddComponent<platform::GridLayoutGroup>();
    const Vec2 cell = V2(grid, "cellSize", {300, 310});
    layout->cellSize = cell;
    layout->spacing = V2(grid, "spacing", {26, 26});
    layout->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    // The clamp keeps a bad config usable: 0 or a negative column count becomes 1, and 20 becomes
    // 8.
    layout->constraintCount = std::clamp(I(grid, "columns", 3), 1, 8);
    auto* ui = go.AddComponent<UIFrite>();
    // The rows are made once, with the page. UIFrite::Show hides the spare ones but creates none,
    // so the configured number has to cover the whole fruit table. A negative value gives no rows,
    // and 64 is the upper limit.
    const int rows = std::clamp(I(page, "rows", 12), 0, 64);
    const json& item = Obj(page, "item");
    for (int i = 0; i < rows; ++i)
      ui->FirstItems.emplace_back(BuildRow(s, &content->transform(), item, cell, i));
    ui->Content = content;
    ui->tip_txtpro = tip;
    ui->Close_btn =
        AddButton(s, "Close_btn", t, Obj(page, "close"), {1, 1}, {-80, -80}, {110, 110}, "fruit_btn_close");
    ui->Cash_btn =
        AddButton(s, "Cash_btn", t, Obj(page, "cash"), {0.5f, 0}, {0, 170}, {680, 170}, "fruit_btn_cash");
    return &go;
  });
  const Vec2 iconSize = V2(Obj(cfg, "icon"), "size", {140, 140});
  // Only the size is captured, since the icon needs nothing else from the config. It is read once,
  // at registration.
  scene.RegisterTemplate(FruitsManager::IconPre, [iconSize](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "IconPre", parent, {0.5f, 0.5f}, {0, 0}, iconSize);
    AddImage(rt, "", false);
    return &rt->gameObject();
  });
}

// Handles a payout for fruits and passes other types to `previous`. It is a named type rather than
// a lambda so that Build can recognise its own handler inside the std::function when the scene is
// built again.
struct FruitPayout {
  std::function<void(SlotsType, platform::Vec3)> previous;
  void operator()(SlotsType type, platform::Vec3 screenPoint) const {
    if (type != SlotsType::Fruit) {
      if (previous)
        previous(type, screenPoint);
      else
        Log::Warning("holes: nothing pays " + SlotsTypeName(type) + " yet");
      return;
    }
    FruitsManager* fruits = FruitsManager::ins;
    if (!fruits) return;
    const int id = fruits->GetId();
    // An id of 0 means that nothing was drawn, so there is nothing to add or to fly.
    if (id == 0) return;
    // The fruit is added before the button is looked up. Without a board screen or a fruit button
    // the player still gets the fruit and only the flight is left out.
    fruits->AddFruits(id);
    MainGameUI* main = UIManager::ins ? UIManager::ins->mainGameUI.get() : nullptr;
    platform::Button* target = main ? main->freite_btn.get() : nullptr;
    if (target) fruits->FruitMove(screenPoint, id, 250, -50, target->transform().position());
  }
};

// Walks from the manager to the page to its row on every call, because the page may not exist yet
// when the hooks are installed. Any missing link gives null, and the hooks then skip the row.
FruitVolumeItem* PageRow() {
  NewTiXianManager* cash = NewTiXianManager::ins;
  UITiXian* page = cash ? cash->UITiXian.get() : nullptr;
  return page ? page->FruitVolumeItem.get() : nullptr;
}
}  // namespace

// Registers the templates, creates the manager and installs the hooks. The hooks are reached
// through static accessors and replaced on each build, so they go through `FruitsManager::ins`
// instead of capturing `mgr`.
FruitsManager* FruitsScene::Build(Scene& scene, UIManager* hub) {
  const json cfg = Load(kConfigPath, "fruits scene");
  Scene::BuildScope build(scene);
  RegisterTemplates(scene, cfg);
  auto* mgr = scene.CreateObject("FruitsManager")->AddComponent<FruitsManager>();
  (void)hub;

  GameManager::viewParts().screenInScene[GameViewType::Fruit] = [] { return FruitsManager::ins != nullptr; };
  UITiXian::Hooks& page = UITiXian::hooks();
  page.fruitsShowSp = [] { return FruitsManager::IsShowSp; };
  page.fruitItemFirstSpFalse = [] {
    if (FruitVolumeItem* row = PageRow()) row->FirstSpFalse();
  };
  page.fruitItemSpShow = [] {
    // Shown once: a later showing of the redeem page from elsewhere does not highlight again.
    FruitsManager::IsShowSp = false;
    if (FruitVolumeItem* row = PageRow()) row->SpShow();
  };
  page.fruitItemSetImage = [] {
    if (FruitVolumeItem* row = PageRow()) row->SetImage();
  };
  page.openFruits = [] {
    if (FruitsManager* fruits = FruitsManager::ins) fruits->OpenUI();
  };

  // A hole's fruit: drawn, added and flown to the board's fruit button. Other feature payouts keep
  // whatever handled them before (a scene built again keeps the handler from before the first).
  BottomSlotsManager::Hooks& holes = BottomSlotsManager::hooks();
  FruitPayout payout;
  // `target` gives null unless the stored handler is a FruitPayout. If the first build wrapped a
  // handler H, the second finds its own type here and takes H again, so the chain stays one link
  // long however often the scene is built.
  if (const FruitPayout* mine = holes.featurePayout.target<FruitPayout>())
    payout.previous = mine->previous;
  else
    payout.previous = holes.featurePayout;
  holes.featurePayout = payout;
  return mgr;
}

}  // namespace Plonq
