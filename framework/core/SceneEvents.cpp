/*
 * Keeps loaded and unloaded handlers in one list, told apart by a flag, and calls them in the
 * order they were added.
 */
#include "framework/core/SceneEvents.h"

#include <utility>
#include <vector>

namespace Corlane {
namespace {

struct Entry {
  int id;
  bool loaded;
  SceneEvents::Handler handler;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
int Add(bool loaded, SceneEvents::Handler handler) {
  static int next = 1;
  // Ids start at 1, so 0 never names a subscription and removing it does nothing.
  if (!handler) return 0;
  Entries().push_back({next, loaded, std::move(handler)});
  return next++;
}
void Raise(bool loaded, platform::Scene& scene) {
  // A copy: a handler may subscribe or unsubscribe.
  const auto entries = Entries();
  // A handler removed during this loop can still get this call, and one added waits for the next.
  for (const auto& e : entries)
    if (e.loaded == loaded) e.handler(scene);
}

}  // namespace

int SceneEvents::OnLoaded(Handler handler) { return Add(true, std::move(handler)); }
int SceneEvents::OnUnloaded(Handler handler) { return Add(false, std::move(handler)); }
void SceneEvents::Remove(int id) {
  std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}
void SceneEvents::RaiseLoaded(platform::Scene& scene) { Raise(true, scene); }
void SceneEvents::RaiseUnloaded(platform::Scene& scene) { Raise(false, scene); }

}  // namespace Corlane
