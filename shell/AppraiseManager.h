#pragma once
#include <memory>
#include <optional>
#include <string>

#include "player_state/DateTime.h"

namespace platform {
class GameObject;
}
namespace Plonq::Data {
class PingFenData;
}

namespace Appraise {

// The rating prompt's manager, made on first use and kept for the process: it enables the prompt
// once per calendar day, loads the dialog when it may show and runs the store's review flow. The
// review runs here rather than on the dialog, so a slow answer still launches after the dialog went.
class AppraiseManager {
 public:
  static constexpr const char* Path = "PingFen/UIGrade";

  static AppraiseManager& Instance();

  std::shared_ptr<Plonq::Data::PingFenData> PingFenData;
  bool inLoadingApprasise = false;

  // Loads the prompt's saved record and runs its daily check.
  void Init();
  void InitDaily();
  // Opens the prompt when it may show.
  void ShowAppraise();
  void CloseAndReleasePopUI(platform::GameObject* popObj);
  // Asks the review service for a flow and launches it; one at a time.
  void StartReview();
  bool reviewInFlight() const { return reviewInFlight_; }

  // The prompt's day texts. Kept in one place so they follow the capsule machine's conversions.
  static std::string DayString(const Plonq::DateTime& dateTime);
  static std::optional<Plonq::DateTime> DayFromString(const std::string& day);

  // A fresh manager state, as a new process has (tests).
  void ResetForTest();

 private:
  AppraiseManager() = default;
  bool reviewInFlight_ = false;
};

}  // namespace Appraise
