# Tests of the node library, added to test_helpers.
set(ZELL_TESTS
  zell/node_test.cpp
  zell/chain_test.cpp
  zell/node_state_test.cpp
  zell/pool_test.cpp
  zell/screen_popup_test.cpp
  zell/button_test.cpp
  zell/screenshot_test.cpp
  zell/utils_test.cpp
  zell/switches_test.cpp
  zell/big_test.cpp
  zell/components_test.cpp
)
list(APPEND HELPERS_ZELL_TESTS ${ZELL_TESTS})
