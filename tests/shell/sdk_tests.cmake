# Tests of the shell's SDK glue: ad controller, SDK start-up, attribution and super properties.
set(SHELL_SDK_TESTS
  sdk/ad_controller_test.cpp
  sdk/attribution_test.cpp
  sdk/sdk_startup_test.cpp
  sdk/startup_flow_test.cpp
  sdk/ta_setting_test.cpp
)
