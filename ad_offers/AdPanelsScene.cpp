/*
 * Builds the ad offers' further dialogs, the sliding money button and the flying gift box under
 * the screen hub, then connects the board's payouts to them. Each builder creates its objects,
 * fills the component's fields and, for a dialog, hides the root at the end. WireHooks comes last
 * and installs callbacks for the holes, the slot machine and the bonus time. These callbacks hold
 * no scene objects: they ask UIManager::ins or BtnAdSliderManager::ins when they fire, so they
 * reach whatever scene is current then.
 */
#include "ad_offers/AdPanelsScene.h"

#include <functional>
#include <string>

#include "ad_offers/AdSceneParts.h"
#include "ad_offers/BtnAdSliderManager.h"
#include "ad_offers/FlyBoxReward.h"
#include "ad_offers/FlyGiftBox.h"
#include "ad_offers/SureToWinUI.h"
#include "ad_offers/UIAdDaoju.h"
#include "ad_offers/UIJiLi.h"
#include "board/BottomSlotsManager.h"
#include "board/MainGameUI.h"
#include "board/SlotMachineManager.h"
#include "board/SlotsType.h"
#include "common/SceneValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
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

// A full-screen dialog root under the hub: its fading group, a dim mask and the panel.
Transform* DialogRoot(Scene& scene, Transform* hub, const std::string& name, Vec2 size, GameObject** root) {
  // Yields two objects: the root through the out parameter, for the dialog's component and for
  // hiding, and the panel's transform as the result, for the contents. The root is still active on
  // return, so each caller switches it off once its fields are set.
  GameObject* go = scene.CreateObject(name, hub);
  go->AddComponent<RectTransform>()->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  go->AddComponent<platform::CanvasGroup>();
  Img(Rect(scene, "Mask", &go->transform(), {0.5f, 0.5f}, {0, 0}, {4000, 4000}), "daoju_mask", true);
  RectTransform* panel = Rect(scene, "panel", &go->transform(), {0.5f, 0.5f}, {0, 0}, size);
  Img(panel, "ad_panel", true);
  *root = go;
  return &panel->transform();
}

void BuildDaoju(Scene& scene, UIManager* hub, const json& cfg) {
  const Vec2 size = V2(cfg, "size", {900, 1120});
  GameObject* go = nullptr;
  Transform* p = DialogRoot(scene, &hub->transform(), "UIAdDaoju", size, &go);
  auto* d = go->AddComponent<UIAdDaoju>();
  // Title and close button follow the configured size: at 900 by 1120 the title is centred 470
  // above the middle and the close button lies at 410, 520.
  Txt(scene, "title", p, {0, size.y / 2 - 90}, {800, 90}, 64, "#FFE27A")
      ->setText(S(cfg, "title", "Congratulations!"));
  RectTransform* light = Rect(scene, "transLight", p, {0.5f, 0.5f}, {0, 200}, {620, 620});
  Img(light, "ad_light");
  d->transLight = &light->gameObject();
  // The three pictures share one centre and are all left active here, so it is up to UIAdDaoju to
  // decide which of them is seen.
  d->Icon_img = Img(Rect(scene, "Icon_img", p, {0.5f, 0.5f}, {0, 200}, {420, 260}), "");
  d->Goid_img = Img(Rect(scene, "Goid_img", p, {0.5f, 0.5f}, {0, 200}, {360, 220}), "daoju_goldbrick");
  d->Money_img = Img(Rect(scene, "Money_img", p, {0.5f, 0.5f}, {0, 200}, {380, 190}), "daoju_moneybar");
  d->Icon_txt = Txt(scene, "Icon_txt", p, {0, 40}, {700, 80}, 60);
  RectTransform* bar = Rect(scene, "ImgProgressBg_tr", p, {0.5f, 0.5f}, {0, -80}, {700, 60});
  Img(bar, "daoju_bar_bg");
  // Green and yellow cover the same rect of the bar, with yellow created later and so on top. The
  // text comes after both, to stay readable over either fill.
  d->ProgressGreen_img = Fill(scene, "ProgressGreen_img", &bar->transform(), {700, 60}, "daoju_bar_green");
  d->ProgressYellow_img = Fill(scene, "ProgressYellow_img", &bar->transform(), {700, 60}, "daoju_bar_yellow");
  d->TxtProgress_txt = Txt(scene, "TxtProgress_txt", &bar->transform(), {0, 0}, {700, 60}, 34);
  d->ImgProgressBg_tr = &bar->gameObject();
  // The video look sits under the claim button; the button's own picture hides it for a free claim.
  Img(Rect(scene, "AdLook", p, {0.5f, 0.5f}, {0, -250}, {460, 140}), "daoju_watch");
  d->Adbtns_btn = Btn(scene, "Adbtns_btn", p, {0, -250}, {460, 140}, "daoju_claim");
  d->btnNothanks = Btn(scene, "btnNothanks", p, {0, -400}, {360, 80}, "daoju_nothanks");
  d->Close_btn = Btn(scene, "Close_btn", p, {size.x / 2 - 40, size.y / 2 - 40}, {90, 90}, "ad_close");
  go->SetActive(false);
  hub->uiDaoju = d;
}

void BuildSlider(Scene& scene, UIManager* hub, const json& cfg) {
  Transform* parent = hub->mainGameUI ? &hub->mainGameUI->transform() : &hub->transform();
  const Vec2 anchor = V2(cfg, "anchor", {1, 0.5f});
  const Vec2 size = V2(cfg, "size", {150, 150});
  // Placed by a single anchor point, the same one the flying icon gets below. Moving one without
  // the other would make the icon miss the button.
  RectTransform* rt =
      Rect(scene, "BtnAdSliderManager", parent, anchor, V2(cfg, "position", {-95, -200}), size);
  Img(rt, "slider_btn", true);
  auto* btn = rt->gameObject().AddComponent<platform::Button>();
  RectTransform* light = Rect(scene, "Light", &rt->transform(), {0.5f, 0.5f}, {0, 0}, size * 1.35f);
  Img(light, "ad_light");
  // Slightly wider than the button, 162 against 150 by default, so the ring shows around its edge.
  // Fill only sets the Filled type, which is why the radial method is set separately.
  platform::Image* ring = Fill(scene, "Progress", &rt->transform(), size * 1.08f, "slider_ring");
  ring->fillMethod = platform::FillMethod::Radial360;
  // The countdown stays in the button's column beside the board: it shrinks rather than spill.
  const Vec2 countAt{0, -size.y * 0.62f};
  const Vec2 countSize{size.x * 1.06f, 44};
  // The shadow has the countdown's exact place and size and is created first, so it lies behind
  // the text. At a button size of 150 both are centred 93 below the middle and are 159 wide.
  RectTransform* shadow = Rect(scene, "Shadow", &rt->transform(), {0.5f, 0.5f}, countAt, countSize);
  Img(shadow, "slider_shadow");
  platform::Text* count = Txt(scene, "TxtCountDown", &rt->transform(), countAt, countSize, 28);
  count->wrap = false;
  count->bestFit = true;
  count->minSize = 14;
  count->maxSize = 28;
  // Shadow and text start hidden together; BtnAdSliderManager holds both and can bring them back.
  shadow->gameObject().SetActive(false);
  count->gameObject().SetActive(false);
  // Set before the wake, which reads the shown place and starts the slide out.
  auto* m = rt->gameObject().AddComponent<BtnAdSliderManager>();
  m->endPosX = F(cfg, "endPosX", 700, -5000, 5000);
  m->thisTrs = rt;
  m->thisBtn = btn;
  m->Shadow = &shadow->gameObject();
  m->Progress = ring;
  m->Light = &light->gameObject();
  m->TxtCountDown = count;
  // The icon that flies into it, laid out on the same anchor so the shown place is its target.
  const Vec2 iconSize = V2(cfg, "iconSize", {90, 90});
  // The builder runs later, when something asks the scene for this address, so anchor and size are
  // captured by value. References to these locals would dangle once BuildSlider has returned.
  scene.RegisterTemplate(BtnAdSliderManager::FlyMoneyAddress,
                         [anchor, iconSize](Scene& sc, Transform* where) {
                           RectTransform* icon = Rect(sc, "flyMoney", where, anchor, {0, 0}, iconSize);
                           Img(icon, "slider_flymoney");
                           return &icon->gameObject();
                         });
}

void BuildGiftBox(Scene& scene, UIManager* hub, const json& cfg) {
  // On the board's screen, under every dialog of the hub.
  Transform* parent = hub->mainGameUI ? &hub->mainGameUI->transform() : &hub->transform();
  const Vec2 size = V2(cfg, "size", {170, 170});
  // Stretched over the whole parent, so the markers and the box inside it share one middle as the
  // origin of their coordinates.
  GameObject* area = scene.CreateObject("FlyGiftBoxArea", parent);
  area->AddComponent<RectTransform>()->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The name serves both as the object's name and as the key in cfg, so renaming a marker also
  // changes which setting places it. The markers have no picture and only mark a position.
  auto marker = [&](const char* name, Vec2 fallback) {
    return &Rect(scene, name, &area->transform(), {0.5f, 0.5f}, V2(cfg, name, fallback), {10, 10})
                ->gameObject();
  };
  GameObject* top = marker("top", {0, 1080});
  GameObject* bottom = marker("bottom", {0, -1080});
  GameObject* left = marker("left", {-360, 0});
  GameObject* right = marker("right", {360, 0});
  // Starts at the "bottom" setting, with the same fallback as the bottom marker, so the box and
  // that marker begin at the same point.
  RectTransform* rt =
      Rect(scene, "FlyGiftBox", &area->transform(), {0.5f, 0.5f}, V2(cfg, "bottom", {0, -1080}), size);
  Img(rt, "giftbox", true);
  auto* btn = rt->gameObject().AddComponent<platform::Button>();
  auto* box = rt->gameObject().AddComponent<FlyGiftBox>();
  box->btn = btn;
  box->topTarget = top;
  box->bottomTarget = bottom;
  box->leftTarget = left;
  box->rightTarget = right;
  // The default is 25, with 1 and 3600 passed as the limits for a configured value.
  box->timerDuration = F(cfg, "timerDuration", 25, 1, 3600);
  hub->flyGiftBox = box;
}

void BuildJiLi(Scene& scene, UIManager* hub) {
  GameObject* go = nullptr;
  Transform* p = DialogRoot(scene, &hub->transform(), "UIJiLi", {860, 900}, &go);
  // The hub gets no pointer to this panel, unlike the prop dialog or SureToWinUI; it is only a
  // child of the hub's transform.
  auto& u = *go->AddComponent<UIJiLi>();
  u.youGot_txt = Txt(scene, "youGot_txt", p, {0, 300}, {760, 90}, 60, "#FFE27A");
  u.money_txt = Txt(scene, "money_txt", p, {0, 120}, {760, 120}, 84);
  u.video_btn = Btn(scene, "video_btn", p, {0, -200}, {460, 140}, "ad_get", "x2");
  // Same centre as video_btn, so the spinner appears in the button's place.
  u.loadingImage = Spinner(scene, "loadingImage", p, {0, -200});
  // Fixed for the 860 by 900 panel: half of each side less 40 gives 390, 410. A change of the
  // panel's size has to be carried over here by hand.
  u.close_btn = Btn(scene, "close_btn", p, {390, 410}, {90, 90}, "ad_close");
  go->SetActive(false);
}

void BuildSureToWin(Scene& scene, UIManager* hub) {
  GameObject* go = nullptr;
  Transform* p = DialogRoot(scene, &hub->transform(), "SureToWinUI", {860, 900}, &go);
  auto* d = go->AddComponent<SureToWinUI>();
  Txt(scene, "title", p, {0, 320}, {760, 90}, 60, "#FFE27A")->setText("Sure to Win");
  d->adBtn = Btn(scene, "adBtn", p, {0, -120}, {460, 140}, "ad_get", "Spin");
  d->backBtn = Btn(scene, "backBtn", p, {0, -320}, {360, 70}, "tixian_clear");
  // Text and underline are children of the button, so they move and hide with it. The underline is
  // a row of underscores in a small text of its own.
  d->backContent = Txt(scene, "backContent", &d->backBtn->transform(), {0, 0}, {360, 60}, 32);
  d->backContent->setText("No thanks");
  d->backLine = Txt(scene, "backLine", &d->backBtn->transform(), {0, -24}, {200, 8}, 8);
  d->backLine->setText("________");
  // Called after the button and its two texts are assigned, so the reset finds them in place.
  d->ResetBtnState();
  go->SetActive(false);
  hub->sureToWinUI = d;
}

void BuildFlyBoxReward(Scene& scene, UIManager* hub) {
  using Zell::Application::Entities::FlyBoxReward;
  GameObject* go = nullptr;
  Transform* p = DialogRoot(scene, &hub->transform(), "FlyBoxReward", {860, 1000}, &go);
  auto& u = *go->AddComponent<FlyBoxReward>();
  // The scaled group is the panel, not the root, so the mask keeps its full size while the panel
  // grows or shrinks.
  u.scaleGroup = &p->gameObject();
  RectTransform* rot = Rect(scene, "rotateSprite", p, {0.5f, 0.5f}, {0, 200}, {520, 520});
  Img(rot, "ad_light");
  u.rotateSprite = &rot->gameObject();
  u.icon = Img(Rect(scene, "icon", p, {0.5f, 0.5f}, {0, 200}, {240, 240}), "giftbox");
  u.count = Txt(scene, "count", p, {0, 20}, {600, 70}, 48);
  u.adBtn = Btn(scene, "adBtn", p, {0, -220}, {460, 140}, "ad_get", "Watch ad");
  u.redeemBtn = Btn(scene, "redeemBtn", p, {0, -360}, {360, 100}, "ad_money_btn", "Redeem");
  u.noThanks = Btn(scene, "noThanks", p, {0, -450}, {360, 60}, "tixian_clear", "No thanks");
  // Again 40 in from the corner, here of an 860 by 1000 panel: 390, 460.
  u.closeBtn = Btn(scene, "closeBtn", p, {390, 460}, {90, 90}, "ad_close");
  go->SetActive(false);
}

// The holes' payouts this subsystem owns; the others go on to whatever handled them before.
struct PanelPayout {
  // The handler found at wiring time; it may be empty, which the default branch checks before
  // calling.
  std::function<void(SlotsType, platform::Vec3)> previous;
  void operator()(SlotsType type, platform::Vec3 screenPoint) const {
    // Read on each call and not stored, since the hook lives on when a scene and its hub are
    // replaced.
    UIManager* hub = UIManager::ins;
    switch (type) {
      case SlotsType::Sphora:
      case SlotsType::Amazon:
      case SlotsType::GoldBrick:
        if (UIAdDaoju* d = hub ? hub->uiDaoju.get() : nullptr)
          d->SetInfo(type == SlotsType::Sphora   ? DaojuType::Sphora
                     : type == SlotsType::Amazon ? DaojuType::Amazon
                                                 : DaojuType::GoldBrick);
        else
          platform::Log::Error("holes: no prop reward dialog in the scene");
        // These kinds end here even when the dialog is missing: the error is logged and the payout
        // is not offered to the previous handler.
        return;
      case SlotsType::MoneyBuff:
        // The button is opened first and then told to take the flying icon, which starts from the
        // hole's screen point.
        if (BtnAdSliderManager* s = BtnAdSliderManager::ins) {
          s->Open();
          s->FruitMove(screenPoint, 250, -50);
        } else {
          platform::Log::Error("holes: no sliding money button in the scene");
        }
        return;
      // Kinds not listed above go on unchanged; only when there was no earlier handler does a
      // warning name the kind.
      default:
        if (previous)
          previous(type, screenPoint);
        else
          platform::Log::Warning("holes: nothing pays " + SlotsTypeName(type) + " yet");
    }
  }
};
}  // namespace

void AdPanelsScene::WireHooks() {
  // The hooks object is shared and outlasts a single scene, so this may run while an earlier
  // PanelPayout is still installed. target returns a pointer only if the stored callable is
  // exactly a PanelPayout. Its previous handler is then taken over, not the PanelPayout itself;
  // otherwise every rebuild would add one more link to the chain.
  BottomSlotsManager::Hooks& holes = BottomSlotsManager::hooks();
  PanelPayout payout;
  // A scene built again keeps the handler from before the first.
  if (const PanelPayout* mine = holes.featurePayout.target<PanelPayout>())
    payout.previous = mine->previous;
  else
    payout.previous = holes.featurePayout;
  // Assigned only after previous has been copied, because mine points into the callable that is
  // replaced here.
  holes.featurePayout = payout;

  // Unlike the holes' hook, this replaces whatever was set before and keeps no earlier handler.
  SlotMachineManager::hooks().propReward = [](SlotMachineType type) {
    UIAdDaoju* d = UIManager::ins ? UIManager::ins->uiDaoju.get() : nullptr;
    if (!d) {
      platform::Log::Error("slot machine: no prop reward dialog in the scene");
      return;
    }
    switch (type) {
      case SlotMachineType::Sphora:
        d->SetInfo(DaojuType::Sphora);
        break;
      case SlotMachineType::Amazon:
        d->SetInfo(DaojuType::Amazon);
        break;
      case SlotMachineType::Moneybar:
        d->SetInfo(DaojuType::Moneybar);
        break;
      case SlotMachineType::GoldBrick:
        d->SetInfo(DaojuType::GoldBrick);
        break;
      // Other slot machine kinds have no prop to show and are passed over without a message.
      default:
        break;
    }
  };
  // Without a hub or a gift box the bonus call does nothing and logs nothing.
  MainGameUI::bonusGiftBox = [](float seconds) {
    if (FlyGiftBox* box = UIManager::ins ? UIManager::ins->flyGiftBox.get() : nullptr) box->Fly(seconds);
  };
}

void AdPanelsScene::Build(Scene& scene, UIManager* hub, const json& cfg) {
  // Leaves before the hooks are touched, so without a hub the earlier payout handlers stay in
  // force.
  if (!hub) return;
  // Every field is set before the wakes.
  Scene::BuildScope build(scene);
  BuildDaoju(scene, hub, Obj(cfg, "propDialog"));
  BuildSlider(scene, hub, Obj(cfg, "slider"));
  BuildGiftBox(scene, hub, Obj(cfg, "giftBox"));
  BuildJiLi(scene, hub);
  BuildSureToWin(scene, hub);
  BuildFlyBoxReward(scene, hub);
  // Runs last, though still inside the build scope; that is fine because the callbacks look up
  // their targets only when they are called.
  WireHooks();
}

}  // namespace Plonq
