/*
 * Walks a JSON value recursively and appends its compact text straight to the caller's buffer.
 * AppendValue picks a branch by the value's type, writes punctuation and literals itself, and
 * passes strings and numbers to the helpers; nested arrays and objects call it again, so the stack
 * depth follows the nesting. Strings that need escaping, and kinds without a branch of their own,
 * go through the library's dump with the same arguments in both places.
 */
#include "platform/sdk/JsonWrite.h"

#include <charconv>
#include <cmath>

namespace platform::JsonWrite {
namespace {

// Text that goes out as it is: printable ASCII without a quote or a backslash. Anything else (an
// escape, a byte of a multi-byte character or one that is not UTF-8) is left to the library.
bool Plain(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') return false;
  }
  // Empty text ends up here as well, so AppendString writes just the two quotes for it.
  return true;
}

template <class Int>
void AppendInteger(std::string& out, Int value) {
  // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters each.
  // to_chars adds no terminator, so the length comes from the end pointer.
  char buffer[24];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

template <class Json>
void AppendValue(std::string& out, const Json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      out += "null";
      return;
    case nlohmann::json::value_t::boolean:
      out += value.template get<bool>() ? "true" : "false";
      return;
    case nlohmann::json::value_t::number_integer:
      AppendInteger(out, value.template get<std::int64_t>());
      return;
    // Kept apart from the signed case: 18446744073709551615 read as int64_t would come out as -1.
    case nlohmann::json::value_t::number_unsigned:
      AppendInteger(out, value.template get<std::uint64_t>());
      return;
    case nlohmann::json::value_t::number_float:
      AppendNumber(out, value.template get<double>());
      return;
    case nlohmann::json::value_t::string:
      AppendString(out, value.template get_ref<const std::string&>());
      return;
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      // Explicit iterators, because a range-for over an object gives the values without their
      // keys. Members come out in the container's own order: sorted by key for json, as inserted
      // for ordered_json.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        AppendString(out, it.key());
        out += ':';
        AppendValue(out, it.value());
      }
      out += '}';
      return;
    }
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& item : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, item);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      break;
  }
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  if (!Plain(text)) {
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The library's own shortest round-trip form ("1.0", "-0.0", "1e+20"), as its serializer writes it.
  char buffer[64];
  // The library's to_chars requires a finite value, so the check above has to come first.
  const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

void Append(std::string& out, const nlohmann::json& value) { AppendValue(out, value); }
void Append(std::string& out, const nlohmann::ordered_json& value) { AppendValue(out, value); }

}  // namespace platform::JsonWrite
