/*
 * Numbers the sounds that callers name when they ask for playback, running from 0 to 32 without
 * gaps.
 */
#pragma once

namespace Plonq {

// The game's sound ids.
enum class AUDIOTYPE : int {
  MainBGM = 0,
  BlColorBallBGM = 1,
  ButtonClick = 2,
  LoadingOver = 3,
  BlColorBallOpenPrize = 4,
  BlColorBallRun = 5,
  BlColorBallWin = 6,
  BlColorBallFail = 7,
  Bomb = 8,
  HitGlass = 9,
  HitGlass2 = 10,
  HitMoney = 11,
  HitCoin = 12,
  SlotMachineRun = 13,
  SlotMachineWin = 14,
  InSlotMachine = 15,
  InBottomSlots = 16,
  MoreMoeny = 17,
  MoreCoins = 18,
  BallFlyEnd = 19,
  ShowAngelUI = 20,
  Clock = 21,
  Boom = 22,
  Point = 23,
  Handle = 24,
  SingleTurntableStop = 25,
  AllTurntableStop = 26,
  Wave = 27,
  BtnError = 28,
  ShowFlyGiftBox = 29,
  BonusTimeBGM = 30,
  CaiHong = 31,
  AllMoney = 32,
};

// One above the last id, AllMoney = 32; adding a sound at the end means raising this too.
inline constexpr int kAudioTypeCount = 33;

}  // namespace Plonq
