/*
 * Checks an event bus that calls the handlers registered for an id, using pooled event objects. A
 * dispatch takes a free event, fills in the id and parameters, calls the handlers in order and
 * then resets and frees the event, which the tests follow through the pool counts. Most listeners
 * append to a shared journal, so call order can be compared directly. The bus is a singleton made
 * on demand, and the fixture destroys it before and after each test so that handlers and pool do
 * not carry over.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "helpers/event/M_EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/LogCapture.h"

namespace {

using Zorvy::Helper::Event::M_Event;
using Zorvy::Helper::Event::M_EventID;
using Zorvy::Helper::Event::M_EventManager;
using Zorvy::Helper::Event::M_EventParams;
using Zorvy::Helper::Event::M_Singleton;
using Handler = M_EventManager::OnEventHandler;

// A listener that writes its name into a shared journal.
struct Listener {
  std::string name;
  std::vector<std::string>* journal;
  // When set, the handler throws after writing its name, so the journal still shows that it was
  // reached.
  bool fail = false;
  void OnEvent(M_Event&) {
    journal->push_back(name);
    if (fail) throw std::runtime_error(name + " broke");
  }
  // A second member on the same object, used to show that handlers are told apart by member too.
  void Other(M_Event&) { journal->push_back(name + ".other"); }
};

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    M_Singleton<M_EventManager>::Destroy();
  }
  void TearDown() override {
    log.Stop();
    // Listeners are locals of the test body and are gone by now, so a bus left alive would keep
    // handlers pointing at them.
    M_Singleton<M_EventManager>::Destroy();
  }
  // Fetches the bus on each call and makes one if needed. A reference kept across Destroy would
  // dangle.
  M_EventManager& bus() { return M_Singleton<M_EventManager>::Instance(); }

  std::vector<std::string> journal;
  plonq::test::LogCapture log{platform::Log::Level::Error};
  // A reference into the capture, so it must be declared after it; messages logged later appear
  // here without another fetch.
  const std::vector<std::string>& errors = log.texts();
};

TEST_F(EventBusTest, DispatchWithoutListenersLeavesOneFreeEvent) {
  bus().DispatchEvent(M_EventID::ChangeCoin);
  // The event is taken even though nobody listens, and it goes back afterwards. The dispatch does
  // not mark the slot as used.
  EXPECT_EQ(bus().eventPoolSize(), 1u);
  EXPECT_EQ(bus().freeEventCount(), 1u);
  EXPECT_FALSE(bus().HasUIEventListener(M_EventID::ChangeCoin));
}

TEST_F(EventBusTest, HandlersRunInOrderAddedAndAReAddedEqualHandlerRunsOnceAtItsNewPlace) {
  Listener a{"A", &journal}, b{"B", &journal};
  bus().AddEventListener(M_EventID::ChangeMoney, Handler(&a, &Listener::OnEvent));
  bus().AddEventListener(M_EventID::ChangeMoney, Handler(&b, &Listener::OnEvent));
  bus().DispatchEvent(M_EventID::ChangeMoney);
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));

  // A handler made afresh for the same object and member is the same handler.
  journal.clear();
  // Adding an equal handler moves it to the end instead of doubling it: A, B becomes B, A.
  bus().AddEventListener(M_EventID::ChangeMoney, Handler(&a, &Listener::OnEvent));
  bus().DispatchEvent(M_EventID::ChangeMoney);
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(bus().handlerCount(M_EventID::ChangeMoney), 3u);  // the empty first handler, B, A
}

TEST_F(EventBusTest, HandlersDifferByTargetOrByMember) {
  // Both listeners have the same name but are different objects, so three separate handlers are
  // registered.
  Listener a{"A", &journal}, a2{"A", &journal};
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(&a, &Listener::OnEvent));
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(&a, &Listener::Other));
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(&a2, &Listener::OnEvent));
  bus().DispatchEvent(M_EventID::ChangeCoin);
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "A.other", "A"}));
}

TEST_F(EventBusTest, AThrowingHandlerIsLoggedAndTheNextStillRuns) {
  Listener a{"A", &journal, true}, b{"B", &journal};
  bus().AddEventListener(M_EventID::ChangeMoney, Handler(&a, &Listener::OnEvent));
  bus().AddEventListener(M_EventID::ChangeMoney, Handler(&b, &Listener::OnEvent));

  // The exception must not leave the dispatch, or this line would end the test.
  bus().DispatchEvent(M_EventID::ChangeMoney);
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ChangeMoney"), std::string::npos);
  EXPECT_NE(errors[0].find("A broke"), std::string::npos);
  // The event goes back to the pool even when a handler throws; otherwise each failure would leave
  // one in use.
  EXPECT_EQ(bus().freeEventCount(), bus().eventPoolSize());

  journal.clear();
  a.fail = false;
  // A handler that threw stays registered and runs normally the next time.
  bus().DispatchEvent(M_EventID::ChangeMoney);
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventBusTest, RemovedHandlersLeaveTheSlotSetWithOnlyTheEmptyHandler) {
  Listener a{"A", &journal};
  bus().AddEventListener(M_EventID::ChangeBall, Handler(&a, &Listener::OnEvent));
  // Removal goes by equality, so a handler made anew from the same object and member finds the one
  // added above.
  bus().RemoveEventListener(M_EventID::ChangeBall, Handler(&a, &Listener::OnEvent));
  // The empty first handler stays behind, so this answers true with no real listener left. It
  // tells whether the slot was ever used, not whether someone would be called.
  EXPECT_TRUE(bus().HasUIEventListener(M_EventID::ChangeBall));
  EXPECT_EQ(bus().handlerCount(M_EventID::ChangeBall), 1u);
  bus().DispatchEvent(M_EventID::ChangeBall);
  EXPECT_TRUE(journal.empty());

  // Removing what is not there changes nothing, also from a slot never used.
  bus().RemoveEventListener(M_EventID::ChangeBall, Handler(&a, &Listener::OnEvent));
  bus().RemoveEventListener(M_EventID::LevelUp, Handler(&a, &Listener::OnEvent));
  EXPECT_FALSE(bus().HasUIEventListener(M_EventID::LevelUp));
}

TEST_F(EventBusTest, NestedDispatchTakesASecondPooledEventAndReturnsBoth) {
  std::vector<size_t> poolDuringInner;
  // Lambdas are registered with a null target and a name. Inside this one both the outer and the
  // inner event are taken, so the number of free events is 0.
  Handler inner(nullptr, "coin", [&](M_Event& e) {
    poolDuringInner.push_back(bus().freeEventCount());
    EXPECT_EQ(e.m_eventID, M_EventID::ChangeCoin);
  });
  Handler outer(nullptr, "ball", [&](M_Event& e) {
    bus().DispatchEvent(M_EventID::ChangeCoin);
    // The outer event keeps its id through the inner dispatch.
    EXPECT_EQ(e.m_eventID, M_EventID::ChangeBall);
    EXPECT_TRUE(e.m_inUse);
  });
  bus().AddEventListener(M_EventID::ChangeCoin, inner);
  bus().AddEventListener(M_EventID::ChangeBall, outer);

  bus().DispatchEvent(M_EventID::ChangeBall);
  EXPECT_EQ(poolDuringInner, std::vector<size_t>{0});
  EXPECT_EQ(bus().eventPoolSize(), 2u);
  EXPECT_EQ(bus().freeEventCount(), 2u);

  // The pool does not grow again for the same depth.
  bus().DispatchEvent(M_EventID::ChangeBall);
  EXPECT_EQ(bus().eventPoolSize(), 2u);
}

TEST_F(EventBusTest, ParametersReachTheListenerAndTheEventIsFreedAfter) {
  M_Event* seen = nullptr;
  int countdown = -1;
  bus().AddEventListener(M_EventID::ChangeAddBallCd, Handler(nullptr, "cd", [&](M_Event& e) {
                           seen = &e;
                           // The parameter pointer is tested first because a dispatch can be made
                           // without parameters.
                           countdown = e.m_eventParams ? e.m_eventParams->int_param1 : -1;
                         }));
  M_EventParams par;
  par.int_param1 = 5;
  bus().DispatchEvent(M_EventID::ChangeAddBallCd, par);
  EXPECT_EQ(countdown, 5);
  ASSERT_NE(seen, nullptr);
  // The pool still owns the event, so the kept pointer can be read, but its id is already reset. A
  // listener that needs the data later must copy it during the call.
  EXPECT_EQ(seen->m_eventID, M_EventID::None);
  EXPECT_FALSE(seen->m_inUse);
}

TEST_F(EventBusTest, AHandlerAddedDuringADispatchRunsFromTheNextOne) {
  Listener late{"late", &journal};
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(nullptr, "adder", [&](M_Event&) {
                           journal.push_back("adder");
                           // Changes the handler list in the middle of its own dispatch. The
                           // running dispatch keeps to the handlers it started with, so the first
                           // journal holds just "adder".
                           bus().AddEventListener(M_EventID::ChangeCoin, Handler(&late, &Listener::OnEvent));
                         }));
  bus().DispatchEvent(M_EventID::ChangeCoin);
  EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
  journal.clear();
  bus().DispatchEvent(M_EventID::ChangeCoin);
  // The second dispatch adds the same handler again, but as an equal one it replaces the old
  // entry, and "late" runs once.
  EXPECT_EQ(journal, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(EventBusTest, IdsWithoutASlotAreRefusedAndLeaveNoEventInUse) {
  Listener a{"A", &journal};
  // Covers the end marker, a named id that has no slot, and a value below the range. Adding and
  // dispatching must both leave the bus unchanged.
  for (M_EventID id : {M_EventID::MAX_Tag, M_EventID::ChangeTime, static_cast<M_EventID>(-1)}) {
    bus().AddEventListener(id, Handler(&a, &Listener::OnEvent));
    EXPECT_FALSE(bus().HasUIEventListener(id));
    bus().DispatchEvent(id);
  }
  EXPECT_TRUE(journal.empty());
  // Compares the two counts with each other, so it holds whether or not a refused dispatch made an
  // event.
  EXPECT_EQ(bus().freeEventCount(), bus().eventPoolSize());
}

// A scene behaviour that listens: once it is destroyed the bus must not call it.
class CoinCounter : public platform::Behaviour {
 public:
  // Points at a counter in the test, which can still be read after this behaviour is destroyed.
  int* calls = nullptr;
  void OnCoin(M_Event&) { ++*calls; }
};

TEST_F(EventBusTest, AListenerOfADestroyedObjectIsNoLongerCalled) {
  platform::Engine engine;
  int calls = 0;
  auto* go = engine.scene().CreateObject("counter");
  auto* counter = go->AddComponent<CoinCounter>();
  counter->calls = &calls;
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(counter, &CoinCounter::OnCoin));
  bus().DispatchEvent(M_EventID::ChangeCoin);
  EXPECT_EQ(calls, 1);

  // Nothing is removed from the bus by hand; it has to notice by itself that the target is gone
  // before the next dispatch.
  engine.scene().DestroyImmediate(go);
  bus().DispatchEvent(M_EventID::ChangeCoin);
  EXPECT_EQ(calls, 1);
}

TEST_F(EventBusTest, SingletonAnswersOneBusUntilDestroyed) {
  M_EventManager* first = &bus();
  EXPECT_EQ(first, &bus());
  Listener a{"A", &journal};
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(&a, &Listener::OnEvent));

  M_Singleton<M_EventManager>::Destroy();
  // Asks for the listener and does not compare addresses, since a new bus may be placed where the
  // old one was.
  EXPECT_FALSE(bus().HasUIEventListener(M_EventID::ChangeCoin));
}

TEST_F(EventBusTest, DestroyingTheBusInsideAHandlerFinishesTheDispatch) {
  Listener b{"B", &journal};
  // The bus goes away while its own dispatch is running. The handler list and the event have to
  // last until the dispatch returns, so B, which comes after, is still called.
  bus().AddEventListener(M_EventID::ChangeCoin,
                         Handler(nullptr, "drop", [](M_Event&) { M_Singleton<M_EventManager>::Destroy(); }));
  bus().AddEventListener(M_EventID::ChangeCoin, Handler(&b, &Listener::OnEvent));
  bus().DispatchEvent(M_EventID::ChangeCoin);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
}

}  // namespace
