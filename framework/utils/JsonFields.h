#pragma once
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace Corlane {

class JsonFields;

// A record whose serialized fields are listed, in declaration order, by
//   void Fields(Corlane::JsonFields& f) { f("name", name_); f("count", count_); }
template <class T>
concept HasJsonFields = requires(T& t, JsonFields& f) {
  t.Fields(f);
};

// Reads and writes a record's listed fields as a JSON object, as the engine's field serializer does:
// members in the listed order, booleans, integers, reals, texts, lists of those and lists of nested
// records. Reading keeps the current value of every member the JSON lacks and ignores members the
// record lacks. Check runs a read without touching the record, so a load can refuse a JSON of the
// wrong shape before it changes anything.
class JsonFields {
 public:
  using Json = nlohmann::ordered_json;
  enum class Mode { Write, Check, Read };

  JsonFields(Mode mode, Json& json) : mode_(mode), json_(json) {
    if (mode_ == Mode::Write && !json_.is_object()) json_ = Json::object();
  }

  template <class T>
  static Json Write(T& record) {
    Json j = Json::object();
    JsonFields f(Mode::Write, j);
    record.Fields(f);
    return j;
  }
  // Empty when `json` can be read into a T; otherwise why not.
  template <class T>
  static std::string Check(const Json& json) {
    if (!json.is_object()) return "not a JSON object";
    T probe{};
    Json copy = json;
    JsonFields f(Mode::Check, copy);
    probe.Fields(f);
    return f.error_;
  }
  // Check, then read when it passed. Returns the error of the check.
  template <class T>
  static std::string Read(const Json& json, T& record) {
    if (!json.is_object()) return "not a JSON object";
    Json copy = json;
    {
      JsonFields check(Mode::Check, copy);
      record.Fields(check);
      if (!check.error_.empty()) return check.error_;
    }
    JsonFields read(Mode::Read, copy);
    record.Fields(read);
    return {};
  }

  Mode mode() const { return mode_; }
  const std::string& error() const { return error_; }

  template <class T>
  void operator()(const char* name, T& value) {
    if (mode_ == Mode::Write) {
      json_[name] = ToJson(value);
      return;
    }
    auto it = json_.find(name);
    if (it == json_.end()) return;  // members the text lacks keep their value
    std::string why;
    if (!Valid<T>(*it, why)) {
      if (error_.empty()) error_ = std::string("member \"") + name + "\": " + why;
      return;
    }
    if (mode_ == Mode::Read) FromJson(*it, value);
  }

 private:
  template <class T>
  static Json ToJson(T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
      return value;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
      // The shortest text that reads back as the same float, so 0.1f is written as 0.1.
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, value);
      return std::isfinite(value) ? std::stod(std::string(buf, r.ptr)) : 0.0;
    } else if constexpr (std::is_floating_point_v<T>) {
      return std::isfinite(value) ? static_cast<double>(value) : 0.0;
    } else if constexpr (std::is_integral_v<T>) {
      return value;
    } else if constexpr (HasJsonFields<T>) {
      return Write(value);
    } else {
      Json list = Json::array();
      for (auto& item : value) list.push_back(ToJson(item));
      return list;
    }
  }

  template <class T>
  static bool Valid(const Json& j, std::string& why) {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) return true;
      why = "expected true or false";
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) return true;
      why = "expected text";
    } else if constexpr (std::is_floating_point_v<T>) {
      if (j.is_number()) return true;
      why = "expected a number";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      using I = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
      if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<I>::max()))
          return true;
      } else if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v >= static_cast<long long>(std::numeric_limits<I>::min()) &&
            (v < 0 || static_cast<unsigned long long>(v) <=
                          static_cast<unsigned long long>(std::numeric_limits<I>::max())))
          return true;
      } else if (j.is_number_float()) {
        why = "expected a whole number";
        return false;
      } else {
        why = "expected a number";
        return false;
      }
      why = "number out of range";
    } else if constexpr (HasJsonFields<T>) {
      if (!j.is_object()) {
        why = "expected an object";
        return false;
      }
      why = Check<T>(j);
      return why.empty();
    } else {
      using Item = typename T::value_type;
      if (!j.is_array()) {
        why = "expected a list";
        return false;
      }
      for (size_t i = 0; i < j.size(); ++i)
        if (!Valid<Item>(j[i], why)) {
          why = "item " + std::to_string(i) + ": " + why;
          return false;
        }
      return true;
    }
    return false;
  }

  template <class T>
  static void FromJson(const Json& j, T& value) {
    if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(j.get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                         std::is_arithmetic_v<T>) {
      value = j.get<T>();
    } else if constexpr (HasJsonFields<T>) {
      JsonFields f(Mode::Read, const_cast<Json&>(j));
      value.Fields(f);
    } else {
      using Item = typename T::value_type;
      T list;
      for (const auto& item : j) {
        Item v{};
        FromJson(item, v);
        list.push_back(std::move(v));
      }
      value = std::move(list);
    }
  }

  Mode mode_;
  Json& json_;
  std::string error_;
};

}  // namespace Corlane
