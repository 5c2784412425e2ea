/*
 * Drives the reward pages in a real scene for the dialog tests. Build creates the pages and the
 * service together, runs one zero-length frame and only then installs the configuration the test
 * asked for. The static helpers reach the pages through GiftCardDialog::ins, so they answer for
 * the dialog open at that moment, and the ones that read rather than click accept null.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "SdkTestSupport.h"
#include "platform/android/Permissions.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/GiftCardDialog.h"
#include "reward_card/sdk/GiftCardUI.h"
#include "reward_card/sdk/GiftMoneyUI.h"
#include "reward_card/sdk/RankingListUI.h"
#include "reward_card/sdk/RewardSdkScene.h"
#include "reward_card/sdk/SubmitConfigUI.h"
#include "reward_card/sdk/SubmitSuccessUI.h"
#include "reward_card/sdk/SubmitUI.h"
#include "reward_card/sdk/TipsUI.h"
#include "reward_card/sdk/WarningUI.h"

namespace rcsdktest {

using Quenbrook::Sdk::Gift::Country;
using Quenbrook::Sdk::Gift::DataManager;
using Quenbrook::Sdk::Gift::enumGiftCardType;
using Quenbrook::Sdk::Gift::GiftCard;
using Quenbrook::Sdk::Gift::GiftCardDialog;
using Quenbrook::Sdk::Gift::GiftCardUI;
using Quenbrook::Sdk::Gift::GiftMoneyUI;

// The SDK's pages built as the game builds them, with the service holding a configuration.
class DialogTest : public ServiceTest {
 protected:
  DialogTest() { platform::Permissions::Reset(); }
  ~DialogTest() override { platform::Permissions::Reset(); }

  // The frame runs the service's start and waits for replies in flight, so installing the
  // configuration afterwards keeps them from overwriting it. The country is set before that frame.
  void Build(Country country = Country::Foreign, GiftCard config = Bare()) {
    {
      platform::Scene::BuildScope build(engine.scene());
      Quenbrook::Sdk::Gift::RewardSdkScene::Build(engine.scene());
      sdk = engine.scene().CreateObject("RewardGiftSDK")->AddComponent<RewardGiftSDK>();
      sdk->country = country;
    }
    Frame(0);
    sdk->rewardData = std::move(config);
  }
  static GiftCard Bare() {
    GiftCard c;
    c.code = 200;
    return c;
  }

  static GiftCardDialog* Dialog() { return GiftCardDialog::ins.get(); }
  static GiftCardUI* Card() { return Dialog() ? Dialog()->card.get() : nullptr; }
  // Invokes the handler directly, without going through pointer input. A failed ASSERT leaves only
  // this helper, so the calling test runs on after a null or disabled button.
  static void Click(platform::Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->IsInteractable());
    b->onClick.Invoke();
  }
  static std::string TextOf(const platform::Ref<platform::Text>& t) { return t ? t->text() : "<none>"; }
  // Counts parents too: an active page below a hidden object is not shown.
  static bool Shown(const platform::GameObject* go) { return go && go->activeInHierarchy(); }
  template <class C>
  static bool Shown(const platform::Ref<C>& c) {
    return c && c->gameObject().activeInHierarchy();
  }
  static bool Shown(const platform::Ref<platform::GameObject>& go) { return go && go->activeInHierarchy(); }
  // The toast line's text while it shows, else empty.
  static std::string Toast() {
    GiftCardDialog* d = Dialog();
    if (!d || !d->tipsUI || !d->tipsUI->gameObject().activeInHierarchy()) return "";
    return d->tipsUI->text ? d->tipsUI->text->text() : "";
  }
};

}  // namespace rcsdktest
