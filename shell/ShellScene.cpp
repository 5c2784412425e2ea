/*
 * Builds the shell's part of the scene from its settings, falling back to built-in looks, sizes
 * and positions. Build() creates the SDK objects, then audio, reminders and the UI hub. BuildHub()
 * makes the root canvas and, under it, the counters, the pools for toasts and number texts, the
 * reward list and the loading cover. The smaller builders return pointers to what they made, and
 * BuildHub() stores these in UIManager at the end.
 */
#include "shell/ShellScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "board/AUDIOTYPE.h"
#include "board/EffAddNum.h"
#include "board/M_AudioManager.h"
#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "framework/res/BuiltinAssets.h"
#include "helpers/zell/Pool.h"
#include "helpers/zell/entities/Button.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/resources/Asset.h"
#include "platform/resources/JsonRead.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/DevScene.h"
#include "shell/I18NManager.h"
#include "shell/LoadingUI.h"
#include "shell/PushDataSetting.h"
#include "shell/RewardListUI.h"
#include "shell/SdkScene.h"
#include "shell/SupportScene.h"
#include "shell/TipLayer.h"
#include "shell/TipMgr.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

using nlohmann::json;
using platform::GameObject;
using platform::JsonRead;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;

using namespace SceneBuild;
using namespace SceneValues;

constexpr const char* kConfigPath = "scene/shell";

json LoadConfig() { return SceneValues::Load(kConfigPath, "shell scene"); }

// --- small builders of UI objects ---

// A canvas under the root that draws above the root's other children.
RectTransform* Layer(Scene& scene, const std::string& name, Transform* parent, int sortingOrder) {
  RectTransform* rt = Stretch(scene, name, parent);
  auto* canvas = rt->gameObject().AddComponent<platform::Canvas>();
  canvas->overrideSorting = true;
  // Higher orders draw on top. By default the root has 10, the loading cover 100 and the toasts
  // 200, so a toast shows even over the cover.
  canvas->sortingOrder = sortingOrder;
  return rt;
}

// --- the parts ---

void BuildAudio(Scene& scene, const json& cfg) {
  GameObject* go = scene.CreateObject("M_AudioManager");
  auto* source = go->AddComponent<platform::AudioSource>();
  source->loop = true;
  source->volume = F(cfg, "volume", 1);
  auto* audio = go->AddComponent<M_AudioManager>();
  audio->audioSource = source;
  // Copied from the source, so that the manager's own figure starts equal to the volume in use.
  audio->volume = source->volume;
  auto* library = platform::Context::Get<platform::AudioLibrary>();
  // Only the clips are skipped; the manager, its source and its volume are already set up.
  if (!library) return;  // silent runs and tests have no clips
  const json clips = JsonRead::Object(cfg, "clips");
  // The id is both the settings key and the clip name used when the settings give none.
  auto clipFor = [&](const char* id) { return library->Get(S(clips, id, id)); };
  audio->ClipOf(AUDIOTYPE::MainBGM) = clipFor("MainBGM");
  audio->ClipOf(AUDIOTYPE::ButtonClick) = clipFor("ButtonClick");
  audio->ClipOf(AUDIOTYPE::LoadingOver) = clipFor("LoadingOver");
}

// The parts of a finished counter, as plain pointers to objects that belong to the scene.
struct Counter {
  platform::Button* button = nullptr;
  Transform* icon = nullptr;
  Transform* tip = nullptr;
};

// A hint's text keeps inside its bubble less the padding, shrinking from its size down to
// minFontSize when a language needs more room.
void FitToBubble(RectTransform* box, platform::Text* text, const json& cfg) {
  const Vec2 pad = V2(cfg, "padding", {20, 8});
  // Offsets are measured from the stretched corners, so the far corner takes negative padding:
  // {20, 8} leaves 520 by 104 of a 560 by 120 bubble.
  box->setOffsetMin({pad.x, pad.y});
  box->setOffsetMax({-pad.x, -pad.y});
  text->bestFit = true;
  // Takes the size the text has now, so the font size must be set before this call.
  text->maxSize = text->fontSize();
  // Keeps the minimum from passing the maximum: a text of size 20 with the default floor of 24
  // gets 20.
  text->minSize = std::min(text->fontSize(), F(cfg, "minFontSize", 24));
}

// `which` names the counter's own settings block and `all` holds the values both counters share.
// `left` chooses the coin counter's names, icon and corner, and mirrors the layout for money.
Counter BuildCounter(Scene& scene, Transform* parent, const json& all, const char* which, bool left) {
  const json cfg = JsonRead::Object(all, which);
  const float fontSize = F(all, "fontSize", 50);
  const platform::Color textColor = C(all, "textColor", "#FFFFFF");
  // Used as anchor and pivot alike, so the position is an inset from that corner: by default 40
  // units in from the side and 40 down from the top.
  const Vec2 corner = left ? Vec2{0, 1} : Vec2{1, 1};
  const std::string name = left ? "btnCoin" : "btnMoney";

  RectTransform* rt = Rect(scene, name, parent, corner, corner,
                           V2(cfg, "position", {left ? 40.f : -40.f, -40}), V2(cfg, "size", {400, 110}));
  AddImage(rt, S(cfg, "look", "counter_bg"), true);
  Counter out;
  out.button = rt->gameObject().AddComponent<platform::Button>();

  const Vec2 iconSize = V2(cfg, "iconSize", {96, 96});
  // The icon is pivoted at its centre, so half its width plus 8 leaves a gap of 8 at the left: a
  // width of 96 gives x = 56.
  RectTransform* icon =
      Rect(scene, "Icon", &rt->transform(), {0, 0.5f}, {0.5f, 0.5f}, {iconSize.x * 0.5f + 8, 0}, iconSize);
  AddImage(icon, S(cfg, "icon", left ? "icon_coin" : "icon_money"));
  out.icon = &icon->transform();

  RectTransform* label = Stretch(scene, left ? "txtCoin" : "txtMoney", &rt->transform());
  // Starts the text 8 units past the icon's right edge: 8 + 96 + 8 = 112.
  label->setOffsetMin({iconSize.x + 16, 0});
  label->setOffsetMax({-16, 0});
  AddText(label, fontSize, textColor);

  if (left) {
    // Pivoted at half its height on the counter's bottom edge, so 24 of the tag's 48 units hang
    // below it.
    RectTransform* cashOut = Rect(scene, "CashOut", &rt->transform(), {1, 0}, {1, 0.5f}, {-6, 0}, {150, 48});
    AddImage(cashOut, S(cfg, "cashOutLook", "cashout_tag"));
  }

  // Look and type are shared; each counter places its own bubble (clear of the ball counter below
  // the coin counter).
  const json tipCfg = JsonRead::Object(all, "tip");
  const json place = JsonRead::Object(cfg, "tip");
  // By default the bubble hangs 16 units under the counter's lower outer corner and extends
  // towards the middle of the screen.
  const Vec2 tipCorner = V2(place, "anchor", left ? Vec2{0, 0} : Vec2{1, 0});
  const Vec2 tipPivot = V2(place, "pivot", left ? Vec2{0, 1} : Vec2{1, 1});
  // The size comes from this counter's own block, else from the shared one, else it is 560 by 120.
  RectTransform* tip = Rect(scene, "Tip", &rt->transform(), tipCorner, tipPivot,
                            V2(place, "offset", {0, -16}), V2(place, "size", V2(tipCfg, "size", {560, 120})));
  AddImage(tip, S(tipCfg, "look", "hint_bubble"));
  RectTransform* tipText = Stretch(scene, "Text", &tip->transform());
  tipText->setOffsetMin({20, 0});
  tipText->setOffsetMax({-20, 0});
  platform::Text* hint = AddText(tipText, F(tipCfg, "fontSize", 38), C(tipCfg, "textColor", "#3B2A00"));
  hint->wrap = true;
  tip->gameObject().SetActive(false);
  out.tip = &tip->transform();
  // Comes after the text is made, because it replaces the offsets set above and takes the hint's
  // font size as its upper limit.
  FitToBubble(tipText, hint, tipCfg);
  return out;
}

LoadingUI* BuildLoading(Scene& scene, Transform* root, const json& cfg) {
  RectTransform* layer = Layer(scene, "LoadingUI", root, I(cfg, "sortingOrder", 100));
  GameObject& go = layer->gameObject();
  go.AddComponent<platform::CanvasGroup>();
  // The cover takes every press while it shows.
  AddImage(layer, S(cfg, "background", "loading_bg"), true);

  const json logo = JsonRead::Object(cfg, "logo");
  AddImage(Rect(scene, "Logo", &layer->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                V2(logo, "position", {0, 260}), V2(logo, "size", {420, 420})),
           S(logo, "look", "loading_logo"));

  const json title = JsonRead::Object(cfg, "title");
  platform::Text* titleText = AddText(Rect(scene, "Title", &layer->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                           V2(title, "position", {0, -60}), V2(title, "size", {900, 120})),
                                      F(title, "fontSize", 84), C(title, "textColor", "#FFE27A"));
  titleText->setText(platform::Application::productName());

  const json bar = JsonRead::Object(cfg, "bar");
  const Vec2 barSize = V2(bar, "size", {760, 56});
  RectTransform* back = Rect(scene, "Bar", &layer->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                             V2(bar, "position", {0, -420}), barSize);
  AddImage(back, S(bar, "back", "bar_bg"));
  RectTransform* fillRect = Stretch(scene, "Fill", &back->transform());
  // An inset of 6 on each side leaves 748 by 44 for the fill inside the default 760 by 56 bar.
  fillRect->setOffsetMin({6, 6});
  fillRect->setOffsetMax({-6, -6});
  platform::Image* fill = AddImage(fillRect, S(bar, "fill", "bar_fill"));
  // Progress is drawn through the fill amount, not by resizing the rectangle, so the fill keeps
  // its full width even at 0.
  fill->type = platform::Image::Type::Filled;
  fill->fillMethod = platform::FillMethod::Horizontal;
  fill->setFillAmount(0);
  // Centred on the fill's left end, where an empty bar stops. As a child of the fill, it is
  // positioned along the bar's inner width.
  AddImage(Rect(scene, "Light", &fillRect->transform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0},
                V2(bar, "lightSize", {90, 90})),
           S(bar, "light", "loading_light"));

  // `key` picks the settings block and `name` names the object. The position and size passed in
  // are only defaults for that block, while anchor, pivot and alignment cannot be changed from the
  // settings.
  auto textAt = [&](const char* key, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                    platform::TextAnchor align) {
    const json t = JsonRead::Object(cfg, key);
    return AddText(
        Rect(scene, name, &layer->transform(), anchor, pivot, V2(t, "position", pos), V2(t, "size", size)),
        F(t, "fontSize", 40), C(t, "textColor", "#FFFFFF"), "", align);
  };
  platform::Text* percent = textAt("percent", "txt_value", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -340}, {400, 70},
                                   platform::TextAnchor::MiddleCenter);
  // Anchored, pivoted and aligned to the lower right, so a longer version text grows to the left
  // and keeps its margin of 40.
  platform::Text* version =
      textAt("version", "txt_v", {1, 0}, {1, 0}, {-40, 40}, {300, 60}, platform::TextAnchor::LowerRight);
  platform::Text* platformLine = textAt("platformLine", "txt_i", {0.5f, 0}, {0.5f, 0}, {0, 110}, {1000, 60},
                                        platform::TextAnchor::MiddleCenter);

  // Added once its bar and text lines exist, so the references can be filled in straight away.
  auto* loading = go.AddComponent<LoadingUI>();
  loading->img_value = fill;
  loading->txt_value = percent;
  loading->txt_v = version;
  loading->txt_i = platformLine;
  // The hub switches it on first thing when it wakes.
  go.SetActive(false);
  return loading;
}

void RegisterToastTemplate(Scene& scene, const std::string& name, const json& cfg) {
  const Vec2 size = V2(cfg, "size", {900, 130});
  const std::string look = S(cfg, "look", "toast_bg");
  const float fontSize = F(cfg, "fontSize", 44);
  const platform::Color color = C(cfg, "textColor", "#FFFFFF");
  // The builder outlives this function and may run many times, so it copies the values read above;
  // capturing `cfg` or a local by reference would leave it dangling.
  scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "TipLayer", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    GameObject& go = rt->gameObject();
    go.AddComponent<platform::CanvasGroup>();
    AddImage(rt, look);
    auto* layer = go.AddComponent<Zell::TiXian::TipLayer>();
    RectTransform* textRect = Stretch(s, "txtTip", &go.transform());
    textRect->setOffsetMin({30, 0});
    textRect->setOffsetMax({-30, 0});
    platform::Text* text = AddText(textRect, fontSize, color);
    text->wrap = true;
    // An invisible hit area over the toast: a tap fades it out early.
    RectTransform* closeRect = Stretch(s, "btnClose", &go.transform());
    closeRect->gameObject().AddComponent<platform::Graphic>();
    auto* close = closeRect->gameObject().AddComponent<Zell::Entities::Button>();
    close->autocreate = true;
    // The toast gets its text and close button here, so each copy refers to its own children and
    // not to another toast's.
    layer->txtTip = text;
    layer->btnClose = close;
    return &go;
  });
}

void RegisterAddNumTemplate(Scene& scene, const std::string& name, const json& cfg) {
  // Read once at registration, so the texts made from this template share one size and font size.
  const Vec2 size = V2(cfg, "size", {360, 80});
  const float fontSize = F(cfg, "fontSize", 46);
  scene.RegisterTemplate(name, [=](Scene& s, Transform* parent) {
    RectTransform* rt = Rect(s, "EffAddNum", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    platform::Text* text = AddText(rt, fontSize, platform::Color::white());
    auto* node = rt->gameObject().AddComponent<Zell::Application::Element::EffAddNum>();
    node->txtNum = text;
    return &rt->gameObject();
  });
}

void BuildPush(Scene& scene, const json& cfg) {
  auto* push = scene.CreateObject("PushDataSetting")->AddComponent<PushDataSetting>();
  // A missing or non-array entry adds nothing, and elements that are not strings are dropped.
  // Order matters, since even positions are noon texts and odd ones evening texts: in ["a", 5,
  // "b"], "b" moves up to position 1 and becomes an evening text.
  if (const json* texts = JsonRead::Find(cfg, "texts"); texts && texts->is_array())
    for (const json& t : *texts)
      if (t.is_string()) push->PushTexts.push_back(t.get<std::string>());
  if (push->PushTexts.empty())
    platform::Log::Warning("shell scene: no reminder texts; no reminders are scheduled");
}

}  // namespace

UIManager* ShellScene::Build(Scene& scene) {
  // Stays open until this function returns, so the scope that BuildHub() opens is nested in it.
  Scene::BuildScope build(scene);
  // First, so the analytics super properties are in place before the screen's first event.
  SdkScene::Build(scene);
  const json cfg = LoadConfig();
  BuildAudio(scene, JsonRead::Object(cfg, "audio"));
  BuildPush(scene, JsonRead::Object(cfg, "push"));
  UIManager* hub = BuildHub(scene);
#ifdef PLONQ_DEV_TOOLS
  // UIManager sits on the root canvas object, so the development objects become children of that
  // canvas.
  DevScene::Build(scene, &hub->transform());
#endif
  return hub;
}

UIManager* ShellScene::BuildHub(Scene& scene) {
  // Read here again instead of being passed in, so the hub can be built without Build().
  const json cfg = LoadConfig();
  Scene::BuildScope build(scene);
  // A new session chooses its language afresh when the hub wakes, as a new process would.
  I18NManager::Reset();
  // A static flag outlives the scene, so without this a value from an earlier session would carry
  // over.
  UIManager::IsGuaGuaka = false;

  const json canvasCfg = JsonRead::Object(cfg, "canvas");
  GameObject* rootGo = scene.CreateObject("UIRoot");
  auto* canvas = rootGo->AddComponent<platform::Canvas>();
  canvas->sortingOrder = I(canvasCfg, "sortingOrder", 10);
  auto* scaler = rootGo->AddComponent<platform::CanvasScaler>();
  // The sizes and offsets in this file are written against this reference screen.
  scaler->referenceResolution = V2(canvasCfg, "referenceResolution", {1080, 1920});
  scaler->matchWidthOrHeight = F(canvasCfg, "matchWidthOrHeight", 0.5f);
  Transform* root = &rootGo->transform();

  const json counters = JsonRead::Object(cfg, "counters");
  RectTransform* topBar = Stretch(scene, "TopBar", root);
  Counter coin = BuildCounter(scene, &topBar->transform(), counters, "coin", true);
  Counter money = BuildCounter(scene, &topBar->transform(), counters, "money", false);

  RectTransform* hitTips = Stretch(scene, "HitValueTips", root);

  const json addNum = JsonRead::Object(cfg, "addNumTexts");
  // The same string is registered and given to the pool, which knows its template by name only. If
  // the two differed, the pool would point at a template other than the one registered here.
  const std::string addNumTemplate = S(addNum, "template", "EffAddNum");
  RegisterAddNumTemplate(scene, addNumTemplate, addNum);
  GameObject* addNumPoolGo = scene.CreateObject("AddNumTipPool", root);
  auto* addNumPool = addNumPoolGo->AddComponent<Zell::Pool>();
  addNumPool->reference = addNumTemplate;

  const json toasts = JsonRead::Object(cfg, "toasts");
  const std::string toastTemplate = S(toasts, "template", "TipLayer");
  RegisterToastTemplate(scene, toastTemplate, toasts);
  // Toasts get a canvas of their own, and their pool and manager sit on a rectangle inside it, so
  // toasts are ordered apart from the rest of the root.
  RectTransform* toastLayer = Layer(scene, "Toasts", root, I(toasts, "sortingOrder", 200));
  RectTransform* tipMgrRect = Stretch(scene, "TipMgr", &toastLayer->transform());
  auto* tipPool = tipMgrRect->gameObject().AddComponent<Zell::Pool>();
  tipPool->reference = toastTemplate;
  auto* tipMgr = tipMgrRect->gameObject().AddComponent<Zell::Platform::TipMgr>();
  // The manager draws its toasts from this pool, so the pool has to be created before it can be
  // linked.
  tipMgr->poolTips = tipPool;

  SupportScene::RegisterTemplates(scene);
  // Built at once, unlike the pages registered as templates above, because the hub keeps a direct
  // pointer to it.
  RewardListUI* rewardList = SupportScene::BuildRewardList(scene, root);

  LoadingUI* loading = BuildLoading(scene, root, JsonRead::Object(cfg, "loading"));

  // Added after the parts it points to, and on the root object itself, so the hub's transform is
  // the root of the UI.
  auto* hub = rootGo->AddComponent<UIManager>();
  hub->btnCoin = coin.button;
  hub->transCoinIcon = coin.icon;
  hub->btnMoney = money.button;
  hub->transMoneyIcon = money.icon;
  hub->moneyTip = money.tip;
  hub->hitValueTipsParent = &hitTips->transform();
  hub->poolAddNumTip = addNumPool;
  hub->tipMgr = tipMgr;
  hub->loadingUI = loading;
  hub->rewardListUI = rewardList;
  // The component belongs to its scene object; the caller must not delete it or use it after the
  // scene is gone.
  return hub;
}

}  // namespace Plonq
