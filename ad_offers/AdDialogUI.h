#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ad_offers/AdButton.h"
#include "ad_offers/RewardDialog.h"
#include "platform/engine/Routine.h"
#include "platform/timer/Timer.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Plonq {

// One level of the free-balls ladder: claims to fill its slider, balls paid per claim.
struct LadderRow {
  int mLevel = 0;
  int mCount = 0;
  int mNum = 0;
};

// The ladder's ten levels, as "DialogCfg" ships them.
struct LadderTable {
  std::vector<LadderRow> rows;
  // The row of that level (kept within 1..10); a zero row, logged, when the table lacks it.
  LadderRow Row(int level) const;
  // Levels 1 to 10 present once each, each needing at least one claim and paying at least one ball.
  bool Valid(std::string* why = nullptr) const;
  // The table of the running framework, else the shipped asset.
  static LadderTable Load();
};

// The reward dialog of board props and free balls. The screen hub fills the offer before it opens it.
// Every get and claim button stays locked from its tap until the video's outcome, so one video pays
// once.
class AdDialogUI : public RewardDialog {
 public:
  static constexpr int kMoneyPrice = 50000;
  static constexpr int kSpinnerLoops = 6;

  std::shared_ptr<AdButton> currentAdButton;
  bool isBuy30BallClosePresentBall = false;
  std::string freeballsFrom = "other";

  // --- scene references: the plain form ---
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Text> introduce;
  platform::Ref<platform::Text> limitTips;
  platform::Ref<platform::Button> btn_close;
  platform::Ref<platform::Button> btn_get;
  platform::Ref<platform::Image> bigIcon;
  platform::Ref<platform::GameObject> loadingImage;
  platform::Ref<platform::Image> Mask;
  platform::Ref<platform::GameObject> transLightNormal;
  platform::Ref<platform::GameObject> normol;
  platform::Ref<platform::GameObject> AdBtns;
  // --- the ladder form ---
  platform::Ref<platform::GameObject> superGift;
  platform::Ref<platform::GameObject> transLight45;
  platform::Ref<platform::Button> closeBtn45;
  platform::Ref<platform::Button> btnFreeBuyBall;
  platform::Ref<platform::Button> adBtn45;
  platform::Ref<platform::Button> btnMoneyBuyBall;
  platform::Ref<platform::GameObject> loading45;
  platform::Ref<platform::Text> level_txt;
  platform::Ref<platform::Text> next_txt;
  platform::Ref<platform::GameObject> next1_txt;
  platform::Ref<platform::Text> next2_txt;
  platform::Ref<platform::Text> slider_txt;
  platform::Ref<platform::Image> slider_img;
  platform::Ref<platform::GameObject> slider_sp;
  platform::Ref<platform::Text> num_txt;

  platform::Vec2 adBtnStartSizeDelta{};
  int adNoClickAdTimes = 0;
  // Held for the board; the dialog's reachable operations do not use them.
  platform::Ref<platform::GameObject> ballPrf;
  platform::Ref<platform::GameObject> buyBallLoadingImage;
  int buyBallTriIntertitialTimes = 0;

  LadderTable ladder;
  // A claim or video of this opening is under way: every get and claim tap is ignored meanwhile.
  bool busy = false;
  // The claim's balls have been granted (the close waits for it).
  bool ballsGranted = false;

  void CloseBtnEvent();
  void Close() { CloseWithFade(false); }
  void OnGetTap();
  void NoAdAddBall();
  void AdComplete(const std::string& from);
  void AdError(const std::string& from);
  void SetGetBtn();
  void StartLoadingSetting(bool isNormal);
  void EndLoadingSetting(bool isNormal);
  void SetBtnRectSize();
  bool isAdd10MoneyFromAdButton() const;
  platform::Routine SyncOneMoreSlots();
  // Applies the offer's effect (the dialog has closed by then).
  void ApplyEffect(std::shared_ptr<AdButton> offer);

  // --- the ladder ---
  void OnBtnFreeBuyBall();
  void OnBtnMoneyBuyBall();
  void adBtn45ClickEvent();
  void SurperGiftAdComplete(const std::string& from);
  void SurperGiftAdError(const std::string& from);
  void AddBuyBallAward();
  // "LV.3", or "MAX" at the top.
  static std::string LevelText(int level);
  // The slider text of a level: "2/5", "MAX" once a level-10 slider is full.
  static std::string SliderText(int level, int slider, int count);

  // Not called by anything.
  void LockAllBtn();
  void StartBallLoadingSetting();
  void EndBallLoadingSetting();
  void CalBuyBallInstertitialCount() { buyBallTriIntertitialTimes = 2; }
  bool IsShowBuyBallIntertitial() const;

  // Bonus time on the board: a get tap then only closes the dialog.
  static bool InBonusTime();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Routine Spinner(bool isNormal);
  void Subscribe(bool ladderClaim);
  void RemoveHandlers();
  void WriteLadder();
  void GrantBalls(int count, const std::string& from, std::function<void()> then);
  platform::Routine FinishClaim();
  int completeId_ = 0;
  int errorId_ = 0;
  platform::RoutineHandle spinner_;
  platform::RoutineHandle claim_;
  std::shared_ptr<platform::Timer> effectTimer_;
};

}  // namespace Plonq
