# The currency road, icon flights and sound player; included by tests/board/CMakeLists.txt.
set(BOARD_CURRENCY_TESTS
  currency/currency_road_test.cpp
  currency/big_rewards_test.cpp
  currency/icon_flight_test.cpp
  currency/sound_player_test.cpp
  currency/hub_road_test.cpp
)
