/*
 * Plain data passed between ad bridges and their listeners: a bridge reports an AdsStateMessage,
 * which is queued behind a shared const pointer and handed to the callbacks of matching tokens.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corlane::SdkBridge {

enum class BridgeAdType : int32_t {
  Banner = 0,
  Interstitial = 1,
  RewardedVideo = 2,
  Native = 3,
  Offerwall = 4,
  Unknown = 5
};
// The numbers are not the order of events: a reward (8) that arrives in time is delivered before
// its video's Closed (5).
enum class BridgeAdState : int32_t {
  Ready = 0,
  WillShow = 1,
  Shown = 2,
  Opened = 3,
  Clicked = 4,
  Closed = 5,
  Error = 6,
  Playended = 7,
  Rewarded = 8,
  Unknown = 9
};
// Returns a string literal, so the caller must not free it.
const char* StateName(BridgeAdState state);

struct AdsStateMessage {
  AdsStateMessage(BridgeAdType adType, BridgeAdState adState, std::string placement = "",
                  int32_t errorCode = 0, std::string errorMessage = "")
      : adType(adType),
        adState(adState),
        placement(std::move(placement)),
        errorCode(errorCode),
        errorMessage(std::move(errorMessage)) {}
  BridgeAdType adType;
  BridgeAdState adState;
  std::string placement;
  int32_t errorCode;
  std::string errorMessage;
};
using AdMessagePtr = std::shared_ptr<const AdsStateMessage>;
using AdMessageCallback = std::function<void(const AdsStateMessage&)>;

// A listener registration; keep it to unregister. The catch-all uses the empty placement and Unknown.
struct AdListenerToken {
  // Matching takes both fields: Unknown with a non-empty placement is no catch-all.
  BridgeAdType adType = BridgeAdType::Unknown;
  std::string placement;
  // An empty callback is accepted and skipped at delivery.
  AdMessageCallback onAdMessage;
};
using AdListenerTokenPtr = std::shared_ptr<AdListenerToken>;

struct AdSettings {
  struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
  };
  explicit AdSettings(int32_t bannerheight) : bannerHeight(bannerheight) {}
  // The arguments start with the vertical pair, the struct with the horizontal one: (10, 20, 5, 6)
  // stores left 5, right 6, top 10, bottom 20.
  AdSettings(int32_t top, int32_t buttom, int32_t left, int32_t right)
      : nativeRect{left, right, top, buttom} {}
  RectOffset nativeRect;
  int32_t bannerHeight = 0;
};

}  // namespace Corlane::SdkBridge
