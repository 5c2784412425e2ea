/*
 * Turns the command line into an Options value, or into one error message for the first argument
 * it cannot accept. ParseOptions walks the arguments once, taking a value either from the text
 * after '=' or from the next argument. Number text passes PlainDecimal before the C library
 * converts it, and range and path checks follow before anything is stored. When a flag is
 * repeated, the last value wins.
 */
#include "app/Options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "reward_card/sdk/RewardSdkSettings.h"

namespace plonq {
namespace {

// Plain decimal text: an optional minus, digits, and an optional point with more digits. No blanks,
// signs of plus, exponents, hexadecimal or words such as "inf", all of which strtod would take.
bool PlainDecimal(const std::string& s, bool fraction) {
  // A minus is accepted only for fractional numbers. Whole ones must refuse it, because strtoull
  // would turn "-1" into a huge positive value.
  std::size_t i = !s.empty() && s[0] == '-' && fraction ? 1 : 0;
  const std::size_t digitsFrom = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // At least one digit must precede the point, so "", "-" and ".5" fail.
  if (i == digitsFrom) return false;
  if (i < s.size() && fraction && s[i] == '.') {
    const std::size_t fractionFrom = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    // A point needs digits after it: "5." fails, "5.0" passes.
    if (i == fractionFrom) return false;
  }
  // Leftover text fails the whole number, as the "e3" in "1e3" does.
  return i == s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  if (!PlainDecimal(s, true)) return false;
  char* end = nullptr;
  // strtod reports a range error through errno but never clears it, so a stale value would reject
  // a good number. On failure `out` keeps its old value.
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseU64(const std::string& s, uint64_t& out) {
  if (!PlainDecimal(s, false)) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  // 18446744073709551615 is the largest value accepted; one more sets errno to ERANGE and is
  // refused.
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace

// The speed bounds and the default window size are written out as text here, so they must be
// edited by hand when kMinSpeed, kMaxSpeed or the defaults change.
std::string UsageText() {
  return "Usage: plonq [options]\n"
         "Drop balls on the board, collect coins and money.\n"
         "\n"
         "  --headless        run without a window (no display needed)\n"
         "  --autoplay        tap the board automatically\n"
         "  --seconds N       stop after N seconds of game time\n"
         "  --speed X         run game time X times faster than wall time, 0.01 to 1000\n"
         "                    (0 = as fast as possible)\n"
         "  --seed N          fix every random draw\n"
         "  --data-dir DIR    keep the saved state in DIR\n"
         "  --screenshot FILE write a PNG of the last frame to FILE\n"
         "  --scale S         window size factor (default 1: 540x960)\n"
         "  --mute            no sound\n"
         "  --reward-server URL\n"
         "                    talk to the reward server at URL (http(s)://host[:port], no trailing slash)\n"
         "  --ca-file FILE    trust the certificate authorities in FILE (PEM) for TLS\n"
         "  -h, --help        show this help\n"
         "  -v, --version     show the version\n";
}

// Parsing does not stop at --help or --version, so a bad argument after either still yields an
// error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  // Returns a copy of the result so far; options set before the bad argument remain in it, so
  // callers must test `ok` first.
  auto fail = [&](std::string msg) {
    r.ok = false;
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInline = false;
    if (arg.rfind("--", 0) == 0) {
      // Splits at the first '=' only: "--data-dir=a=b" gives the value "a=b". Short flags are not
      // split, so "-h=1" ends up as an unknown option.
      if (auto eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasInline = true;
      }
    }
    auto needValue = [&](std::string& into) -> bool {
      // An inline value counts even when empty, so "--data-dir=" reaches the caller's own empty
      // check instead of swallowing the next argument.
      if (hasInline) {
        into = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      // Advancing `i` keeps the main loop from reading the value as an option. The next argument
      // is taken whatever it looks like: "--seconds --mute" fails because "--mute" is not a
      // number.
      into = args[++i];
      return true;
    };
    auto noValue = [&]() { return !hasInline; };

    if (arg == "-h" || arg == "--help") {
      if (!noValue()) return fail("option '" + arg + "' takes no value");
      r.options.help = true;
    } else if (arg == "-v" || arg == "--version") {
      if (!noValue()) return fail("option '" + arg + "' takes no value");
      r.options.version = true;
    } else if (arg == "--headless" || arg == "--autoplay" || arg == "--mute") {
      if (!noValue()) return fail("option '" + arg + "' takes no value");
      if (arg == "--headless") r.options.headless = true;
      if (arg == "--autoplay") r.options.autoplay = true;
      if (arg == "--mute") r.options.mute = true;
    } else if (arg == "--seconds" || arg == "--speed" || arg == "--scale") {
      std::string v;
      if (!needValue(v)) return fail("option '" + arg + "' needs a number");
      double d = 0;
      if (!ParseDouble(v, d)) return fail("option '" + arg + "' needs a number, not '" + v + "'");
      if (arg == "--seconds") {
        if (d <= 0) return fail("--seconds must be above 0");
        r.options.seconds = d;
      } else if (arg == "--speed") {
        // Below the bound a headless frame would wait for minutes.
        if (d != 0 && (d < kMinSpeed || d > kMaxSpeed))
          return fail("--speed must be 0 (as fast as possible) or between 0.01 and 1000");
        r.options.speed = d;
      } else {
        // Against the 540x960 default, the bounds allow windows from 135x240 up to 4320x7680.
        if (d < 0.25 || d > 8) return fail("--scale must be between 0.25 and 8");
        r.options.scale = static_cast<float>(d);
      }
    } else if (arg == "--seed") {
      std::string v;
      if (!needValue(v)) return fail("option '--seed' needs a whole number");
      uint64_t s = 0;
      if (!ParseU64(v, s)) return fail("option '--seed' needs a whole number, not '" + v + "'");
      r.options.seed = s;
    } else if (arg == "--data-dir" || arg == "--screenshot") {
      std::string v;
      if (!needValue(v) || v.empty()) return fail("option '" + arg + "' needs a path");
      // With an error code passed in, the filesystem checks report trouble through their result
      // instead of throwing.
      std::error_code ec;
      // A path that does not exist yet is accepted, since the session creates the data folder at
      // start; only an existing non-folder is refused.
      if (arg == "--data-dir" && std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec))
        return fail("option '--data-dir': '" + v + "' is not a folder");
      (arg == "--data-dir" ? r.options.dataDir : r.options.screenshot) = v;
    } else if (arg == "--reward-server") {
      std::string v;
      if (!needValue(v) || v.empty()) return fail("option '--reward-server' needs an address");
      if (!Quenbrook::Sdk::Gift::RewardSdkSettings::IsRootUrl(v)) {
        return fail(
            "option '--reward-server' needs an address http(s)://host[:port] without a path or "
            "trailing slash, not '" +
            v + "'");
      }
      r.options.rewardServer = v;
    } else if (arg == "--ca-file") {
      std::string v;
      if (!needValue(v) || v.empty()) return fail("option '--ca-file' needs a path");
      std::error_code ec;
      // Unlike the data folder, this file must already exist, because it is only read.
      if (!std::filesystem::is_regular_file(v, ec))
        return fail("option '--ca-file': no such file '" + v + "'");
      r.options.caFile = v;
    } else {
      // Quotes the argument as typed, since `arg` has lost any "=value" part by now. Bare words
      // without a dash land here too.
      return fail("unknown option '" + args[i] + "'");
    }
  }
  return r;
}

}  // namespace plonq
