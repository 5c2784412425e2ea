/*
 * Turns the compiler's type names into readable dotted ones. The raw name is demangled, its "::"
 * separators outside template arguments become dots, and anonymous-namespace steps are cut out.
 * SimpleOf starts from FullOf's result and keeps the last step.
 */
#include "framework/utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Corlane {
namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. When it fails, the
  // mangled name is used as it is.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// Replaces "::" by "." outside template arguments and drops "(anonymous namespace)" steps.
std::string Dotted(const std::string& name) {
  std::string out;
  int depth = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
      continue;
    }
    out += c;
  }
  const std::string anon = "(anonymous namespace).";
  for (size_t at; (at = out.find(anon)) != std::string::npos;) out.erase(at, anon.size());
  return out;
}

}  // namespace

std::string TypeName::FullOf(const std::type_info& type) { return Dotted(Demangle(type.name())); }

std::string TypeName::SimpleOf(const std::type_info& type) {
  const std::string full = FullOf(type);
  // The last dotted step outside template arguments.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    // "Game.Box<Cfg::Item>" sets start to 5 and yields "Box<Cfg::Item>"; with no dot, start stays
    // 0 and the whole name is returned.
    if (depth == 0 && full[i] == '.') start = i + 1;
  }
  return full.substr(start);
}

}  // namespace Corlane
