/*
 * Wires the Settings page's buttons when it starts; a press plays the click sound first, then
 * closes the page or asks the UI hub for a text page.
 */
#include "shell/SettingsUI.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/ui/Button.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

// Stays silent when there is no audio manager.
void Click() {
  if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::ButtonClick);
}

}  // namespace

void SettingsUI::Start() {
  if (btnClose)
    btnClose->onClick.AddListener([this] {
      Click();
      Close();
    });
  if (btnTermsOfService)
    btnTermsOfService->onClick.AddListener([] {
      Click();
      if (UIManager::ins) UIManager::ins->ShowTermsOfServiceUI();
    });
  if (btnPrivacyPolicy)
    btnPrivacyPolicy->onClick.AddListener([] {
      Click();
      if (UIManager::ins) UIManager::ins->ShowPrivacyPolicyUI();
    });
}

}  // namespace Plonq
