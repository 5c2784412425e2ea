#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Zell {

// A typed front of the platform's preference store. Without a store every
// read answers its default and every write is dropped (logged once).
class Storage {
 public:
  static int32_t GetInt(std::string_view key, int32_t value = 0);
  static std::string GetString(std::string_view key, std::string_view value = {});
  static bool GetBool(std::string_view key);
  static void SetInt(std::string_view key, int32_t value);
  static void SetString(std::string_view key, std::string_view value);
  static void SetBool(std::string_view key, bool value);
  static void IncreaseInt(std::string_view key, int32_t value = 1);
  static void DecreaseInt(std::string_view key, int32_t value = 1);
  static void Save();
  static void Clear();
};

}  // namespace Zell
