/*
 * Plays an ad's whole life as a fixed list of states, queued in one go by Report and heard by
 * listeners once Tick runs.
 */
#include "framework/sdk/DefaultAdsBridge.h"

namespace Corlane::SdkBridge {
using S = BridgeAdState;
using T = BridgeAdType;

void DefaultAdsBridge::Report(BridgeAdType type, std::initializer_list<BridgeAdState> states,
                              const std::string& placement) {
  for (BridgeAdState s : states) EnqueueAdState(AdsStateMessage(type, s, placement, 0, ""));
}

// LoadAd does not get this far, since it stops when IsRewardedVideoReady says true.
void DefaultAdsBridge::LoadRewardedVideo(const std::string& p, const AdSettings*) {
  Report(T::RewardedVideo, {S::Ready}, p);
}
void DefaultAdsBridge::ShowRewardedVideo(const std::string& p, const AdSettings*) {
  // With Rewarded ahead of Closed the close passes straight through; without a reward it would be
  // held for 3 s of game time.
  Report(T::RewardedVideo, {S::Opened, S::Shown, S::Playended, S::Rewarded, S::Closed}, p);
}
void DefaultAdsBridge::LoadInterstitial(const std::string& p, const AdSettings*) {
  Report(T::Interstitial, {S::Ready}, p);
}
void DefaultAdsBridge::ShowInterstitial(const std::string& p, const AdSettings*) {
  Report(T::Interstitial, {S::Opened, S::Shown, S::Playended, S::Closed}, p);
}
void DefaultAdsBridge::ShowBanner(const std::string& p, const AdSettings*) {
  Report(T::Banner, {S::Opened, S::Shown}, p);
}
void DefaultAdsBridge::RemoveBanner(const std::string& p) { Report(T::Banner, {S::Closed}, p); }
// Native is never ready, so LoadAd always reaches this and Ready is reported, while ShowAd turns
// back before ShowNative.
void DefaultAdsBridge::LoadNative(const std::string& p, const AdSettings*) {
  Report(T::Native, {S::Ready}, p);
}
void DefaultAdsBridge::ShowNative(const std::string& p, const AdSettings*) {
  Report(T::Native, {S::Opened, S::Shown}, p);
}
// The close makes Tick load again, so Ready follows Closed within the same Tick.
void DefaultAdsBridge::RemoveNative(const std::string& p) { Report(T::Native, {S::Closed}, p); }

}  // namespace Corlane::SdkBridge
