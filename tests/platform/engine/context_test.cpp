#include "platform/engine/Context.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::Context;

namespace {

struct Store {
  int id = 0;
  std::function<void()> onGone;
  ~Store() {
    if (onGone) onGone();
  }
};
struct Client {
  int id = 0;
};
struct Unused {};

std::unique_ptr<Store> MakeStore(int id, std::function<void()> onGone = {}) {
  auto s = std::make_unique<Store>();
  s->id = id;
  s->onGone = std::move(onGone);
  return s;
}
std::unique_ptr<Client> MakeClient(int id) {
  auto c = std::make_unique<Client>();
  c->id = id;
  return c;
}

// Each type's lookup is kept in a slot of its own. After every change below the lookups answer what
// the services now are: the ones changed, and the ones beside them left alone.
TEST(ContextTest, LookupsFollowEverySetRemoveAndClear) {
  struct Row {
    std::string what;
    std::function<void()> change;
    int store, client;  // the ids expected afterwards, 0 for none
  };
  const std::vector<Row> rows = {{"a store", [] { Context::Set(MakeStore(1)); }, 1, 0},
                                 {"a client beside it", [] { Context::Set(MakeClient(7)); }, 1, 7},
                                 {"the store replaced", [] { Context::Set(MakeStore(2)); }, 2, 7},
                                 {"the client removed", [] { Context::Remove<Client>(); }, 2, 0},
                                 {"a type never set removed", [] { Context::Remove<Unused>(); }, 2, 0},
                                 {"everything cleared", [] { Context::Clear(); }, 0, 0},
                                 {"set again after the clear", [] { Context::Set(MakeClient(8)); }, 0, 8},
                                 {"removed, then set",
                                  [] {
                                    Context::Remove<Client>();
                                    Context::Set(MakeClient(9));
                                  },
                                  0, 9}};
  Context::Clear();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    row.change();
    Store* s = Context::Get<Store>();
    Client* c = Context::Get<Client>();
    EXPECT_EQ(s ? s->id : 0, row.store);
    EXPECT_EQ(c ? c->id : 0, row.client);
    EXPECT_EQ(Context::Get<Unused>(), nullptr);
  }
  Context::Clear();
}

// A service that asks for its own type as it goes finds its successor when replaced, and nothing when
// removed.
TEST(ContextTest, AGoingServiceSeesWhatTakesItsPlace) {
  Context::Clear();
  std::vector<int> seen;
  auto ask = [&seen] {
    Store* s = Context::Get<Store>();
    seen.push_back(s ? s->id : 0);
  };
  Context::Set(MakeStore(1, ask));
  Context::Set(MakeStore(2, ask));
  Context::Remove<Store>();
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));
  Context::Clear();
}

}  // namespace
