#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::JsonWrite {

// Appends JSON text to `out` in exactly the bytes that value.dump(-1, ' ', false,
// error_handler_t::replace) gives (no spaces, text that is not UTF-8 replaced), without building a
// string of its own: the analytics write a line of these on many a frame, and the library's
// serializer went through every byte of every name and id one code point at a time.
void Append(std::string& out, const nlohmann::json& value);
void Append(std::string& out, const nlohmann::ordered_json& value);
// A JSON string holding `text`.
void AppendString(std::string& out, std::string_view text);
// A JSON number (null when it is not finite, as the library writes it).
void AppendNumber(std::string& out, double value);

}  // namespace platform::JsonWrite
