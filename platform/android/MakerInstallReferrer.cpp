/*
 * Queues referrer callbacks in one shared instance until Answer runs them in the order they came.
 */
#include "platform/android/MakerInstallReferrer.h"

#include "platform/engine/Log.h"

namespace platform {

MakerInstallReferrer& MakerInstallReferrer::self() {
  static MakerInstallReferrer instance;
  return instance;
}

void MakerInstallReferrer::getInstallReferrer(bool isTest, StringObjectCallback callback) {
  Log::Info(std::string("install referrer: asked") + (isTest ? " (test)" : "") + "; no store answers here");
  if (callback) pending_.push_back(std::move(callback));
}

void MakerInstallReferrer::Answer(const std::string& result) {
  std::vector<StringObjectCallback> callbacks;
  // Emptying the list before the calls lets a callback ask again; its new request waits for the
  // next Answer.
  callbacks.swap(pending_);
  for (auto& cb : callbacks) cb(result);
}

}  // namespace platform
