#pragma once
#include <string>

#include "platform/engine/Object.h"
#include "shell/SupportPage.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Plonq {

// The Contact Us page: shows the support address and opens a prepared mail to it.
class ContactUsUI : public SupportPage {
 public:
  static constexpr const char* Path = "Support/ContactUsUI";

  platform::Ref<platform::Button> btnClose;
  platform::Ref<platform::Button> btnOk;
  platform::Ref<platform::Text> txtEmail;
  std::string targetEmail;
  std::string defaultSubject = "Glimmerdrop V1.5.0";

  void Start() override;
  void OnSendEmail();

  // The mail's body for a country code; a code that is not two letters is left out.
  static std::string MailBody(const std::string& country);
  // "mailto:{0}?subject={1}&body={2}" with every part percent-encoded.
  static std::string MailLink(const std::string& email, const std::string& subject, const std::string& body);
  static std::string PercentEncode(const std::string& text);
};

}  // namespace Plonq
