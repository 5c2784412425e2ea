/*
 * Turns loosely typed arguments held in std::any into forms that can be converted. Inspect sorts a
 * value into a kind and stores it in the matching slot of a Numeric, leaving text unparsed. The
 * Parse functions read such text and report failure through their result, not by throwing.
 */
#include "framework/utils/Arguments.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "framework/utils/TypeName.h"

namespace Corlane {
namespace {

template <class T>
bool Take(const std::any& v, long long& s) {
  // any_cast matches the exact stored type and converts nothing, so a short is not found when
  // asking for int. That is why Inspect tries each type in turn.
  if (const T* p = std::any_cast<T>(&v)) {
    s = static_cast<long long>(*p);
    return true;
  }
  return false;
}
// Unsigned values have their own slot because the largest 64-bit one, 18446744073709551615, would
// turn into -1 in a signed one.
template <class T>
bool TakeU(const std::any& v, unsigned long long& u) {
  if (const T* p = std::any_cast<T>(&v)) {
    u = static_cast<unsigned long long>(*p);
    return true;
  }
  return false;
}

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

}  // namespace

int Arguments::Count() const {
  if (!args) {
    platform::Log::Error("Arguments.Count: there are no arguments");
    return 0;
  }
  return static_cast<int>(args->size());
}

void Arguments::Warn(const std::string& error) { PDebug::LogWarning("Conver Error:{0}", error); }

Arguments::Numeric Arguments::Inspect(const std::any& v) {
  Numeric n;
  using K = Numeric::Kind;
  // An empty value keeps the Numeric as constructed, and so does a type not listed below, such as
  // a const char pointer.
  if (!v.has_value()) return n;
  if (Take<int>(v, n.s) || Take<long>(v, n.s) || Take<long long>(v, n.s) || Take<short>(v, n.s) ||
      Take<signed char>(v, n.s)) {
    n.kind = K::Signed;
  } else if (TakeU<unsigned>(v, n.u) || TakeU<unsigned long>(v, n.u) || TakeU<unsigned long long>(v, n.u) ||
             TakeU<unsigned short>(v, n.u) || TakeU<unsigned char>(v, n.u)) {
    n.kind = K::Unsigned;
  } else if (const double* d = std::any_cast<double>(&v)) {
    n.kind = K::Real;
    n.r = *d;
  } else if (const float* f = std::any_cast<float>(&v)) {
    n.kind = K::Real;
    n.r = *f;
  } else if (const long double* ld = std::any_cast<long double>(&v)) {
    n.kind = K::Real;
    n.r = *ld;
  } else if (const bool* b = std::any_cast<bool>(&v)) {
    n.kind = K::Bool;
    n.s = *b ? 1 : 0;
  } else if (const char* c = std::any_cast<char>(&v)) {
    n.kind = K::Char;
    // Going through unsigned char keeps the code in 0 to 255: byte 0xE9 becomes 233, not -23 where
    // char is signed.
    n.s = static_cast<unsigned char>(*c);
  } else if (const std::string* t = std::any_cast<std::string>(&v)) {
    n.kind = K::Text;
    n.text = *t;
  }
  return n;
}

std::string Arguments::TypeOf(const std::any& value) {
  if (!value.has_value()) return "null";
  return TypeName::FullOf(value.type());
}

// Accepts blanks around an optional sign and decimal digits; "12.0" fails. There is no range
// check, so the caller must compare the result with its target type. On failure the output is
// untouched.
bool Arguments::ParseInteger(const std::string& text, long double& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // Rejects empty text and a lone sign, which would otherwise pass as 0.
  if (i == t.size()) return false;
  long double value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    value = value * 10 + (t[i] - '0');
  }
  out = negative ? -value : value;
  return true;
}

bool Arguments::ParseReal(const std::string& text, long double& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  // Plain decimal or exponent notation only: no hex floats, infinities or NaN from text.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' ||
          c == 'E'))
      return false;
  char* end = nullptr;
  out = std::strtold(t.c_str(), &end);
  // The whole text must be used up: "1.5e" stops before the "e" and fails. The output already
  // holds 1.5 by then, so read it only after a true result.
  return end == t.c_str() + t.size();
}

bool Arguments::ParseBool(const std::string& text, bool& out) {
  std::string t = Trim(text);
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The comma expression stores the value first and then returns true for a successful parse.
  // Other words, including "1" and "yes", leave the output untouched.
  if (t == "true") return out = true, true;
  if (t == "false") return out = false, true;
  return false;
}

}  // namespace Corlane
