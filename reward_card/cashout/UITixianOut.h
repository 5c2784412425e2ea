#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace platform
namespace Zell {
class Node;
}

namespace Plonq {

// The account panel of the redeem page. It asks for a payout account before a row is redeemed and
// checks only its length; the text is neither kept nor sent. Each opening is one request with its own
// ticket: OK confirms that request alone, once, so a second panel or a second OK never confirms an
// earlier request again.
class UITixianOut : public platform::Behaviour {
 public:
  static constexpr int kMinAccountLength = 5;

  platform::Ref<platform::Image> Icon_img;
  platform::Ref<platform::Text> Balance_txtpro;
  platform::Ref<platform::Text> Balance_txt;
  platform::Ref<platform::InputField> EmlInput;
  platform::Ref<platform::GameObject> TixianNotice_tr;
  platform::Ref<platform::Button> Ok_btn;
  platform::Ref<platform::Button> Cashout_btn;
  platform::Ref<platform::Button> Close_btn;
  platform::Ref<Zell::Node> nodeLoading;
  // Toast texts (scene values).
  std::string shortAccountTip = "Please input correct account.";

  // Opens the panel for a new request with the amount text; returns the request's ticket. A request
  // still waiting on the panel is dropped: its ticket no longer matches.
  uint64_t SetInfo(const std::string& name);
  void ShowLoading();
  void HideLoading();
  void CashOutBtnOnClick();
  void OkBtnOnClick();
  // Hides the panel; its request ends without a redeem. The typed text stays in the field.
  void CloseBtnOnClick();

  // The panel still stands open for the request of `ticket`.
  bool IsWaiting(uint64_t ticket) const;
  // True exactly once, for the request that OK confirmed.
  bool TakeConfirmation(uint64_t ticket);
  uint64_t currentTicket() const { return ticket_; }

  void Start() override;

 private:
  uint64_t ticket_ = 0;
  uint64_t accepted_ = 0;   // the request whose account passed the check
  uint64_t confirmed_ = 0;  // the request OK confirmed, until it is taken
};

}  // namespace Plonq
