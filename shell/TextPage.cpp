/*
 * Connects the close button to a click sound and the page's closing, and returns the text to its
 * top whenever the page is enabled.
 */
#include "shell/TextPage.h"

#include "board/AUDIOTYPE.h"
#include "board/M_AudioManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

namespace Plonq {

void TextPage::Start() {
  if (btnClose)
    btnClose->onClick.AddListener([this] {
      if (M_AudioManager::ins) M_AudioManager::ins->PlayAudio(AUDIOTYPE::ButtonClick);
      Close();
    });
}

void TextPage::OnEnable() { StartRoutine(ScrollToTop()); }

platform::Routine TextPage::ScrollToTop() {
  // After this frame's layout, so the content's size is known.
  co_await platform::NextFrame{};
  // 1 is the top end of the scroll range, 0 the bottom.
  if (platform::ScrollRect* scroll = content.get()) scroll->setVerticalNormalizedPosition(1);
}

}  // namespace Plonq
