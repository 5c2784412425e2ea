/*
 * Keeps the scripted faults and decides which one a request gets. FromJson checks a whole document
 * and builds the map through Set; Take then looks a request up and uses up its count, so a lookup
 * changes the script. The class does no locking of its own.
 */
#include "tools/reward_server/ServerScript.h"

namespace plonq::reward_server {
namespace {

// "GET /v2/natural" splits at the first space into method and path; without a space the text is
// all path. A second space or an empty method is refused.
bool IsRoute(std::string_view route) {
  auto space = route.find(' ');
  std::string_view path = space == std::string_view::npos ? route : route.substr(space + 1);
  if (space != std::string_view::npos) {
    std::string_view method = route.substr(0, space);
    if (method != "GET" && method != "POST") return false;
  }
  return path.starts_with('/') && path.find(' ') == std::string_view::npos;
}

}  // namespace

// Replaces an existing entry for the route, including what was left of its count.
void ServerScript::Set(std::string route, Fault fault) { faults_[std::move(route)] = std::move(fault); }

void ServerScript::Clear() { faults_.clear(); }

std::optional<Fault> ServerScript::Take(std::string_view method, std::string_view path) {
  std::string specific = std::string(method) + " " + std::string(path);
  auto it = faults_.find(specific);
  if (it == faults_.end()) it = faults_.find(path);
  // A used-up entry stays in the map, so a spent "GET /path" still hides a bare "/path".
  if (it == faults_.end() || it->second.times == 0) return std::nullopt;
  // With `times` 2 the count goes 2, 1, 0 and the third request gets nullopt; -1 is left alone and
  // never runs out. The copy returned carries the lowered count.
  if (it->second.times > 0) --it->second.times;
  return it->second;
}

std::optional<ServerScript> ServerScript::FromJson(const nlohmann::json& j, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ServerScript> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!j.is_object()) return fail("the script is not a JSON object");
  ServerScript script;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& route = it.key();
    const nlohmann::json& e = it.value();
    if (!IsRoute(route))
      return fail("'" + route + "' is not a route (\"GET /path\", \"POST /path\" or \"/path\")");
    if (!e.is_object()) return fail("the entry of '" + route + "' is not an object");
    Fault f;
    for (auto field = e.begin(); field != e.end(); ++field) {
      const std::string& k = field.key();
      const nlohmann::json& v = field.value();
      if (k == "status") {
        // The range is tested as int64_t before narrowing to int: 4294967496 would otherwise turn
        // into 200.
        if (!v.is_number_integer() || v.get<int64_t>() < 100 || v.get<int64_t>() > 599)
          return fail(route + ": \"status\" must be a whole number from 100 to 599");
        f.status = v.get<int>();
      } else if (k == "body") {
        // A value that is not a string becomes "", which matches no name below and so fails.
        std::string b = v.is_string() ? v.get<std::string>() : "";
        if (b == "normal")
          f.body = Fault::Body::Normal;
        else if (b == "empty")
          f.body = Fault::Body::Empty;
        else if (b == "not-base64")
          f.body = Fault::Body::NotBase64;
        else if (b == "too-short")
          f.body = Fault::Body::TooShort;
        else
          return fail(route + ": \"body\" must be \"normal\", \"empty\", \"not-base64\" or \"too-short\"");
      } else if (k == "reply") {
        // A string is taken as it stands, without quotes; other JSON is turned back into text.
        f.reply = v.is_string() ? v.get<std::string>() : v.dump();
      } else if (k == "delay") {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 600)
          return fail(route + ": \"delay\" must be seconds from 0 to 600");
        f.delaySeconds = v.get<double>();
      } else if (k == "drop") {
        if (!v.is_boolean()) return fail(route + ": \"drop\" must be true or false");
        f.drop = v.get<bool>();
      } else if (k == "times") {
        if (!v.is_number_integer() || v.get<int64_t>() < -1 || v.get<int64_t>() > 1000000)
          return fail(route + ": \"times\" must be -1 or a count");
        f.times = v.get<int>();
      } else {
        return fail(route + ": unknown field \"" + k + "\"");
      }
    }
    script.Set(route, std::move(f));
  }
  return script;
}

}  // namespace plonq::reward_server
