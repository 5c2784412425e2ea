#pragma once
#include <string>
#include <typeinfo>

namespace Corlane {

// Readable class names from the compiler's type information, in the dotted form the settings and logs
// use ("Corlane.Cfg.CfgManager"), so names never have to be spelt out twice in code.
class TypeName {
 public:
  // "Game::Cfg::DialogCfg" -> "Game.Cfg.DialogCfg".
  static std::string FullOf(const std::type_info& type);
  // "Game::Cfg::DialogCfg" -> "DialogCfg".
  static std::string SimpleOf(const std::type_info& type);

  template <class T>
  static const std::string& Full() {
    static const std::string name = FullOf(typeid(T));
    return name;
  }
  template <class T>
  static const std::string& Simple() {
    static const std::string name = SimpleOf(typeid(T));
    return name;
  }
};

}  // namespace Corlane
