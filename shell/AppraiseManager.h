#pragma once

namespace Appraise {

// The rating prompt's manager, made on first use and kept for the process. The prompt itself is not
// part of this build yet: the manager answers every request by showing nothing.
class AppraiseManager {
 public:
  static AppraiseManager& Instance();

  // Loads the prompt's saved record and runs its daily check.
  void Init();
  // Opens the prompt when it may show.
  void ShowAppraise();

  bool initialized() const { return initialized_; }

 private:
  AppraiseManager() = default;
  bool initialized_ = false;
};

}  // namespace Appraise
