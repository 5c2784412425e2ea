#pragma once
#include <string>

// Text tests shared by the framework and the game.
class StringExtensions {
 public:
  static bool IsNullOrEmpty(const std::string* str) { return !str || str->empty(); }
  static bool IsNullOrEmpty(const std::string& str) { return str.empty(); }
};
