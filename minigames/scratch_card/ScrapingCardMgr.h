#pragma once
#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "player_state/DateTime.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Plonq {

class ScrapingCardSystem;
class ScratchersEnterBtn;

// The scratch-card feature: its set-up once the rewards gate opens, the daily reset of the counters
// and the card page, loaded by address once per run and then only shown and hidden. A plain object,
// made on first use.
class ScrapingCardMgr {
 public:
  static ScrapingCardMgr& Instance();
  static ScrapingCardMgr& ins() { return Instance(); }

  // The loaded card page; none until first shown.
  platform::Ref<ScrapingCardSystem> scrapingCardSystem;
  bool inLoading = false;
  // The board's entry button.
  platform::Ref<ScratchersEnterBtn> enterBtn;
  // The objects of the transforms given to Init; the page is created under uiRoot.
  platform::Ref<platform::GameObject> transBtnEnter;
  platform::Ref<platform::GameObject> uiRoot;

  // Forgets the entry button and the page, keeps the two transforms, pays a finished card that a
  // kill left uncredited and runs the daily reset.
  void Init(platform::Transform* transBtnEnter, platform::Transform* uiRoot);
  // The counting day moves to today, and today's count to 0, when a whole day has passed since it.
  void InitDaily();
  // Takes the main screen's entry button when none is held, and activates it.
  void ShowEnter();
  // Shows the page, loading it first when it does not exist yet; dropped while a load runs.
  void ShowScrapingCard();

  static std::string ConvertDataTime2DayString(const DateTime& dateTime);
  // Midnight of a "yyyy-MM-dd" day; nullopt for any other text.
  static std::optional<DateTime> ConvertString2DateTime(const std::string& text);

  // Credits the cells of a finished card that a kill left in the saved record, and writes the
  // counters the finish had not written yet.
  static void RecoverPendingPayout();

 private:
  ScrapingCardMgr() = default;
};

}  // namespace Plonq
