# The currency road, its icon flights and the sound player.
set(BOARD_CURRENCY_SOURCES
  BezierCurveCalc.cpp
  BigMoneyMgr.cpp
  GameManager.cpp
  M_AudioManager.cpp
  M_CoinParitcle.cpp
)
