#pragma once
#include <string_view>

namespace Plonq {

// The player's strategy group, stored by member name in PlayerDataManager::CurUserType (empty until
// first set; only TypeA and TypeB are ever written).
enum class UserType { TypeA = 0, TypeB = 1, TypeC = 2 };

constexpr std::string_view UserTypeName(UserType type) {
  switch (type) {
    case UserType::TypeA:
      return "TypeA";
    case UserType::TypeB:
      return "TypeB";
    case UserType::TypeC:
      return "TypeC";
  }
  return {};
}

}  // namespace Plonq
