#pragma once
#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/utils/PDebug.h"

namespace Corlane {

// A bag of values of any type handed to pages and event listeners, read back by position with a
// converting Get<T>. An empty std::any is a null argument.
class Arguments {
 public:
  using Array = std::vector<std::any>;

  Arguments() = default;
  // Keeps the given array itself, so whoever made it sees later changes.
  explicit Arguments(std::shared_ptr<Array> shared) : args(std::move(shared)) {}
  template <class... A>
  requires(sizeof...(A) > 0 && !(std::is_same_v<std::decay_t<A>, Arguments> || ...) &&
           !(std::is_same_v<std::decay_t<A>, std::shared_ptr<Array>> ||
             ...)) explicit Arguments(A&&... values)
      : args(std::make_shared<Array>(Array{Box(std::forward<A>(values))...})) {}
  virtual ~Arguments() = default;
  Arguments(const Arguments&) = default;
  Arguments& operator=(const Arguments&) = default;

  // The number of arguments; 0 (and a log) when there is no array.
  int Count() const;

  // The argument at `argIndex` converted to T; T's default when the index is past the end. A value
  // that does not convert logs "Conver Error:..." and gives T's default; nothing throws.
  //  - text: only text converts (a null gives "");
  //  - enumerations: from an integer or the same enumeration;
  //  - numbers, bool, char: between the built-in types by value, reals rounded to the nearest (ties
  //    to even), text parsed; out of range is an error;
  //  - other types: only the same type (a null gives the default).
  template <class T>
  T Get(int argIndex) const {
    if (!args || (argIndex >= 0 && static_cast<size_t>(argIndex) >= args->size())) return T{};
    if (argIndex < 0) {
      Warn("index " + std::to_string(argIndex) + " is outside the arguments");
      return T{};
    }
    const std::any& value = (*args)[static_cast<size_t>(argIndex)];
    std::string error;
    if (auto out = Convert<T>(value, error)) return *out;
    Warn(error);
    return T{};
  }

  std::shared_ptr<Array> args;

 private:
  template <class V>
  static std::any Box(V&& v) {
    using D = std::decay_t<V>;
    if constexpr (std::is_array_v<std::remove_reference_t<V>>) {
      return std::any(std::string(v));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
      return v ? std::any(std::string(v)) : std::any();
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
      return std::any();
    } else {
      return std::any(std::forward<V>(v));
    }
  }

  static void Warn(const std::string& error);

  // A number read out of the argument, whatever its built-in type.
  struct Numeric {
    enum class Kind { None, Signed, Unsigned, Real, Bool, Char, Text } kind = Kind::None;
    long long s = 0;
    unsigned long long u = 0;
    long double r = 0;
    std::string text;
  };
  static Numeric Inspect(const std::any& value);
  static std::string TypeOf(const std::any& value);
  static bool ParseInteger(const std::string& text, long double& out);
  static bool ParseReal(const std::string& text, long double& out);
  static bool ParseBool(const std::string& text, bool& out);

  template <class T>
  static std::optional<T> Convert(const std::any& value, std::string& error) {
    if (const T* same = std::any_cast<T>(&value)) return *same;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!value.has_value()) return std::string();
      error = "cannot cast " + TypeOf(value) + " to text";
      return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
      Numeric n = Inspect(value);
      if (n.kind == Numeric::Kind::Signed) return static_cast<T>(n.s);
      if (n.kind == Numeric::Kind::Unsigned) return static_cast<T>(n.u);
      error = "cannot convert " + TypeOf(value) + " to an enumeration";
      return std::nullopt;
    } else if constexpr (std::is_arithmetic_v<T>) {
      return ConvertNumber<T>(value, error);
    } else {
      if (!value.has_value()) return T{};
      error = "cannot cast " + TypeOf(value) + " to the requested type";
      return std::nullopt;
    }
  }

  template <class T>
  static std::optional<T> ConvertNumber(const std::any& value, std::string& error) {
    Numeric n = Inspect(value);
    using K = Numeric::Kind;
    if (n.kind == K::None) {
      error = value.has_value() ? "cannot convert " + TypeOf(value) + " to a number"
                                : "a null value has no number";
      return std::nullopt;
    }
    if constexpr (std::is_same_v<T, bool>) {
      switch (n.kind) {
        case K::Signed:
          return n.s != 0;
        case K::Unsigned:
          return n.u != 0;
        case K::Real:
          return n.r != 0;
        case K::Bool:
          return n.s != 0;
        case K::Text: {
          bool b = false;
          if (ParseBool(n.text, b)) return b;
          error = "\"" + n.text + "\" is not a boolean";
          return std::nullopt;
        }
        default:
          error = "cannot convert a character to a boolean";
          return std::nullopt;
      }
    } else {
      if (n.kind == K::Bool && std::is_same_v<T, char>) {
        error = "cannot convert a boolean to a character";
        return std::nullopt;
      }
      if (n.kind == K::Char && std::is_floating_point_v<T>) {
        error = "cannot convert a character to a real number";
        return std::nullopt;
      }
      long double x = 0;
      switch (n.kind) {
        case K::Signed:
        case K::Bool:
        case K::Char:
          x = static_cast<long double>(n.s);
          break;
        case K::Unsigned:
          x = static_cast<long double>(n.u);
          break;
        case K::Real:
          if constexpr (std::is_same_v<T, char>) {
            error = "cannot convert a real number to a character";
            return std::nullopt;
          }
          x = n.r;
          break;
        case K::Text: {
          if constexpr (std::is_same_v<T, char>) {
            if (n.text.size() == 1) return n.text[0];
            error = "\"" + n.text + "\" is not one character";
            return std::nullopt;
          }
          const bool ok = std::is_floating_point_v<T> ? ParseReal(n.text, x) : ParseInteger(n.text, x);
          if (!ok) {
            error = "\"" + n.text + "\" is not a number of that kind";
            return std::nullopt;
          }
          break;
        }
        default:
          break;
      }
      if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(x);
      } else {
        if (std::isnan(x)) {
          error = "NaN has no integer value";
          return std::nullopt;
        }
        // Reals round to the nearest integer, ties to even.
        const long double rounded = std::nearbyint(x);
        if (rounded < static_cast<long double>(std::numeric_limits<T>::min()) ||
            rounded > static_cast<long double>(std::numeric_limits<T>::max())) {
          error = "value " + PDebug::ToText(static_cast<double>(x)) + " is out of range";
          return std::nullopt;
        }
        return static_cast<T>(rounded);
      }
    }
  }
};

}  // namespace Corlane
