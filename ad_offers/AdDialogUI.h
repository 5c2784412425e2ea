#pragma once
#include <memory>
#include <string>

#include "ad_offers/AdButton.h"
#include "ad_offers/RewardDialog.h"

namespace Plonq {

// The reward dialog of board props and free balls. The screen hub fills the offer before it opens it.
class AdDialogUI : public RewardDialog {
 public:
  std::shared_ptr<AdButton> currentAdButton;
  bool isBuy30BallClosePresentBall = false;
  std::string freeballsFrom;

  void Close() { CloseWithFade(false); }
};

}  // namespace Plonq
