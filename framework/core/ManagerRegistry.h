#pragma once
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/core/IManager.h"
#include "framework/core/ManagerBase.h"
#include "framework/utils/TypeName.h"

namespace Corlane {

template <class T>
struct ManagerConstructor {
  // A parameterless constructor that only friends can reach; a public one does not count, so a
  // manager cannot be made behind the facade's back.
  static constexpr bool kHidden = requires { new T(); }
  &&!std::is_default_constructible_v<T>;
  static std::unique_ptr<IManager> Make() {
    if constexpr (kHidden) {
      return std::unique_ptr<IManager>(new T());
    } else {
      return nullptr;
    }
  }
};

// The types that start-up can create by their full name ("Corlane.Cfg.CfgManager"), standing in for
// run-time type discovery. Known types that are not managers are listed too, so that naming one is
// told apart from naming nothing. The first registration of a name wins.
class ManagerRegistry {
 public:
  enum class Outcome { Created, NotAManager, Failed };
  struct Result {
    Outcome outcome = Outcome::Failed;
    std::unique_ptr<IManager> manager;
    std::string failure;  // why it failed (the exception text for a throwing constructor)
  };

  template <class T>
  static void Register(const std::string& fullName) {
    Entry e;
    if constexpr (std::is_base_of_v<IManager, T>) {
      e.kind = ManagerConstructor<T>::kHidden ? Kind::Manager : Kind::NoConstructor;
      if constexpr (ManagerConstructor<T>::kHidden) e.make = &ManagerConstructor<T>::Make;
    } else {
      e.kind = Kind::NotAManager;
    }
    Add(fullName, std::move(e));
  }
  template <class T>
  static void Register() {
    Register<T>(TypeName::Full<T>());
  }

  static bool Knows(const std::string& fullName);
  // Looks the exact name up and constructs the manager; exceptions are caught into `failure`.
  static Result Create(const std::string& typeName);

 private:
  enum class Kind { Manager, NotAManager, NoConstructor };
  struct Entry {
    Kind kind = Kind::NotAManager;
    std::unique_ptr<IManager> (*make)() = nullptr;
  };
  static void Add(const std::string& fullName, Entry entry);
  static std::map<std::string, Entry>& Entries();
  static void AddBuiltIns();
};

}  // namespace Corlane
