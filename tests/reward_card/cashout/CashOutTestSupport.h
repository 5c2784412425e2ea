#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "player_state/PlayerDataManager.h"
#include "reward_card/cashout/MoneyTiXianItem.h"
#include "reward_card/cashout/NewTiXianManager.h"
#include "reward_card/cashout/UITiXian.h"
#include "reward_card/cashout/UITixianOut.h"
#include "shell/TipLayer.h"
#include "shell/UIManager.h"
#include "tests/support/Harness.h"
#include "tests/support/ScopedEnv.h"

namespace Plonq::test {

// The real game headless, with helpers to open the redeem page and work its rows and panel.
class CashOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Step(2);
    mgr = NewTiXianManager::ins;
    ASSERT_NE(mgr, nullptr) << "the scene has a cash-out manager";
  }
  void TearDown() override { UITiXian::ResetHooks(); }

  // A new start on the same data; the manager is the new one's.
  void Restart() {
    h.Restart();
    h.Step(2);
    mgr = NewTiXianManager::ins;
    ASSERT_NE(mgr, nullptr);
  }

  UITiXian* OpenPage(const char* from = "btnRedeem") {
    UIManager::ins->ShowTixian(from);
    h.Step(3);
    return mgr->UITiXian.get();
  }
  UITixianOut* Panel() { return mgr->UITiXian ? mgr->UITiXian->NodeTixianOut.get() : nullptr; }
  MoneyTiXianItem* RowView(int i) {
    return mgr->UITiXian->MoneyTiXianItemList.at(static_cast<size_t>(i)).get();
  }
  Data::TixianItem& Row(int i) { return *mgr->Row(i); }

  // Presses the row's Redeem button and lets the routine reach the panel.
  void PressRedeem(int i) {
    RowView(i)->Redem_btn->onClick.Invoke();
    h.Step(1);
  }
  void TypeAccount(const std::string& account) { Panel()->EmlInput->setText(account); }
  void Click(const platform::Ref<platform::Button>& b) {
    ASSERT_TRUE(b);
    b->onClick.Invoke();
    h.Step(1);
  }

  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (auto* t : h.scene().FindObjectsOfType<Zell::TiXian::TipLayer>(false))
      if (t->txtTip) out.push_back(t->txtTip->text());
    return out;
  }

  // Lines of a JSON-lines file whose "event" names `name` (with or without the version prefix).
  static std::vector<nlohmann::json> EventsIn(const std::string& path, const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object()) continue;
      const std::string e = j.value("event", "");
      if (e == name || (e.size() > name.size() && e.ends_with("_" + name))) out.push_back(j);
    }
    return out;
  }
  std::vector<nlohmann::json> Analytics(const std::string& name) {
    return EventsIn(platform::Context::Get<platform::Analytics>()->path(), name);
  }
  std::vector<nlohmann::json> Attribution(const std::string& name) {
    return EventsIn(platform::Context::Get<platform::Attribution>()->path(), name);
  }

  // An English device: the dollar area, where money reads in thousandths.
  plonq::test::ScopedEnv locale{"LC_ALL", "en_US.UTF-8"};
  plonq::test::Harness h;
  NewTiXianManager* mgr = nullptr;
};

}  // namespace Plonq::test
