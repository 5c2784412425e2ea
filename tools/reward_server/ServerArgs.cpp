/*
 * Turns the command line into the options the reward server starts with, and handles the script
 * and journal text around it. ParseServerArgs works on the strings alone and opens no file.
 * ResolveServerOptions takes its result afterwards and fills the gaps from the game's settings,
 * with a value given on the command line winning over the one in a file. Settings and scripts are
 * both read through ReadJsonFile, and failures travel back as a message plus `ok` or nullopt, so
 * that the caller decides how to report them.
 */
#include "tools/reward_server/ServerArgs.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/JsonText.h"
#include "reward_card/sdk/RewardSdkSettings.h"

namespace plonq::reward_server {
namespace {

// A parse failure arrives as a discarded value and becomes nullopt here, so callers have one thing
// to test. Valid JSON that is not an object still passes; callers check the shape.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = platform::JsonText::Parse(ss.str(), path);
  if (j.is_discarded()) {
    if (error) *error = path + " is not valid JSON";
    return std::nullopt;
  }
  return j;
}

}  // namespace

std::string ServerUsage() {
  return "Usage: plonq-reward-server [options]\n"
         "The local reward server for development and tests; listens on 127.0.0.1 only and prints\n"
         "\"listening on 127.0.0.1:PORT\" as its first line.\n"
         "\n"
         "  --port N            port to listen on (default 0: any free port)\n"
         "  --cert FILE         PEM certificate for HTTPS\n"
         "  --key FILE          PEM private key for HTTPS\n"
         "  --plain             plain HTTP instead of HTTPS\n"
         "  --app-id ID         application identifier (default: the game's settings/app.json)\n"
         "  --release-key KEY   release key (default: the game's settings/reward_sdk.json)\n"
         "  --assets DIR        the game's assets folder to read those settings from\n"
         "  --script FILE       JSON script of faults per route\n"
         "  --journal FILE      append every exchange to FILE as a JSON line\n"
         "  -h, --help          show this help\n";
}

ServerArgsResult ParseServerArgs(const std::vector<std::string>& argv) {
  ServerArgsResult r;
  // Hands back a copy of `r`, so options read before the bad one are still in `args`; look at `ok`
  // first.
  auto fail = [&](std::string msg) {
    r.ok = false;
    r.error = std::move(msg);
    return r;
  };
  for (std::size_t i = 0; i < argv.size(); ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--release-key=ab==" gives the value "ab==". An argument
    // without leading dashes is kept whole.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // Taking the value from the next argument advances `i`, which keeps the loop from reading it
    // as an option. Empty values are refused in both forms, so an empty string in ServerArgs can
    // mean "not given".
    auto need = [&](std::string& into) {
      if (inlineValue) {
        into = value;
      } else if (i + 1 < argv.size()) {
        into = argv[++i];
      } else {
        return false;
      }
      return !into.empty();
    };
    if (arg == "-h" || arg == "--help") {
      r.args.help = true;
    } else if (arg == "--plain") {
      if (inlineValue) return fail("option '--plain' takes no value");
      r.args.plain = true;
    } else if (arg == "--port") {
      std::string v;
      if (!need(v)) return fail("option '--port' needs a number");
      char* end = nullptr;
      // strtol sets errno on overflow but does not reset it on success, so it is cleared first.
      // `end` must reach the end of the text: "80x" stops after two characters and is refused.
      errno = 0;
      long port = std::strtol(v.c_str(), &end, 10);
      if (errno != 0 || end != v.c_str() + v.size() || port < 0 || port > 65535)
        return fail("option '--port' needs a port from 0 to 65535, not '" + v + "'");
      r.args.port = static_cast<int>(port);
    } else if (arg == "--cert" || arg == "--key" || arg == "--app-id" || arg == "--release-key" ||
               arg == "--assets" || arg == "--script" || arg == "--journal") {
      std::string v;
      if (!need(v)) return fail("option '" + arg + "' needs a value");
      if (arg == "--cert") r.args.certFile = v;
      if (arg == "--key") r.args.keyFile = v;
      if (arg == "--app-id") r.args.appId = v;
      if (arg == "--release-key") r.args.releaseKey = v;
      if (arg == "--assets") r.args.assetsDir = v;
      if (arg == "--script") r.args.scriptFile = v;
      if (arg == "--journal") r.args.journalFile = v;
    } else {
      // Quotes argv[i] rather than `arg`, which has already lost its "=value" part.
      return fail("unknown option '" + argv[i] + "'");
    }
  }
  // Checked after the loop because the options may come in any order. Help is exempt, so that
  // "--help" works without certificate files.
  if (!r.args.help && !r.args.plain && (r.args.certFile.empty() || r.args.keyFile.empty()))
    return fail("HTTPS needs --cert FILE and --key FILE (or --plain for plain HTTP)");
  if (r.args.plain && (!r.args.certFile.empty() || !r.args.keyFile.empty()))
    return fail("--plain does not take --cert or --key");
  return r;
}

std::optional<ServerOptions> ResolveServerOptions(const ServerArgs& args, std::string* error) {
  ServerOptions o;
  o.port = args.port;
  o.plain = args.plain;
  o.certFile = args.certFile;
  o.keyFile = args.keyFile;
  const std::string assets = args.assetsDir.empty() ? std::string(PLONQ_ASSETS_DIR) : args.assetsDir;
  o.appId = args.appId;
  if (o.appId.empty()) {
    auto app = ReadJsonFile(assets + "/settings/app.json", error);
    if (!app) return std::nullopt;
    auto it = app->find("identifier");
    // find() on JSON that is not an object gives end(), so a top-level array ends up here too.
    if (it == app->end() || !it->is_string() || it->get<std::string>().empty()) {
      if (error) *error = assets + "/settings/app.json has no \"identifier\"";
      return std::nullopt;
    }
    o.appId = it->get<std::string>();
  }
  // The clients' vector comes from the same settings; the release key unless given.
  std::string settingsError;
  // Read even when the release key was given, because the vector is wanted as well. The message
  // goes to a separate string since a failure matters only if the key has to come from this file.
  auto sdk = ReadJsonFile(assets + "/settings/reward_sdk.json", &settingsError);
  if (sdk) {
    if (auto iv = sdk->find("IV"); iv != sdk->end() && iv->is_string()) {
      // A vector that is missing or does not convert is no error; `clientIv` then keeps its
      // default.
      if (auto bytes = Quenbrook::Sdk::Gift::RewardSdkSettings::HexToBytes(iv->get<std::string>())) {
        o.clientIv = std::move(*bytes);
      }
    }
  }
  o.releaseKey = args.releaseKey;
  if (o.releaseKey.empty()) {
    if (!sdk) {
      if (error) *error = settingsError;
      return std::nullopt;
    }
    auto it = sdk->find("ReleaseKey");
    if (it == sdk->end() || !it->is_string() || it->get<std::string>().empty()) {
      if (error) *error = assets + "/settings/reward_sdk.json has no \"ReleaseKey\"";
      return std::nullopt;
    }
    o.releaseKey = it->get<std::string>();
  }
  return o;
}

std::optional<ServerScript> LoadScriptFile(const std::string& path, std::string* error) {
  auto j = ReadJsonFile(path, error);
  if (!j) return std::nullopt;
  std::string why;
  auto script = ServerScript::FromJson(*j, &why);
  // ReadJsonFile names the file in its messages but FromJson does not know it, so the path is
  // added here.
  if (!script && error) *error = path + ": " + why;
  return script;
}

std::string JournalLine(const Exchange& e) {
  nlohmann::ordered_json j;
  j["method"] = e.method;
  j["path"] = e.path;
  nlohmann::ordered_json headers = nlohmann::ordered_json::array();
  // Headers become an array of [name, value] pairs rather than an object, which keeps their order
  // and repeated names.
  for (const auto& [name, value] : e.headers) headers.push_back({name, value});
  j["headers"] = std::move(headers);
  j["body"] = e.body;
  j["deciphered"] = e.deciphered;
  j["rawBody"] = e.rawBody;
  j["status"] = e.status;
  // Indent -1 puts everything on one line, and line breaks inside strings are escaped, so one
  // exchange stays one journal line. `replace` substitutes bytes that are not valid UTF-8, where
  // the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace plonq::reward_server
