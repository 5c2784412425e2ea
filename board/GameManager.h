#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "board/GameViewType.h"
#include "player_state/ServerDateTime.h"

namespace Plonq {

// The board's singleton. So far only its day: today's date as the game sees it, with the board's own
// request to the reward server's time address. The rest of the board comes with the board's issue.
class GameManager : public platform::Behaviour {
 public:
  using ServerDateTime = Plonq::ServerDateTime;

  // The scene's instance; null before it wakes and after it is destroyed.
  static GameManager* ins;

  // Scene setting: a new date request may start. A request clears it while it runs and sets it when
  // it ends, so at most one runs at a time; left false, no request is ever made.
  bool getServerTimeOver = false;
  // Today's server date "yyyy-MM-dd"; empty until the first answer of this run.
  std::string serverDateTime;

  // Today's day text, never empty: the device's date under the developer panel's local-time
  // switch, else the day of the board's last server answer, else the device's date. While
  // getServerTimeOver is set, also starts one GET of the time address (no gate, no retry).
  std::string GetServerDateTime();

  // The current full-screen view, and the one that was current before the redeem view.
  GameViewType currentGameViewType = GameViewType::MainGame;
  GameViewType pGameViewType = GameViewType::MainGame;
  // View switches, as far as the screen hub uses them: the current view and the effect layer's
  // opacity. The board's own hiding and showing comes with the board.
  void InRedeemUI(const std::string& from, bool autoRun);
  void InMainGame();
  void InBlColorBallGame(const std::string& from, bool autoRun);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine SyncGetServerDateTime();

  bool requesting_ = false;
};

}  // namespace Plonq
