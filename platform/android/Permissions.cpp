/*
 * Simulates permission requests and browser launches on one State shared by the whole process. A
 * request is counted, checked against the refused names and otherwise remembered as granted, which
 * is the list the authorization test reads.
 */
#include "platform/android/Permissions.h"

#include <algorithm>
#include <map>

#include "platform/engine/Log.h"

namespace platform {
namespace {

struct State {
  std::vector<std::string> granted;
  std::vector<std::string> refused;
  // The transparent comparator lets requestCount look up a string_view without building a string.
  std::map<std::string, int, std::less<>> requests;
  std::vector<std::string> opened;
};

State& state() {
  static State s;
  return s;
}

bool Has(const std::vector<std::string>& v, std::string_view name) {
  return std::find(v.begin(), v.end(), name) != v.end();
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(std::string_view name) { return Has(state().granted, name); }

void Permissions::RequestUserPermission(std::string_view name) {
  State& s = state();
  ++s.requests[std::string(name)];
  if (Has(s.refused, name)) {
    Log::Info("permissions: " + std::string(name) + " refused");
    return;
  }
  if (!Has(s.granted, name)) s.granted.emplace_back(name);
}

// Replaces the whole refused list but takes nothing back: a name granted earlier still tests as
// authorized.
void Permissions::SetRefused(std::vector<std::string> names) { state().refused = std::move(names); }

int Permissions::requestCount(std::string_view name) {
  auto it = state().requests.find(name);
  return it == state().requests.end() ? 0 : it->second;
}

// This empties the opened addresses as well, while Browser::Reset leaves the permissions alone.
void Permissions::Reset() { state() = State{}; }

void Browser::OpenURL(const std::string& url) {
  Log::Info("browser: would open " + url);
  state().opened.push_back(url);
}

const std::vector<std::string>& Browser::opened() { return state().opened; }

void Browser::Reset() { state().opened.clear(); }

}  // namespace platform
