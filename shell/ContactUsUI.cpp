/*
 * Fills in the support address, wires the two buttons and turns the OK tap into a mailto link for
 * the platform to open. The link is built from the address, the subject and a body with the game's
 * name and country, each percent-encoded.
 */
#include "shell/ContactUsUI.h"

#include <cctype>

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/I18NManager.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

void Click() {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::ButtonClick);
}

}  // namespace

void ContactUsUI::Start() {
  if (platform::Text* shown = txtEmail.get()) shown->setText(targetEmail);
  if (btnClose)
    btnClose->onClick.AddListener([this] {
      Click();
      Close();
    });
  if (btnOk)
    btnOk->onClick.AddListener([this] {
      Click();
      // The other pages are closed before the mail link is opened.
      if (UIManager::ins) UIManager::ins->AniCloseOtherUI(Cg(), true);
      OnSendEmail();
    });
}

std::string ContactUsUI::PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Going through unsigned char keeps c >> 4 between 0 and 15 for bytes above 127; a negative
  // value would index outside kHex. A space (0x20) becomes "%20", and a character of several UTF-8
  // bytes becomes one escape for each byte.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string ContactUsUI::MailBody(const std::string& country) {
  // The server's country code goes into the mail only when it is a plain two-letter code.
  const bool twoLetters = country.size() == 2 && std::isalpha(static_cast<unsigned char>(country[0])) &&
                          std::isalpha(static_cast<unsigned char>(country[1]));
  std::string body;
  body += "Hi！\n";
  body += "    Your Game Information：\n";
  body += "\n\n\n\n\n";
  body += "   \n";
  body += std::string(21, '-') + "\n";
  body += "The following information is important and should not be deleted：\n";
  body += "  Game Name: " + platform::Application::productName() + "\n";
  body += "  Country: " + (twoLetters ? country : std::string()) + "\n";
  return body;
}

std::string ContactUsUI::MailLink(const std::string& email, const std::string& subject,
                                  const std::string& body) {
  // The address keeps its "@"; everything else that could start a new mail field is escaped.
  std::string to = PercentEncode(email);
  // Only a real "@" can match here: a "%40" typed in the address was already encoded to "%2540",
  // which does not contain "%40".
  for (size_t at = to.find("%40"); at != std::string::npos; at = to.find("%40", at + 1))
    to.replace(at, 3, "@");
  return "mailto:" + to + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void ContactUsUI::OnSendEmail() {
  const std::string link = MailLink(targetEmail, defaultSubject, MailBody(I18NManager::ServiceCounttry));
  // A failed open is only logged; the page shows the player no message about it.
  if (!platform::UrlOpener::Open(link))
    platform::Log::Warning("ContactUsUI: no mail program opened the mail");
}

}  // namespace Plonq
