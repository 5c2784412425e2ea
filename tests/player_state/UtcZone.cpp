#include <cstdlib>
#include <ctime>

namespace {
// The tests read local times; fix the zone so they do not depend on the machine's.
const bool kUtc = [] {
  setenv("TZ", "UTC0", 1);
  tzset();
  return true;
}();
}  // namespace
