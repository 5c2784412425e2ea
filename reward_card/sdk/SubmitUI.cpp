#include "reward_card/sdk/SubmitUI.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "reward_card/sdk/DataManager.h"
#include "reward_card/sdk/Utils.h"

namespace Quenbrook::Sdk::Gift {
namespace {

std::string Trim(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void SubmitUI::Awake() { instance = this; }

void SubmitUI::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bool SubmitUI::IsEmail(std::string_view email) {
  // The form's pattern ([a-zA-Z0-9_\.\-])+\@(([a-zA-Z0-9\-])+\.)+([a-zA-Z0-9]{2,5})+ must cover the
  // whole text, so nothing typed around an address is saved and sent with it; more dotted labels may
  // follow the part the pattern ends on ("a@b.cc.d"). Checked by hand, in one pass: the pattern's
  // nested repeats make a backtracking matcher take exponential time on long input.
  auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  const auto at = email.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  for (char c : email.substr(0, at))
    if (!alnum(c) && c != '_' && c != '.' && c != '-') return false;
  // Labels of [a-zA-Z0-9-]+ joined by dots, at least two; one after the first is 2+ letters or digits.
  std::string_view domain = email.substr(at + 1);
  int labels = 0;
  bool ending = false;
  while (true) {
    const auto dot = domain.find('.');
    const std::string_view label = domain.substr(0, dot);
    if (label.empty()) return false;
    bool allAlnum = true;
    for (char c : label) {
      if (c == '-') {
        allAlnum = false;
      } else if (!alnum(c)) {
        return false;
      }
    }
    if (labels >= 1 && allAlnum && label.size() >= 2) ending = true;
    ++labels;
    if (dot == std::string_view::npos) break;
    domain.remove_prefix(dot + 1);
  }
  return labels >= 2 && ending;
}

void SubmitUI::Show(Action BackCallback, Action SubmitCallback) {
  Base::Utils::SetSelfActive(Tip.get(), false);
  platform::Ref<SubmitUI> self(this);
  if (btnSubmit) {
    btnSubmit->onClick.RemoveAllListeners();
    btnSubmit->onClick.AddListener([self, SubmitCallback] {
      if (SubmitUI* ui = self.get()) ui->OnClick_SubmitBtn(SubmitCallback);
    });
  }
  if (BtnBack) {
    BtnBack->onClick.RemoveAllListeners();
    BtnBack->onClick.AddListener([BackCallback] {
      if (BackCallback) BackCallback();
    });
  }
}

void SubmitUI::OnClick_SubmitBtn(const Action& callback) {
  const std::string e = Trim(txtEmail ? txtEmail->text() : std::string());
  const std::string a = Trim(txtPaypal ? txtPaypal->text() : std::string());
  const char* tip = nullptr;
  if (e.empty()) {
    tip = "Please fill in the mail";
  } else if (!IsEmail(e)) {
    tip = "Wrong email, please refill in";
  } else if (a.empty()) {
    tip = "Please fill in the paypal account";
  }
  if (tip) {
    StartRoutine(ShowTip(tip));
    return;
  }
  DataManager::Email(e);
  DataManager::PeiPaiAo(a);
  if (callback) callback();
}

platform::Routine SubmitUI::ShowTip(std::string msg) {
  if (Tiptext) Tiptext->setText(std::move(msg));
  Base::Utils::SetSelfActive(Tip.get(), true);
  co_await platform::WaitForSeconds{tipSeconds};
  Base::Utils::SetSelfActive(Tip.get(), false);
}

}  // namespace Quenbrook::Sdk::Gift
