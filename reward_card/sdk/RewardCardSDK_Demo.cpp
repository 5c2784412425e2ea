// The SDK test panel exists only in the developer build.
#ifdef PLONQ_DEV_TOOLS
#include "reward_card/sdk/RewardCardSDK_Demo.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/SceneBuild.h"
#include "common/SceneValues.h"
#include "platform/android/Permissions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/sdk/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/RewardGiftSDK.h"
#include "shell/SdkKeys.h"

namespace Plonq {
namespace {

using nlohmann::json;
using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Scene;
using platform::Transform;
using platform::Vec2;
using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::GiftCardDialog;
using Quenbrook::Sdk::Gift::LogSdk;
using Quenbrook::Sdk::Gift::RewardGiftSDK;
using SceneBuild::CenterRect;
using namespace SceneValues;

// Returns null both when the child is missing and when it lacks a T, so each caller checks the
// result. The name may be a path: RefreshModelLabels passes "Btn_model1/Value" to reach a child of
// a button.
template <class T>
T* Child(const platform::Component& owner, const char* name) {
  Transform* t = owner.transform().Find(name);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Clears the old listeners first, so binding a name again replaces its action instead of running
// both. A missing button costs only a warning, and the rest of the panel still gets bound.
void Bind(const platform::Component& owner, const char* name, std::function<void()> fn) {
  if (auto* b = Child<platform::Button>(owner, name)) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn));
  } else {
    platform::Log::Warning(std::string("SDK test panel: no button ") + name);
  }
}

// Counts days from 1970-01-01 in the Gregorian calendar. The year is taken to start in March,
// which puts the leap day at its very end. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy
// 306, doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 to round down: year -1
  // gives -400 / 400 = -1, not 0.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The month is counted from March = 0, and the formula gives the days before it: April is 1, and
  // (153 + 2) / 5 = 31. The -3 wraps in unsigned arithmetic and the sum comes out right.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March year and 400-year eras of 146097 days. Both
// must keep the same 719468 offset.
void CivilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year outside the
  // era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Turns the day of the March year into a month index: day 30 gives 152 / 153 = 0, March, and day
  // 31 gives 157 / 153 = 1, April.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March year, so they belong to the next calendar year.
  y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

// Opens and closes the panel with the developer key.
class DemoKey : public platform::Behaviour {
 public:
  platform::Ref<GameObject> root;
  // Empty while the panel is closed; this alone decides whether a key press opens or closes it.
  platform::Ref<GameObject> panel;
  void Update() override {
    if (!platform::Keyboard::GetKeyDown(RewardCardSDK_Demo::kToggleKey)) return;
    if (GameObject* open = panel.get()) {
      gameObject().scene().Destroy(open);
      panel.reset();
      return;
    }
    panel =
        gameObject().scene().Instantiate(RewardCardSDK_Demo::kTemplate, root ? &root->transform() : nullptr);
  }
};

platform::Text* Txt(RectTransform* rt, float size, const std::string& text, Color color = Color::white()) {
  auto* t = rt->gameObject().AddComponent<platform::Text>();
  t->setFontSize(size);
  t->setColor(color);
  t->alignment = platform::TextAnchor::MiddleCenter;
  // Labels take no pointer hits, so a press on the text reaches the button beneath it.
  t->raycastTarget = false;
  t->setText(text);
  return t;
}

// The object's name is what Start later binds by, so it must match there. With valueChild the
// button also gets an empty "Value" text, which RefreshModelLabels fills; the label then moves up
// by 20 to make room for it.
void Button(Scene& s, Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
            const std::string& label, bool valueChild = false) {
  RectTransform* rt = CenterRect(s, name, parent, pos, size);
  auto* img = rt->gameObject().AddComponent<platform::Image>();
  img->setSprite("button");
  rt->gameObject().AddComponent<platform::Button>();
  Txt(CenterRect(s, "Text", &rt->transform(), {0, valueChild ? 20.f : 0.f}, {size.x - 10, 50}), 30, label);
  if (valueChild) Txt(CenterRect(s, "Value", &rt->transform(), {0, -25}, {size.x - 10, 44}), 24, "");
}

}  // namespace

void RewardCardSDK_Demo::Register(Scene& scene, Transform* root, const json& cfg) {
  const std::string page = S(cfg, "logPageUrl", "https://support.plonq.invalid/reward-log");
  // The builder runs later, at each opening of the panel, so it keeps its own copy of the page
  // address instead of a reference to cfg.
  scene.RegisterTemplate(kTemplate, [page](Scene& s, Transform* parent) -> GameObject* {
    Scene::BuildScope build(s);
    GameObject* go = s.CreateObject(kTemplate, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    auto* canvas = go->AddComponent<platform::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 350;
    auto* bg = go->AddComponent<platform::Image>();
    bg->setSprite("white");
    bg->setColor(Color::FromHex("#101828E8"));
    Transform* t = &go->transform();
    Txt(CenterRect(s, "Title", t, {0, 880}, {1000, 80}), 48, "Reward SDK test panel");
    Txt(CenterRect(s, "Txt_RewardVersion", t, {0, 810}, {1000, 60}), 32, "");
    Txt(CenterRect(s, "Txt_Info", t, {0, 740}, {1000, 60}), 28, "", Color::FromHex("#FFE27A"));
    const float w = 300, h = 110;
    Button(s, t, "Btn_ShowRewardCard", {-330, 600}, {w, h}, "Main card");
    Button(s, t, "Btn_insertAd", {0, 600}, {w, h}, "Interstitial");
    Button(s, t, "Btn_rewardAd", {330, 600}, {w, h}, "Rewarded");
    // Spreads the four buttons evenly about the centre: x is -405, -135, 135 and 405.
    for (int n = 1; n <= 4; ++n)
      Button(s, t, "Btn_model" + std::to_string(n), {-405 + 270.f * (n - 1), 460}, {250, 120},
             "Side " + std::to_string(n), true);
    Button(s, t, "Btn_nextDay", {-330, 320}, {w, h}, "Next day");
    Button(s, t, "Btn_saveLog", {0, 320}, {w, h}, "Save log");
    Button(s, t, "Btn_cleraLog", {330, 320}, {w, h}, "Clear log");
    RectTransform* tog = CenterRect(s, "Tog_OpenAni", t, {0, 200}, {500, 90});
    auto* togBg = tog->gameObject().AddComponent<platform::Image>();
    togBg->setSprite("counter_bg");
    auto* toggle = tog->gameObject().AddComponent<platform::Toggle>();
    RectTransform* mark = CenterRect(s, "Checkmark", &tog->transform(), {-200, 0}, {60, 60});
    auto* markImg = mark->gameObject().AddComponent<platform::Image>();
    markImg->setSprite("button_green");
    toggle->setGraphic(markImg);
    Txt(CenterRect(s, "Label", &tog->transform(), {40, 0}, {400, 80}), 30, "Money count-up");
    RectTransform* log = CenterRect(s, "Txt_Log", t, {0, -330}, {980, 900});
    auto* logBg = log->gameObject().AddComponent<platform::Image>();
    logBg->setSprite("white");
    logBg->setColor(Color::FromHex("#00000080"));
    auto* field = log->gameObject().AddComponent<platform::InputField>();
    field->readOnly = true;
    RectTransform* logText = CenterRect(s, "Text", &log->transform(), {0, 0}, {940, 860});
    platform::Text* lt = Txt(logText, 22, "", Color::FromHex("#D1FAE5"));
    lt->alignment = platform::TextAnchor::UpperLeft;
    lt->bold = false;
    field->setTextComponent(lt);
    // Added after the controls have been created, since Awake and Start look them up by name.
    auto* demo = go->AddComponent<RewardCardSDK_Demo>();
    demo->logPageUrl = page;
    return go;
  });
  // The key listener sits on its own object beside the panel, so it keeps running while the panel
  // is closed and can open it again.
  auto* key = scene.CreateObject("RewardCardSDK_DemoKey", root)->AddComponent<DemoKey>();
  key->root = &root->gameObject();
}

platform::InputField* RewardCardSDK_Demo::LogField() const {
  return Child<platform::InputField>(*this, "Txt_Log");
}

void RewardCardSDK_Demo::Awake() {
  Txt_Info = Child<platform::Text>(*this, "Txt_Info");
  // Set in Awake so that the log field is in place before Start makes its first SDK calls, which
  // write log lines.
  LogSdk::logIf = LogField();
  Bind(*this, "Btn_cleraLog", [this] {
    if (auto* f = LogField()) f->SetTextWithoutNotify("");
  });
  if (auto* social = platform::Context::Get<platform::SocialLogin>()) {
    // The login service is shared and the panel can be opened many times, so Init runs only while
    // the service is not yet initialised.
    if (!social->initialized()) {
      social->Init(SdkKeys::Get().socialAppId);
    } else {
      social->ActivateApp();
    }
  }
}

void RewardCardSDK_Demo::Start() {
  RewardGiftSDK* sdk = RewardGiftSDK::Ins();
  if (sdk) {
    sdk->ShowLog(true);
    // An empty device id makes the SDK use the saved one or ask the platform, and an empty package
    // name stands for the application's identifier. Once the SDK has completed its start-up, this
    // call only logs and returns.
    sdk->Init(nullptr, "", "");
    sdk->ShowMoneyUI(true);
    sdk->DragMoneyUI(true);
    sdk->FBLoginBindAction([] {
      auto* social = platform::Context::Get<platform::SocialLogin>();
      if (!social) {
        LogSdk::LogError("no social login service");
        return;
      }
      social->LogIn({"public_profile", "email"}, [](const platform::SocialLogin::Result& r) {
        // The login answer comes later, when the panel may be closed. The service and the SDK are
        // therefore looked up afresh, and neither handler captures the panel.
        auto* s = platform::Context::Get<platform::SocialLogin>();
        if (r.ok && s && s->IsLoggedIn()) {
          if (RewardGiftSDK* service = RewardGiftSDK::Ins()) service->FBLoginSuccess(s->UserId());
        } else {
          LogSdk::Log("User cancelled login");
        }
      });
    });
  }
  Bind(*this, "Btn_ShowRewardCard", [] { GiftCardDialog::ShowCardDialog(nullptr, 0); });
  // Shows no ad: a press only raises today's counters, as a finished ad would, and logs the new
  // count.
  Bind(*this, "Btn_insertAd", [] {
    if (RewardGiftSDK* s = RewardGiftSDK::Ins())
      LogSdk::LogError("interstitials today: " + std::to_string(s->RecordInterstitialAdShowSuccessTimes()));
  });
  Bind(*this, "Btn_rewardAd", [] {
    if (RewardGiftSDK* s = RewardGiftSDK::Ins())
      LogSdk::LogError("rewarded videos today: " + std::to_string(s->RecordRewardAdSuccessTimes()));
  });
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "Btn_model" + std::to_string(n);
    // Each action keeps its own copy of n, so button 3 opens model 3. The labels are refreshed
    // after the dialog call because the shown values may have changed.
    Bind(*this, name.c_str(), [this, n] {
      GiftCardDialog::ShowCardDialog(nullptr, n);
      RefreshModelLabels();
    });
  }
  Bind(*this, "Btn_nextDay", [this] { NextDay(); });
  if (auto* toggle = Child<platform::Toggle>(*this, "Tog_OpenAni")) {
    // Shows the stored setting without raising the change event, so opening the panel writes
    // nothing back.
    toggle->SetIsOnWithoutNotify(DataManager::OpenMoneyAni());
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([](bool on) { DataManager::OpenMoneyAni(on); });
  }
  Bind(*this, "Btn_saveLog", [this] { SaveLog(); });
  if (auto* version = Child<platform::Text>(*this, "Txt_RewardVersion"))
    version->setText(std::string("Reward SDK Version\xEF\xBC\x9A") + RewardGiftSDK::rewardVersion);
  RefreshModelLabels();
  StartRoutine(PermissionRoutine());
}

void RewardCardSDK_Demo::OnDestroy() {
  // Lets go of the log field only if it is still this panel's own; a panel opened since may have
  // set another.
  if (LogSdk::logIf.get() == LogField()) LogSdk::logIf.reset();
}

// The labels read, in order: days, requests, shows, claims. SaveLog falls back on this text when
// the info label is missing.
std::string RewardCardSDK_Demo::InfoText() const {
  return "天数：" + std::to_string(DataManager::UserActiveDays()) + "  请求次数：" +
         std::to_string(DataManager::CardProbabilityTimesOfTotal()) + "  展示次数：" +
         std::to_string(DataManager::CardShowTimesOfTotal()) + "  领取次数：" +
         std::to_string(DataManager::GetMainRewardTimesOfTotal());
}

// Reads the counters anew every frame, so the SDK need not tell the panel when one changes.
void RewardCardSDK_Demo::Update() {
  if (Txt_Info) Txt_Info->setText(InfoText());
}

void RewardCardSDK_Demo::RefreshModelLabels() {
  RewardGiftSDK* sdk = RewardGiftSDK::Current();
  for (int n = 1; n <= 4; ++n) {
    const std::string path = "Btn_model" + std::to_string(n) + "/Value";
    auto* value = Child<platform::Text>(*this, path.c_str());
    if (!value) continue;
    // A model with data shows as amount and probability, in the form "+amount(20%)"; the other
    // text says that the data does not exist.
    if (sdk && RewardGiftSDK::CheckExist(n)) {
      value->setText("+" + RewardGiftSDK::FormatMoney(sdk->GetViceModelRewardValue(n)) + "(" +
                     std::to_string(sdk->GetViceModelProbability(n)) + "%)");
    } else {
      value->setText("数据不存在");
    }
  }
}

// Goes through a day number, so month ends, year ends and leap days need no cases of their own:
// "2024-02-28" gives "2024-02-29" and "2023-12-31" gives "2024-01-01".
std::string RewardCardSDK_Demo::DayAfter(const std::string& day) {
  int y = 0;
  unsigned m = 0, d = 0;
  if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31)
    return "";
  int ny = 0;
  unsigned nm = 0, nd = 0;
  CivilFromDays(DaysFromCivil(y, m, d) + 1, ny, nm, nd);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", ny, nm, nd);
  return buf;
}

// Moves the SDK's stored day, not the device clock. The new day must be saved before
// CheckUserActiveDays, which compares it with the last play date and then counts an active day and
// clears the day's show count. The next server time answer overwrites the day set here.
void RewardCardSDK_Demo::NextDay() {
  const std::string before = DataManager::TimeNow();
  const std::string after = DayAfter(before);
  if (after.empty()) {
    LogSdk::LogError("SDK date " + before + " does not read");
    return;
  }
  DataManager::TimeNow(after);
  RewardGiftSDK::CheckUserActiveDays();
  LogSdk::LogError("SDK date " + before + " -> " + after);
}

void RewardCardSDK_Demo::SaveLog() {
  // In the game's own data folder: the panel never writes outside it.
  const std::filesystem::path path =
      std::filesystem::path(platform::Application::persistentDataPath()) / kLogFile;
  // Appends, so earlier logs stay in the file; binary mode writes the line breaks exactly as
  // given.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    platform::Log::Error("SDK test panel: cannot write " + path.string());
    return;
  }
  // The heading carries the device's local date, not the SDK day that NextDay moves. tm_mon counts
  // from 0 and tm_year from 1900, so 2 and 124 on the 5th print as "3/5/2024".
  std::time_t now = static_cast<std::time_t>(RewardGiftSDK::CurrentTimeSeconds());
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[32];
  std::snprintf(date, sizeof date, "%d/%d/%d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  const char* rule = "\n\r-----------------\n\r";
  platform::InputField* field = LogField();
  out << "\n\r New Log\xEF\xBC\x9A" << date << rule << (Txt_Info ? Txt_Info->text() : InfoText()) << rule
      << (field ? field->text() : std::string()) << rule;
  // Closed first, so the buffered text is written out before the browser takes over the screen.
  out.close();
  if (!logPageUrl.empty()) platform::Browser::OpenURL(logPageUrl);
}

// Handles the permissions strictly one after another. Each is requested once, then checked every
// frame until it is granted; one that is refused holds the routine at its index.
platform::Routine RewardCardSDK_Demo::PermissionRoutine() {
  bool asked = false;
  while (permission_ < 3) {
    // Waiting at the top of the loop covers the continue path too, so no pass runs without giving
    // the frame back.
    co_await platform::NextFrame{};
    const char* name = kPermissions[permission_];
    if (platform::Permissions::HasUserAuthorizedPermission(name)) {
      ++permission_;
      asked = false;
      continue;
    }
    if (!asked) {
      asked = true;
      platform::Permissions::RequestUserPermission(name);
    }
  }
}

}  // namespace Plonq
#endif  // PLONQ_DEV_TOOLS
