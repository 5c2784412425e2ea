/*
 * Checks the pieces the SDK is built on, without a server: the event bus, the logger with its
 * on-screen field, two kinds of singleton and the component helpers. The bus tests register
 * handlers, dispatch, and then read the calls from a list or look at the pool counters. Both
 * singletons keep static state that outlives a test, so their tests put it back themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/InputField.h"
#include "reward_card/sdk/LogSdk.h"
#include "reward_card/sdk/MUIEventManager.h"
#include "reward_card/sdk/SceneSingleton.h"
#include "reward_card/sdk/Singleton.h"
#include "reward_card/sdk/Utils.h"
#include "tests/reward_card/sdk/SdkTestSupport.h"

namespace rcsdktest {
namespace {

using Quenbrook::Sdk::Base::LogSdk;
using Quenbrook::Sdk::Event::enMUIEventID;
using Quenbrook::Sdk::Event::MUIEvent;
using Quenbrook::Sdk::Event::MUIEventManager;
using Quenbrook::Sdk::Event::MUIEventParams;
using Handler = MUIEventManager::OnUIEventHandler;

constexpr enMUIEventID kStatus = enMUIEventID::Reward_Status_Change;

class EventBusTest : public StoreTest {
 protected:
  MUIEventManager& bus = MUIEventManager::Instance();
  std::vector<std::string> heard;
  // The bus tells handlers apart by owner and name, not by the lambda. Two calls with the same
  // name therefore make equal handlers, which is what lets a test add one twice or remove it with
  // a fresh copy. An event without parameters is recorded as ":false".
  Handler Named(const std::string& name) {
    return Handler(this, name, [this, name](MUIEvent& e) {
      heard.push_back(name + (e.m_eventParams && e.m_eventParams->bool_param1 ? ":true" : ":false"));
    });
  }
};

TEST_F(EventBusTest, AHandlerAddedTwiceRunsOnceAtItsLastPlace) {
  bus.AddUIEventListener(kStatus, Named("a"));
  bus.AddUIEventListener(kStatus, Named("b"));
  // The second add moves the handler instead of doubling it: the order a, b becomes b, a.
  bus.AddUIEventListener(kStatus, Named("a"));
  MUIEventParams par;
  par.bool_param1 = true;
  bus.DispatchUIEvent(kStatus, par);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:true", "a:true"}));
  EXPECT_EQ(bus.handlerCount(kStatus), 3u) << "the empty first handler and the two";
}

TEST_F(EventBusTest, RemovingTheLastRealHandlerLeavesTheEmptyOne) {
  EXPECT_FALSE(bus.HasUIEventListener(kStatus));
  bus.AddUIEventListener(kStatus, Named("a"));
  bus.RemoveUIEventListener(kStatus, Named("a"));
  // True although no real handler is left: the first add also put an empty handler in the slot,
  // and that one stays. So this call tells whether the slot was ever used, not whether anyone
  // listens.
  EXPECT_TRUE(bus.HasUIEventListener(kStatus));
  bus.DispatchUIEvent(kStatus);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(bus.handlerCount(kStatus), 1u);
  // Removing from an empty slot, or an id without a slot, is harmless.
  bus.RemoveUIEventListener(enMUIEventID::None, Named("a"));
  bus.DispatchUIEvent(enMUIEventID::MAX_Tag);
}

TEST_F(EventBusTest, ARedispatchFromAHandlerTakesASecondPooledEvent) {
  int depth = 0;
  std::vector<MUIEvent*> seen;
  bus.AddUIEventListener(kStatus, Handler(this, "again", [&](MUIEvent& e) {
                           seen.push_back(&e);
                           EXPECT_TRUE(e.m_inUse);
                           // Only the first call dispatches again. The nested call finds depth at
                           // 1 and stops, which keeps the recursion to one level, and the later
                           // dispatch at the end of the test does not nest either.
                           if (depth++ == 0) bus.DispatchUIEvent(kStatus);
                         }));
  bus.DispatchUIEvent(kStatus);
  ASSERT_EQ(seen.size(), 2u);
  // The outer event is still in use while its handler runs, so the inner dispatch must get another
  // one. Sharing it would let the inner dispatch overwrite the id and parameters the outer
  // handlers are still reading.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(bus.poolSize(), 2u);
  EXPECT_EQ(bus.freeEventCount(), 2u) << "both free afterwards";
  // The id is reset once the dispatch is over, so a handler must not keep the event and read it
  // later.
  EXPECT_EQ(seen[0]->m_eventID, enMUIEventID::None);

  // The next dispatch reuses the pool.
  bus.DispatchUIEvent(kStatus);
  EXPECT_EQ(bus.poolSize(), 2u);
}

TEST_F(EventBusTest, AThrowingHandlerEndsThatDispatchQuietly) {
  plonq::test::LogCapture log(plonq::test::LogCapture::Level::Warning);
  bus.AddUIEventListener(kStatus, Named("before"));
  // The exception ends this dispatch but does not reach the caller. Handlers already run keep
  // their effect, the later one is skipped, and the message is logged once.
  bus.AddUIEventListener(kStatus, Handler(this, "boom", [](MUIEvent&) { throw std::runtime_error("boom"); }));
  bus.AddUIEventListener(kStatus, Named("after"));
  bus.DispatchUIEvent(kStatus);
  EXPECT_EQ(heard, std::vector<std::string>{"before:false"});
  EXPECT_EQ(bus.freeEventCount(), bus.poolSize()) << "the event is cleared all the same";
  EXPECT_EQ(log.Count("boom"), 1);
}

TEST_F(EventBusTest, ParametersStayOnTheEventUntilItsNextUse) {
  MUIEventParams par;
  par.bool_param1 = true;
  bus.DispatchUIEvent(kStatus, par);
  // This takes the event that the dispatch has just freed. Clearing it resets the id but leaves
  // the parameters, so true is still there from the call before.
  MUIEvent& e = bus.GetUIEvent();
  EXPECT_EQ(e.m_eventID, enMUIEventID::None);
  ASSERT_TRUE(e.m_eventParams.has_value());
  EXPECT_TRUE(e.m_eventParams->bool_param1);
}

using LoggerTest = StoreTest;

TEST_F(LoggerTest, NothingIsWrittenWhileTheSwitchIsOff) {
  platform::Engine engine;
  auto* field = engine.scene().CreateObject("log")->AddComponent<platform::InputField>();
  // The field is attached although logging is off, so the test shows that the switch holds back
  // both outputs, the field and the console.
  LogSdk::logIf = field;
  plonq::test::LogCapture log;
  LogSdk::Log("a");
  LogSdk::LogWarning("b");
  LogSdk::LogError("c");
  LogSdk::LogException("d");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(LogSdk::IsLogOn()) << "off by default";
}

TEST_F(LoggerTest, LongErrorsAreCutInTheFieldButNotOnTheConsole) {
  platform::Engine engine;
  auto* field = engine.scene().CreateObject("log")->AddComponent<platform::InputField>();
  LogSdk::logIf = field;
  LogSdk::IsLogOn(true);
  plonq::test::LogCapture log;

  // The engine's input field is single-line: the "\r\n" after each message is dropped by the field.
  const std::string longText(600, 'x');
  LogSdk::LogError(longText);
  // The 600 characters are cut to the first 100 plus six dots, 106 in all, while the console line
  // checked below keeps all 600.
  EXPECT_EQ(field->text(), std::string(100, 'x') + "......");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, longText);
  EXPECT_EQ(log.lines()[0].level, plonq::test::LogCapture::Level::Error);

  // 500 characters are kept whole; other levels never reach the field.
  LogSdk::LogError(std::string(500, 'y'));
  LogSdk::Log("info");
  LogSdk::LogWarning("warn");
  // The field collects messages instead of replacing them: 106 characters from the first error and
  // 500 from the second, with nothing from the info and warning calls between.
  EXPECT_EQ(field->text(), std::string(100, 'x') + "......" + std::string(500, 'y'));

  // A field that went away is skipped.
  engine.scene().Clear();
  LogSdk::LogError("after");
}

// --- singletons ---

class Counted {
 public:
  // Counts constructor runs, so a test can tell a reused object from a new one.
  static inline int made = 0;

 private:
  // The constructor is private, so only the singleton template can make one.
  friend class Quenbrook::Sdk::Event::Singleton<Counted>;
  Counted() { ++made; }
};

TEST(SingletonTest, MadeOnceOnFirstUseAndAgainAfterDestroy) {
  using S = Quenbrook::Sdk::Event::Singleton<Counted>;
  Counted::made = 0;
  Counted* a = &S::Instance();
  EXPECT_EQ(&S::Instance(), a);
  EXPECT_EQ(Counted::made, 1);
  S::Destroy();
  S::Instance();
  EXPECT_EQ(Counted::made, 2);
  // Leaves no object behind, so a repeated run in the same process again starts with a first use.
  S::Destroy();
}

// Records the order in which the base class calls its two hooks.
class Panel : public Quenbrook::Sdk::Base::BaseSceneSingleton<Panel> {
 public:
  std::vector<std::string> steps;

 protected:
  void Initialize() override { steps.push_back("init"); }
  void OnAwake() override { steps.push_back("awake"); }
};

class SceneSingletonTest : public ::testing::Test {
 protected:
  // Both members are static and outlive the engine. Without this, the next test could get a
  // pointer to a panel of an engine that is gone, or find the quit flag still set.
  void TearDown() override {
    Panel::instance = nullptr;
    Panel::isQuit = false;
  }
  platform::Engine engine;
};

TEST_F(SceneSingletonTest, FoundOrMadeOnceAndALaterCopyGoes) {
  // With no panel in the scene, this makes an object named after the class. Initialize() runs
  // before OnAwake(), and the object is marked to survive a scene load.
  Panel* p = Panel::Instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject().name(), "Panel");
  EXPECT_EQ(p->steps, (std::vector<std::string>{"init", "awake"}));
  EXPECT_NE(p->GetComponent<Quenbrook::Sdk::Base::DonotDestroyOnLoad>(), nullptr);
  EXPECT_EQ(Panel::Instance(), p);

  // This panel is added by hand and finds the place already taken. Its whole object goes, not only
  // the component, and Instance() keeps giving the first one.
  platform::GameObject* second = engine.scene().CreateObject("second");
  second->AddComponent<Panel>();
  engine.Step(1.0 / 60);
  EXPECT_EQ(engine.scene().Find("second"), nullptr) << "the copy destroyed its object";
  EXPECT_EQ(Panel::Instance(), p);
}

TEST_F(SceneSingletonTest, NothingIsFoundOrMadeWhileQuitting) {
  Panel::isQuit = true;
  // Callers have to expect null during a quit. The check below makes sure no object was created on
  // the way.
  EXPECT_EQ(Panel::Instance(), nullptr);
  EXPECT_EQ(engine.scene().Find("Panel"), nullptr);
}

TEST(UtilsTest, GetOrAddComponentAddsOnlyWhenMissing) {
  platform::Engine engine;
  platform::GameObject* go = engine.scene().CreateObject("go");
  auto* a = Quenbrook::Sdk::Base::Utils::GetOrAddComponent<platform::InputField>(go);
  // The overload that takes a transform reaches the same object, so it finds the existing
  // component and the count stays at one.
  EXPECT_EQ(Quenbrook::Sdk::Base::Utils::GetOrAddComponent<platform::InputField>(&go->transform()), a);
  EXPECT_EQ(go->GetComponents<platform::InputField>().size(), 1u);
  Quenbrook::Sdk::Base::Utils::SetSelfActive(go, false);
  EXPECT_FALSE(go->activeSelf());
  // A null object is accepted and ignored; the test passes here by not crashing.
  Quenbrook::Sdk::Base::Utils::SetSelfActive(nullptr, true);
}

}  // namespace
}  // namespace rcsdktest
