#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Camera;
class CanvasGroup;
class FrameAnimator;
class GameObject;
class Text;
class Transform;
}  // namespace platform

namespace Zell {
class Pool;
}
namespace Zell::Platform {
class TipMgr;
}
namespace Zorvy::Helper::Event {
class M_Event;
}

namespace Plonq {

class AdCoinUI;
class AdDialogUI;
class AdJiliAwardUI;
class AdMoneyUI;
class BlColorBallGameUI;
class ContactUsUI;
class FlyGiftBox;
class LoadingUI;
class MainGameUI;
class MoreUI;
class PowerBallUI;
class PrivacyPolicyUI;
class RewardListUI;
class SettingsUI;
class SureToWinUI;
class TermsOfServiceUI;
class UIAdDaoju;
enum class BtnAdType : int;
enum class ObstacleType : int;

// The screen hub of the one scene: it holds the panels of every subsystem and the anchors other code
// needs (counters, hint bubbles, fly targets, parents of pop-up texts), and owns the common panel
// animation, the reward-dialog gate, the lazy support pages and the screen's start-up steps.
// Transforms below belong to objects that live as long as the scene.
class UIManager : public platform::Behaviour {
 public:
  static inline UIManager* ins = nullptr;
  // True while the scratch card is open; the scratch card sets and clears it.
  static inline bool IsGuaGuaka = false;

  platform::Ref<platform::Button> btnCoin;
  platform::Ref<platform::Text> txtCoin;
  platform::Transform* coinTip = nullptr;
  platform::Ref<platform::Text> coinTipText;
  platform::Transform* transCoinIcon = nullptr;
  platform::Ref<platform::Button> btnMoney;
  platform::Ref<platform::Text> txtMoney;
  platform::Transform* moneyTip = nullptr;
  platform::Ref<platform::Text> moneyTipText;
  platform::Transform* transMoneyIcon = nullptr;
  platform::Transform* coinsNumTextParent = nullptr;
  platform::Transform* moneyNumTextParent = nullptr;
  platform::Transform* ballsNumTextParent = nullptr;
  platform::Transform* hitValueTipsParent = nullptr;
  platform::Ref<MainGameUI> mainGameUI;
  platform::Ref<BlColorBallGameUI> blColorBallGameUI;
  platform::Ref<AdDialogUI> adDialogUI;
  platform::Ref<AdMoneyUI> adMoneyUI;
  platform::Ref<AdCoinUI> adCoinUI;
  platform::Ref<RewardListUI> rewardListUI;
  platform::Ref<AdJiliAwardUI> adJiliAwardUI;
  platform::Ref<PowerBallUI> powerBallUI;
  platform::Ref<LoadingUI> loadingUI;
  platform::Ref<UIAdDaoju> uiDaoju;
  platform::Ref<SureToWinUI> sureToWinUI;
  platform::Ref<MoreUI> moreUI;
  platform::Ref<ContactUsUI> contactUsUI;
  platform::Ref<SettingsUI> settingsUI;
  platform::Ref<TermsOfServiceUI> termsOfServiceUI;
  platform::Ref<PrivacyPolicyUI> privacyPolicyUI;
  platform::Ref<Zell::Platform::TipMgr> tipMgr;
  platform::Ref<Zell::Pool> poolAddNumTip;
  platform::Ref<FlyGiftBox> flyGiftBox;
  std::vector<platform::Ref<platform::GameObject>> UISecondPage;
  platform::Ref<platform::CanvasGroup> effectCg;
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::GameObject> scrapingRedTips;
  platform::Ref<platform::FrameAnimator> handAnimator;
  platform::Ref<platform::GameObject> handScrapingCard;
  bool inLoadServiceUI = false;
  bool inLoadingPrivacyPolicyUI = false;
  bool inLoadingSettingsUI = false;
  bool inMoreUI = false;
  bool inContactUsUI = false;
  // Where the last reward dialog was opened from, for the dialogs' analytics.
  std::string fromScene;

  // Panel animation: a 0.3 s scale from 1.03 and fade from 0; nothing while the bonus-time award
  // dialog is active.
  void AniOpenOtherUI(platform::CanvasGroup* cg);
  // A 0.3 s fade (and scale to 1.03 when asked), then the panel's object goes inactive.
  void AniCloseOtherUI(platform::CanvasGroup* cg, bool isChangseScale);

  // The reward-dialog gate: each request is dropped, changing nothing, while another reward dialog
  // or the big-money dialog is up or the board is not the current view.
  void ShowAdDialogUI(BtnAdType btnAdType, const std::string& from, bool isSuperGift, bool isPresentBall);
  void ShowAdMoneyUI(int num, const std::string& from);
  void ShowAdCoinUI(int num, const std::string& from);
  bool RewardDialogGateRefuses() const;
  void ShowSureToWinUI();
  void CloseAllDialogUI();
  void CloseAdMoneyUI();
  bool GetAllUISecondPageClose() const;

  // Support pages, loaded by address on first request and kept.
  void ShowMoreUI();
  void ShowSettingsUI();
  void ShowContactUsUI();
  void ShowTermsOfServiceUI();
  void ShowPrivacyPolicyUI();

  // Counters, bound to the event bus's ChangeCoin and ChangeMoney.
  void UpdateCoin(Zorvy::Helper::Event::M_Event& e);
  void UpdateMoney(Zorvy::Helper::Event::M_Event& e);
  void RefreshCoin();
  void RefreshMoney();

  // Pop-up texts of the currency road.
  void ShowAddValueNumText(const std::string& value, platform::Transform* parent, platform::Color color,
                           platform::Vec3 scale);
  void ShowHitValueTips(const std::string& txt, ObstacleType type, platform::Vec3 pos);

  // Views and cash-out.
  void ShowTixian(const std::string& from);
  void TixianUIClose();
  void ShowBlColorBallGameUI(bool autoRun);
  void ShowMainGameUI();

  // Hints.
  void ShowSmallCashOutTip();
  void ScrapingTips(int value);

  void ShowAppraise();
  void ShowAppScore();
  void ResetLanguage() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine GateWait();
  void OnCounterTap(const char* buttonId, const char* from);
  template <class Page>
  void ShowPage(const char* address, bool UIManager::*inFlight, platform::Ref<Page> UIManager::*field);

  int coinListener_ = 0;
  int moneyListener_ = 0;
};

// A whole number with group separators and no decimals ("4,999,000").
std::string FormatN0(int64_t value);

}  // namespace Plonq
