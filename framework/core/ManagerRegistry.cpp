/*
 * Maps full type names to entries that say whether a type is a manager and how to make it. The map
 * takes in the built-in types on first use, whether that is an addition, a question or a creation.
 * Creating a manager turns each failure, a throwing constructor included, into text in the result,
 * so the caller needs no exception handling.
 */
#include "framework/core/ManagerRegistry.h"

#include "framework/audio/AudioManager.h"
#include "framework/cfg/CfgManager.h"
#include "framework/core/Vanta.h"
#include "framework/event/EventManager.h"
#include "framework/page/PageManager.h"
#include "framework/res/AAResManager.h"
#include "framework/res/NetResManager.h"
#include "framework/sdk/SdkBridgeManager.h"
#include "framework/timers/TimerManager.h"
#include "framework/utils/CollectionExtensions.h"

namespace Corlane {

// A function-local static exists from its first use, so types can be registered even while other
// globals are being initialised.
std::map<std::string, ManagerRegistry::Entry>& ManagerRegistry::Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

// The framework's own types, added before anything else can claim their names.
void ManagerRegistry::AddBuiltIns() {
  static bool added = false;
  if (added) return;
  // Set before the registrations, because each of them goes through Add, which calls this function
  // again; set after them, the calls would never end.
  added = true;
  Register<Cfg::CfgManager>();
  Register<Timers::TimerManager>();
  Register<Res::AAResManager>();
  Register<Event::EventManager>();
  Register<Page::PageManager>();
  Register<Res::NetResManager>();
  Register<Audio::AudioManager>();
  Register<SdkBridge::SdkBridgeManager>();
  Register<Vanta>();
}

void ManagerRegistry::Add(const std::string& fullName, Entry entry) {
  AddBuiltIns();
  Entries().emplace(fullName, entry);
}

bool ManagerRegistry::Knows(const std::string& fullName) {
  AddBuiltIns();
  return Entries().count(fullName) != 0;
}

ManagerRegistry::Result ManagerRegistry::Create(const std::string& typeName) {
  AddBuiltIns();
  Result r;
  if (typeName.empty()) {
    r.failure = "Empty typeName exception";
    return r;
  }
  auto it = Entries().find(typeName);
  if (it == Entries().end()) {
    r.failure = "Manager type is null exception";
    return r;
  }
  switch (it->second.kind) {
    case Kind::NotAManager:
      // The failure text stays empty here; the outcome alone tells the caller.
      r.outcome = Outcome::NotAManager;
      return r;
    case Kind::NoConstructor:
      r.failure = "Non-Public Constructor() not found! in " + typeName;
      return r;
    case Kind::Manager:
      break;
  }
  try {
    r.manager = it->second.make();
  } catch (...) {
    r.failure = CollectionExtensions::ExceptionText(std::current_exception());
    return r;
  }
  r.outcome = Outcome::Created;
  return r;
}

}  // namespace Corlane
