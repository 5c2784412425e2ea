# The shell's SDK glue: ad controller, SDK start-up and analytics front, attribution start-up,
# analytics super properties, the tracking-consent notice and the build's SDK keys.
set(SHELL_SDK_SOURCES
  ATTrackingMgr.cpp
  AttNoticeUI.cpp
  AttributionStarter.cpp
  EVENTLOG.cpp
  M_AdController.cpp
  M_SDK.cpp
  SdkKeys.cpp
  SdkScene.cpp
  TaSetting.cpp
)
