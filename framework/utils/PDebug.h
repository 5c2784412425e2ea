#pragma once
#include <charconv>
#include <concepts>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Log.h"

namespace Corlane {

// The framework's console logger. A message with arguments is a format with numbered placeholders
// {0}, {1}, ... — but only when the message is text and at least one argument is given; otherwise the
// message is printed as it is, so text with braces logged on its own comes out unchanged.
class PDebug {
 public:
  template <class M, class... A>
  static void Log(const M& message, const A&... format) {
    platform::Log::Info(Compose(message, format...));
  }
  template <class M, class... A>
  static void LogWarning(const M& message, const A&... format) {
    platform::Log::Warning(Compose(message, format...));
  }
  template <class M, class... A>
  static void LogError(const M& message, const A&... format) {
    platform::Log::Error(Compose(message, format...));
  }

  template <class M, class... A>
  static std::string Compose(const M& message, const A&... format) {
    if constexpr (IsText<M> && sizeof...(A) > 0) {
      return Format(ToText(message), std::vector<std::string>{ToText(format)...});
    } else {
      return ToText(message);
    }
  }

  // Fills {n} (and {n:format}, whose format is ignored) from `args`; "{{" and "}}" are literal braces.
  // A placeholder without a matching argument is left as written.
  static std::string Format(std::string_view format, const std::vector<std::string>& args);

  // The text form of a value as the log shows it.
  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return "Null";
    } else if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
      return std::string(1, value);
    } else if constexpr (std::is_pointer_v<T> &&
                         std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
      return value ? std::string(value) : std::string("Null");
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, value);
      return std::string(buf, r.ptr);
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_enum_v<T>) {
      return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_base_of_v<std::exception, T>) {
      return value.what();
    } else if constexpr (requires(std::ostream & os) { os << value; }) {
      std::ostringstream os;
      os << value;
      return os.str();
    } else {
      return "<object>";
    }
  }

 private:
  template <class T>
  static constexpr bool IsText = std::is_convertible_v<const T&, std::string_view> ||
                                 (std::is_pointer_v<T> &&
                                  std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) ||
                                 (std::is_array_v<T> &&
                                  std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>);
};

}  // namespace Corlane
