/*
 * Keeps a board of cells filled: it builds the board from balance-keyed JSON tables, refills one
 * cell at a time after a kill, and drops in rainbow and big-big-money cells on a clock or step
 * count. Parsed tables feed SelectBands, which picks the entries for the current money and coin
 * balances; Fill and CheckCreateObstacles then read those picks. Awake has to load tables before
 * Start launches the first build, because the selected bands are pointers into them. A build is a
 * coroutine that may wait for the loading screen, and a generation counter retires one that was
 * overtaken. The static cell list and the two ad-cell counters are shared by the build, the refill
 * and Update.
 */
#include "board/ObstacleManager.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "board/GameManager.h"
#include "board/MainGameUI.h"
#include "board/ObstacleController.h"
#include "board/SlotMachineManager.h"
#include "framework/res/BuiltinAssets.h"
#include "helpers/math/M_Mathf.h"
#include "helpers/math/SafeSum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TransformTweens.h"
#include "player_state/PlayerDataManager.h"
#include "player_state/PlayerStateHooks.h"
#include "shell/LoadingUI.h"
#include "shell/LocalizationRes.h"
#include "shell/UIManager.h"

namespace Plonq {
namespace {

using nlohmann::json;
using platform::Log;
using Cells = std::vector<ObstacleController*>;

constexpr const char* kCreateAsset = "ObstacleCreateConfig";
constexpr const char* kHitCreateAsset = "HitCreateObstacleConfig";
constexpr const char* kHitCoinAsset = "MainGameHitCoinConfig";
// Logged on two paths of CheckCreateObstacles: the removed type has no weight table, or the
// weighted draw came out as empty.
constexpr const char* kRefillError = "消除后要生成空的，肯定不能让生成";
constexpr const char* kTableFolder = "tables/";
constexpr int kFillRetries = 200;

// Keys starting with "_" are the designers' notes.
bool IsNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

// While this holds, Fill puts coin where it would have left money, a refill does the same unless
// Isjili is set, and Update returns before its clock moves.
bool GateClosed() { return PlayerStateHooks::IsRewardClosed(); }
// Strictly below: a balance equal to the limit already counts as reached, and money draws become
// coin.
bool BelowMoneyLimit() { return PlayerDataManager::Money() < PlayerDataManager::LimitMoney(); }

// A uniform pick, or null for an empty list, so callers must test the result. The index stays in
// bounds because the integer Range excludes its upper end.
template <class T>
T* PickRandom(const std::vector<T*>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
}

// The result is a snapshot in list order: changing a cell's type afterwards does not take it out
// of the returned list.
Cells CellsOf(const Cells& from, ObstacleType type) {
  Cells out;
  for (ObstacleController* c : from)
    if (c->obstacleType() == type) out.push_back(c);
  return out;
}

// A threshold key: a decimal integer, 64-bit wide so money keys above 2^31 work.
bool ParseKey(const std::string& text, int64_t& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so comparing ptr with end rejects
  // "100k", where it stops at the k. Leading spaces and out-of-range numbers fail through ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Accepts a type either as its number or as its exact, case-sensitive name. On failure `out` keeps
// its old value, so callers must check the result before using it.
bool ParseType(const json& v, ObstacleType& out) {
  static const std::pair<const char*, ObstacleType> names[] = {{"empty", ObstacleType::empty},
                                                               {"entity", ObstacleType::entity},
                                                               {"coin", ObstacleType::coin},
                                                               {"money", ObstacleType::money},
                                                               {"lightCoin", ObstacleType::lightCoin},
                                                               {"iceMoney", ObstacleType::iceMoney},
                                                               {"boom", ObstacleType::boom},
                                                               {"bigMoney", ObstacleType::bigMoney},
                                                               {"bigCoin", ObstacleType::bigCoin},
                                                               {"count", ObstacleType::count},
                                                               {"bigbigMoney", ObstacleType::bigbigMoney},
                                                               {"rainBow", ObstacleType::rainBow}};
  // A number has to match one of the listed enumerators, so an unknown value is refused instead of
  // being cast into the enum. A JSON 1.0 is a float and fails as well.
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    for (const auto& [name, t] : names)
      if (static_cast<int64_t>(t) == n) {
        out = t;
        return true;
      }
    return false;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    for (const auto& [name, t] : names)
      if (s == name) {
        out = t;
        return true;
      }
  }
  return false;
}

// A missing or non-numeric member reads as 0 without a log, so a weight left out of a table simply
// counts as zero.
float Num(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : 0.0f;
}

// The entry of the first key at or above `balance`; with none, `current` stays, and the last
// entry is taken only when nothing was chosen yet.
template <class V>
const V* Band(const std::map<int64_t, V>& table, int64_t balance, const V* current) {
  // The map iterates in ascending order, so the first hit is the smallest key that covers the
  // balance. With keys 100 and 500, a balance of 100 takes the first entry and 101 the second; 501
  // keeps `current`, or takes the 500 entry when there is none.
  for (const auto& [key, value] : table)
    if (key >= balance) return &value;
  if (current || table.empty()) return current;
  return &table.rbegin()->second;
}

}  // namespace

// --- tables ---

bool ObstacleTables::Parse(const json& create, const json& hitCreate, const json& hitCoin) {
  // Old entries go first, so nothing from an earlier parse survives a bad one. Faulty entries are
  // skipped while good ones are kept; a false result therefore means something was dropped or a
  // table is empty, not that the tables are unusable.
  obstacleCreateConfig.clear();
  hitCreateObstacleConfig.clear();
  hitCoinConfig.clear();
  bool ok = true;
  auto badKey = [&ok](const char* table, const std::string& key) {
    Log::Error(std::string("ObstacleManager: ") + table + " key '" + key +
               "' is not a decimal integer; skipped");
    ok = false;
  };

  if (create.is_object()) {
    for (const auto& [key, list] : create.items()) {
      if (IsNote(key)) continue;
      int64_t k = 0;
      if (!ParseKey(key, k)) {
        badKey(kCreateAsset, key);
        continue;
      }
      std::vector<ObstacleCreateConfig> band;
      if (list.is_array())
        for (const json& e : list) {
          ObstacleCreateConfig c;
          // The contains test has to come first: on a const json object, operator[] with an absent
          // key is undefined behaviour.
          const json* t = e.is_object() && e.contains("type") ? &e["type"] : nullptr;
          const json* n = e.is_object() && e.contains("count") ? &e["count"] : nullptr;
          // The count must lie between 0 and INT32_MAX, which makes the narrowing cast below
          // lossless. Zero is legal and places nothing.
          if (!t || !ParseType(*t, c.type) || !n || !n->is_number_integer() || n->get<int64_t>() < 0 ||
              n->get<int64_t>() > INT32_MAX) {
            Log::Error(std::string("ObstacleManager: ") + kCreateAsset + " " + key + ": bad entry skipped");
            ok = false;
            continue;
          }
          c.count = static_cast<int32_t>(n->get<int64_t>());
          band.push_back(c);
        }
      // Stored even when no entry survived: the key still bounds its money range, and Fill places
      // nothing for it. Two spellings of one number, such as "10" and "010", share a slot and the
      // one read later wins.
      obstacleCreateConfig[k] = std::move(band);
    }
  }

  if (hitCreate.is_object()) {
    for (const auto& [key, band] : hitCreate.items()) {
      if (IsNote(key)) continue;
      int64_t k = 0;
      if (!ParseKey(key, k)) {
        badKey(kHitCreateAsset, key);
        continue;
      }
      if (!band.is_object()) {
        ok = false;
        continue;
      }
      HitCreateObstacleConfig cfg;
      cfg.createObstacleThreshold = Num(band, "createObstacleThreshold");
      // A refill may ask for any index from 0 to 7, so a band with a gap is dropped whole instead
      // of leaving one table with stale weights.
      bool complete = true;
      // Copies weight groups `from` to `to` under their decimal names, the same strings
      // SelectBands builds to look them up. A gap clears `complete` but the loop carries on.
      auto read = [&](const char* member, int from, int to,
                      std::map<std::string, HitCreateObstacleProbability>& out) {
        const json* group = band.contains(member) && band[member].is_object() ? &band[member] : nullptr;
        for (int i = from; i <= to; ++i) {
          const std::string w = std::to_string(i);
          if (!group || !group->contains(w) || !(*group)[w].is_object()) {
            complete = false;
            continue;
          }
          const json& p = (*group)[w];
          out[w] = {Num(p, "coin"), Num(p, "money"), Num(p, "entity")};
        }
      };
      read("hitCoin", 0, 2, cfg.hitCoin);
      read("hitMoney", 3, 7, cfg.hitMoney);
      if (!complete) {
        Log::Error(std::string("ObstacleManager: ") + kHitCreateAsset + " " + key +
                   " lacks one of the weight tables 0-7; band dropped");
        ok = false;
        continue;
      }
      hitCreateObstacleConfig[k] = std::move(cfg);
    }
  }

  if (hitCoin.is_object()) {
    for (const auto& [key, v] : hitCoin.items()) {
      if (IsNote(key)) continue;
      int64_t k = 0;
      if (!ParseKey(key, k)) {
        badKey(kHitCoinAsset, key);
        continue;
      }
      if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > INT32_MAX) {
        Log::Error(std::string("ObstacleManager: ") + kHitCoinAsset + " " + key +
                   ": not a coin count; skipped");
        ok = false;
        continue;
      }
      hitCoinConfig[k] = static_cast<int32_t>(v.get<int64_t>());
    }
  }

  // Also catches a root that is not a JSON object: it is passed over above without a message and
  // leaves its table empty.
  if (obstacleCreateConfig.empty() || hitCreateObstacleConfig.empty() || hitCoinConfig.empty()) {
    Log::Error("ObstacleManager: a cell table is empty; the board cannot fill or pay as designed");
    ok = false;
  }
  return ok;
}

bool ObstacleTables::LoadShipped() {
  // A missing asset becomes an empty object, so the other tables still load and Parse reports the
  // empty one.
  auto read = [](const char* name) {
    auto asset = Corlane::Res::BuiltinAssets::Load(std::string(kTableFolder) + name);
    if (!asset) Log::Error(std::string("ObstacleManager: table ") + name + " is missing");
    return asset ? asset->json : json::object();
  };
  return Parse(read(kCreateAsset), read(kHitCreateAsset), read(kHitCoinAsset));
}

// The two band pointers refer to values inside the old maps and would dangle after the move, so
// they are cleared. The coin value goes back to 0, which SelectBands reads as nothing chosen yet.
// The copied refill weights stay until the next selection.
void ObstacleManager::SetTables(ObstacleTables t) {
  tables = std::move(t);
  currentObstacleCreateConfig = nullptr;
  currentHitCreateObstacleConfig = nullptr;
  currentHitCoinConfig = 0;
}

// --- lifecycle ---

void ObstacleManager::Awake() {
  ins = this;
  // Shipped tables load only when all three are empty, so tables set before Awake are left alone.
  if (tables.obstacleCreateConfig.empty() && tables.hitCreateObstacleConfig.empty() &&
      tables.hitCoinConfig.empty())
    tables.LoadShipped();
  for (auto& table : currentHitCreateObstacleProbabilityConfig)
    table = {{ObstacleType::coin, 0.0}, {ObstacleType::money, 0.0}, {ObstacleType::entity, 0.0}};
  CollectAreas();
  // Gives the first big-big-money cell a 30 second head start; after a placement the clock
  // restarts from 0.
  adMoneyBornTime = 30;
}

// Walks area, then row, then cell, and passes over children without an ObstacleController. The
// lists are cleared first, so a second call does not duplicate cells.
void ObstacleManager::CollectAreas() {
  std::array<Cells*, 3> areas{&obstaclesArea0, &obstaclesArea1, &obstaclesArea2};
  for (Cells* a : areas) a->clear();
  row4List.clear();
  std::array<platform::Transform*, 3> roots = areaRoots;
  const auto& kids = transform().children();
  // A root assigned beforehand wins; otherwise child i of this object stands in. This fills a
  // local copy, so areaRoots itself is unchanged.
  for (size_t i = 0; i < 3; ++i)
    if (!roots[i] && i < kids.size()) roots[i] = kids[i];
  for (size_t i = 0; i < 3; ++i) {
    if (!roots[i]) continue;
    const auto& rows = roots[i]->children();
    for (size_t r = 0; r < rows.size(); ++r)
      for (platform::Transform* cellTr : rows[r]->children()) {
        auto* cell = cellTr->gameObject().GetComponent<ObstacleController>();
        if (!cell) continue;
        areas[i]->push_back(cell);
        // Indices count from 0: this is the second row of the second area, the row that
        // Row4ToIceMoney converts.
        if (i == 1 && r == 1) row4List.push_back(cell);
      }
  }
}

void ObstacleManager::Start() {
  CreateSceneObstacleForConfig();
  // Built from obstacleList as it stands now, so a cell that joins the list after this point is
  // not among the bomb positions.
  slotMachineBoomPosList.clear();
  for (ObstacleController* c : obstacleList)
    if (c->isSlotMachineBoomPos) slotMachineBoomPosList.push_back(c);
  // The conversion flights start from the slot machine when the board has one.
  if (SlotMachineManager::ins)
    origin777 = SlotMachineManager::effecOrigin;
  else
    origin777 = {effectOrigin.x, effectOrigin.y, transform().position().z};
}

void ObstacleManager::OnDestroy() {
  // If another manager has since taken `ins`, destroying this one must not clear the newer
  // reference.
  if (ins != this) return;
  ins = nullptr;
  ++buildGeneration_;  // a build still waiting finds itself outdated
}

void ObstacleManager::OnLanguageUpdate() {
  // Changes the sprites in the shared config entries. GetObstacleConfigByType hands out copies, so
  // a copy taken before the language change keeps its old sprite.
  for (ObstacleConfig& c : obstacleConfig) {
    const char* name = c.type == ObstacleType::money      ? "bMoney"
                       : c.type == ObstacleType::iceMoney ? "bIce0"
                       : c.type == ObstacleType::bigMoney ? "bBigbigMoney"
                                                          : nullptr;
    if (name) c.sprite = LocalizationRes::GetLocIconOr(name, c.sprite);
  }
}

// --- the build ---

void ObstacleManager::CreateSceneObstacleForConfig() {
  // Cells are emptied before the GameManager check, so the board is blank while a build waits as
  // well as when none can start.
  for (ObstacleController* c : obstacleList) c->setObstacleType(ObstacleType::empty);
  GameManager* gm = GameManager::ins;
  if (!gm) {
    Log::Warning("ObstacleManager: no GameManager; the board stays empty");
    return;
  }
  // A newer build supersedes one still waiting for the loading screen.
  const uint64_t generation = ++buildGeneration_;
  // Stays set until the newest build gets past its wait; an overtaken build exits without touching
  // it.
  buildPending_ = true;
  // The routine runs on the GameManager and may outlive this manager, which is why Build holds a
  // Ref and tests it after waiting.
  gm->StartRoutine(Build(generation));
}

platform::Routine ObstacleManager::Build(uint64_t generation) {
  platform::Ref<ObstacleManager> self(this);
  UpdateCurrentObstacleCreateConfig();
  // An open gate means no waiting. With the gate closed, the build waits until the loading screen
  // is absent or inactive. The lambda captures nothing, so it can still be polled after the
  // manager is gone.
  std::function<bool()> loadingOver = [] {
    if (!GateClosed()) return true;
    UIManager* hub = UIManager::ins;
    LoadingUI* loading = hub ? hub->loadingUI.get() : nullptr;
    return !loading || !loading->gameObject().activeInHierarchy();
  };
  if (!loadingOver()) co_await platform::WaitUntil{loadingOver};
  // During the wait the manager may have been destroyed or a newer build started; either one ends
  // this build before it touches the board. From here on the code goes through `m`, not `this`.
  ObstacleManager* m = self.get();
  if (!m || m->buildGeneration_ != generation) co_return;
  m->buildPending_ = false;
  // The order matters: Fill needs an empty board, the grey swap needs the filled one, and the
  // rainbow goes last because it may replace a cell that was just filled. The rainbow count must
  // be 0 beforehand, or GenRainBow returns at once.
  m->Fill();
  m->MoveGreyOffProtected();
  PlayerDataManager::RainBowStepCount(0);
  m->curAdRainbowCount = 0;
  m->GenRainBow();
  ++m->buildsDone_;
}

void ObstacleManager::UpdateCurrentObstacleCreateConfig() {
  SelectBands();
  // The flag keeps repeated builds from starting a second loop. Without a GameManager the
  // selection above still happens, but it is not repeated each second.
  if (reselecting_ || !GameManager::ins) return;
  reselecting_ = true;
  ++reselectionLoops_;
  GameManager::ins->StartRoutine(Reselect());
}

platform::Routine ObstacleManager::Reselect() {
  platform::Ref<ObstacleManager> self(this);
  for (;;) {
    co_await platform::WaitForSeconds{1};
    // Fetched again after each wait, since a raw pointer kept across the suspension could refer to
    // a destroyed manager. The loop ends when the manager is gone.
    ObstacleManager* m = self.get();
    if (!m) co_return;
    m->SelectBands();
  }
}

void ObstacleManager::SelectBands() {
  const int64_t money = PlayerDataManager::Money();
  currentObstacleCreateConfig = Band(tables.obstacleCreateConfig, money, currentObstacleCreateConfig);
  // The coin payout is held as a value, with 0 standing for nothing chosen, so 0 is passed to Band
  // as null. With one entry, key 1000 paying 5, and a balance of 2000: a current value of 0
  // becomes 5, while a current value of 3 stays 3.
  const int32_t* coin =
      Band(tables.hitCoinConfig, PlayerDataManager::Coin(),
           currentHitCoinConfig == 0 ? static_cast<const int32_t*>(nullptr) : &currentHitCoinConfig);
  if (coin) currentHitCoinConfig = *coin;
  currentHitCreateObstacleConfig =
      Band(tables.hitCreateObstacleConfig, money, currentHitCreateObstacleConfig);
  if (!currentHitCreateObstacleConfig) return;
  for (int k = 0; k < 8; ++k) {
    // The same split as in Parse: indices 0 to 2 live in the hitCoin group, 3 to 7 in hitMoney.
    const auto& group =
        k < 3 ? currentHitCreateObstacleConfig->hitCoin : currentHitCreateObstacleConfig->hitMoney;
    auto it = group.find(std::to_string(k));
    if (it == group.end()) continue;
    currentHitCreateObstacleProbabilityConfig[static_cast<size_t>(k)] = {
        {ObstacleType::coin, it->second.coin},
        {ObstacleType::money, it->second.money},
        {ObstacleType::entity, it->second.entity}};
  }
}

void ObstacleManager::Fill() {
  const std::vector<ObstacleCreateConfig>* band = currentObstacleCreateConfig;
  const int n = static_cast<int>(obstacleList.size());
  if (!band || n == 0) {
    Log::Warning("ObstacleManager: no creation band or no cells; the board stays empty");
    return;
  }
  // Summed in 64 bits, because several int32 counts together could overflow 32.
  int64_t total = 0;
  for (const ObstacleCreateConfig& e : *band) total += e.count;
  // All or nothing: entries adding up to 31 on a board of 30 cells leave it empty, while exactly
  // 30 is accepted.
  if (total > n) {
    Log::Error("！！！！！配置表中的数量大于场景中的数量了，不能生成场景");
    return;
  }
  // Occupied draws spend a shared budget; once it is gone an entry stops at its first miss, so the
  // fill always ends.
  int retries = kFillRetries;
  for (const ObstacleCreateConfig& e : *band) {
    bool gaveUp = false;
    for (int32_t placed = 0; placed < e.count && !gaveUp; ++placed) {
      for (;;) {
        ObstacleController* cell = obstacleList[static_cast<size_t>(platform::Random::Range(0, n))];
        // Only empty cells are taken, so earlier entries are not overwritten. An entry of type
        // empty leaves its cell open to later draws.
        if (cell->obstacleType() == ObstacleType::empty) {
          cell->setObstacleType(e.type);
          // Money that is not allowed turns into coin in the same cell, so the entry still uses up
          // its count.
          if (cell->obstacleType() == ObstacleType::money && GateClosed())
            cell->setObstacleType(ObstacleType::coin);
          if (cell->obstacleType() == ObstacleType::money && !BelowMoneyLimit())
            cell->setObstacleType(ObstacleType::coin);
          break;
        }
        // The budget starts at 200 and drops on each occupied draw. The 200th miss brings it to 0
        // and ends the current entry; after that it is below 1, so a later entry ends at its first
        // miss.
        --retries;
        if (retries >= 1) continue;
        gaveUp = true;
        break;
      }
    }
  }
}

// Swaps a grey block on a protected cell with a random cell in the same row that is neither
// protected nor grey. Empty cells qualify as partners. If the row has no partner, the grey block
// stays where it is.
void ObstacleManager::MoveGreyOffProtected() {
  for (ObstacleController* c : obstacleList) {
    if (!c->dontEntity || c->obstacleType() != ObstacleType::entity) continue;
    platform::Transform* row = c->transform().parent();
    if (!row) continue;
    Cells others;
    for (platform::Transform* t : row->children())
      if (auto* o = t->gameObject().GetComponent<ObstacleController>())
        if (!o->dontEntity && o->obstacleType() != ObstacleType::entity) others.push_back(o);
    ObstacleController* other = PickRandom(others);
    if (!other) continue;
    // The protected cell must copy its partner's type before the partner turns grey; the other way
    // round both would end up grey.
    c->setObstacleType(other->obstacleType());
    other->setObstacleType(ObstacleType::entity);
  }
}

// --- refill ---

int ObstacleManager::RefillTableIndex(ObstacleType type, int32_t moneyCells, int32_t bandMoney,
                                      double greyShare) {
  // Returns which of the eight weight tables to draw from. Coin-like removals use 0 while less
  // than a fifth of the board is grey, otherwise 1. For money removals with bandMoney 4: 5 money
  // cells give 3 or 4 by the same grey test, 1 gives 7, 3 or 4 give 5, and 0 or 2 give 6. The
  // over-band test comes first, so a single money cell with bandMoney 0 gives 3 or 4, not 7.
  switch (type) {
    case ObstacleType::empty:
    case ObstacleType::entity:
    case ObstacleType::coin:
    case ObstacleType::lightCoin:
    case ObstacleType::boom:
      return greyShare < 0.2 ? 0 : 1;
    case ObstacleType::money:
    case ObstacleType::iceMoney:
    case ObstacleType::bigMoney:
      if (moneyCells > bandMoney) return greyShare < 0.2 ? 3 : 4;
      if (moneyCells == 1) return 7;
      if (moneyCells > bandMoney / 2.0) return 5;
      return 6;
    // bigCoin, bigbigMoney, rainBow and count end here; the caller logs an error for them and
    // refills nothing.
    default:
      return -1;
  }
}

// Recounts both ad counters from the board, since they are not adjusted when such a cell
// disappears. Big coin, big money and big-big-money share one counter, so any of them holds back a
// new big-big-money cell.
void ObstacleManager::checkAdItemCount() {
  checkAdItemTimeDt = 0;
  curAdMoneyItemCount = 0;
  curAdRainbowCount = 0;
  for (ObstacleController* c : obstacleList) {
    const ObstacleType t = c->obstacleType();
    if (t == ObstacleType::bigCoin || t == ObstacleType::bigMoney || t == ObstacleType::bigbigMoney)
      ++curAdMoneyItemCount;
    else if (t == ObstacleType::rainBow)
      ++curAdRainbowCount;
  }
}

void ObstacleManager::CheckCreateObstacles(ObstacleType type) {
  const int n = static_cast<int>(obstacleList.size());
  if (n == 0) return;
  // One pass gathers everything the decision needs: the empty cells, the grey and plain money
  // counts, and fresh ad counters. Ice and big money are not part of moneyCells.
  Cells empties;
  curAdMoneyItemCount = 0;
  curAdRainbowCount = 0;
  int32_t grey = 0, moneyCells = 0;
  for (ObstacleController* c : obstacleList) {
    switch (c->obstacleType()) {
      case ObstacleType::empty:
        empties.push_back(c);
        break;
      case ObstacleType::entity:
        ++grey;
        break;
      case ObstacleType::money:
        ++moneyCells;
        break;
      case ObstacleType::bigCoin:
      case ObstacleType::bigMoney:
      case ObstacleType::bigbigMoney:
        ++curAdMoneyItemCount;
        break;
      case ObstacleType::rainBow:
        ++curAdRainbowCount;
        break;
      default:
        break;
    }
  }
  // A refill can arrive before any band was selected, for instance right after SetTables cleared
  // them.
  if (!currentHitCreateObstacleConfig) SelectBands();
  if (!currentHitCreateObstacleConfig) {
    Log::Warning("ObstacleManager: no refill band; nothing refilled");
    return;
  }
  const double emptyShare = static_cast<double>(empties.size()) / n;
  // The threshold is the filled share to keep. At 0.75 on 40 cells, a refill needs at least 10
  // empty cells; with 9 the share is 0.225, below 0.25, and nothing happens.
  if (emptyShare < 1.0 - currentHitCreateObstacleConfig->createObstacleThreshold) return;

  // Takes the count of the first money entry in the creation band; it stays 0 without a band or
  // such an entry.
  int32_t bandMoney = 0;
  if (currentObstacleCreateConfig)
    for (const ObstacleCreateConfig& e : *currentObstacleCreateConfig)
      if (e.type == ObstacleType::money) {
        bandMoney = e.count;
        break;
      }
  const double greyShare = static_cast<double>(grey) / n;
  const int table = RefillTableIndex(type, moneyCells, bandMoney, greyShare);
  if (table < 0) {
    Log::Error(kRefillError);
    return;
  }
  using Zorvy::Helper::M_Mathf;
  const auto& tables8 = currentHitCreateObstacleProbabilityConfig;
  ObstacleType outcome = M_Mathf::GetRandNum(tables8[static_cast<size_t>(table)]);
  // When the band wants money but no plain money cell is left, the first draw is discarded and
  // table 2 decides. This needs an open gate and a balance below the limit, and applies to
  // removals that led to table 0 or 1.
  if (table <= 1 && !GateClosed() && bandMoney >= 1 && moneyCells == 0 && BelowMoneyLimit())
    outcome = M_Mathf::GetRandNum(tables8[2]);
  if (outcome == ObstacleType::empty) {
    Log::Error(kRefillError);
    return;
  }
  ObstacleController* cell = nullptr;
  // Grey may go only to cells without dontEntity. If none of the empty cells qualifies, the refill
  // is dropped and nothing is drawn again.
  if (outcome == ObstacleType::entity) {
    Cells free;
    for (ObstacleController* c : empties)
      if (!c->dontEntity) free.push_back(c);
    cell = PickRandom(free);
  } else {
    cell = PickRandom(empties);
  }
  if (!cell) return;
  ObstacleType placed = outcome;
  // With Isjili set, any outcome is replaced: a grey draw becomes money below the limit and coin
  // at it, whatever the gate says. Otherwise only a money draw is checked, and it falls back to
  // coin when the gate is closed or the limit reached.
  if (outcome == ObstacleType::money || MainGameUI::Isjili)
    placed = ((!GateClosed() || MainGameUI::Isjili) && BelowMoneyLimit()) ? ObstacleType::money
                                                                          : ObstacleType::coin;
  cell->setObstacleType(placed);
}

// --- timed cells ---

bool ObstacleManager::BoardSuspended() {
  // An installed callback decides alone; the GameManager is asked only without one, and with
  // neither the board counts as running.
  if (boardSuspended) return boardSuspended();
  return GameManager::ins && GameManager::ins->IsJiLi();
}

void ObstacleManager::Update() {
  if (GateClosed()) return;
  const float dt = platform::Time::deltaTime();
  // Advanced before the two returns below, so time spent in either state counts towards the next
  // big-big-money cell.
  adMoneyBornTime += dt;
  if (MainGameUI::Isjili) return;
  // The clock runs on behind a side view, but nothing appears on the suspended board.
  if (BoardSuspended()) return;
  // Recounting starts once the clock is due and then repeats after a little over 2 seconds, which
  // avoids a walk over the board in each frame.
  if (adMoneyBornTime >= static_cast<float>(checkBigMoneyDt)) {
    checkAdItemTimeDt += dt;
    if (checkAdItemTimeDt > 2) checkAdItemCount();
  }
  // The counter may be stale: after the last such cell disappears, placement waits for a recount
  // here or in CheckCreateObstacles.
  if (adMoneyBornTime >= static_cast<float>(checkBigMoneyDt) && curAdMoneyItemCount == 0) PlaceBigBigMoney();
  if (curAdRainbowCount == 0 && PlayerDataManager::RainBowStepCount() >= 20) {
    // Spends 20 steps and keeps the surplus, so 23 becomes 3. The steps are gone even if
    // GenRainBow then finds no cell.
    PlayerDataManager::RainBowStepCount(
        Zorvy::Helper::SafeSum::Add(PlayerDataManager::RainBowStepCount(), -20));
    GenRainBow();
  }
}

void ObstacleManager::PlaceBigBigMoney() {
  // Clock, interval and counter are set before looking for a cell, so a failed attempt also waits
  // the full 90 seconds instead of retrying in each frame.
  adMoneyBornTime = 0;
  checkBigMoneyDt = 90;
  curAdMoneyItemCount = 1;
  Cells candidates;
  // Any cell may be overwritten, empty or not, except big coin and rainbow cells.
  for (ObstacleController* c : obstacleList)
    if (c->obstacleType() != ObstacleType::bigCoin && c->obstacleType() != ObstacleType::rainBow)
      candidates.push_back(c);
  // Picking among the suitable cells is the same uniform draw as drawing until one fits, and
  // cannot spin on a board without one.
  ObstacleController* cell = PickRandom(candidates);
  if (!cell) {
    Log::Warning("ObstacleManager: no cell may take the big-big-money cell; none placed");
    return;
  }
  cell->setObstacleType(ObstacleType::bigbigMoney);
}

void ObstacleManager::GenRainBow() {
  if (curAdRainbowCount > 0) return;
  Cells candidates;
  for (ObstacleController* c : obstacleList)
    if (c->obstacleType() != ObstacleType::bigbigMoney) candidates.push_back(c);
  ObstacleController* cell = PickRandom(candidates);
  if (!cell) {
    Log::Warning("ObstacleManager: no cell may take the rainbow cell; none placed");
    return;
  }
  // Set only once a cell is found, so a failed attempt does not block the next one.
  curAdRainbowCount = 1;
  cell->setObstacleType(ObstacleType::rainBow);
}

// --- queries ---

ObstacleConfig ObstacleManager::GetObstacleConfigByType(ObstacleType type) {
  // The first entry of a type wins if there are duplicates. Without a manager or a match, the
  // caller gets an entry of type empty, not an error.
  if (ins)
    for (const ObstacleConfig& c : ins->obstacleConfig)
      if (c.type == type) return c;
  return ObstacleConfig{ObstacleType::empty, 0, ""};
}

std::vector<ObstacleController*> ObstacleManager::GetNearObstacleList(const ObstacleController* obstacle) {
  Cells out;
  if (!obstacle) return out;
  // Measures straight-line distance in three dimensions, with exactly 2 units still inside. The
  // given cell is in the result too if it is on the list and not empty. The list is a copy, so
  // callers may change cell types while walking it.
  const platform::Vec3 at = obstacle->position();
  for (ObstacleController* c : obstacleList) {
    if (c->obstacleType() == ObstacleType::empty) continue;
    const platform::Vec3 p = c->position();
    const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 2.0f) out.push_back(c);
  }
  return out;
}

ObstacleController* ObstacleManager::GetObstacle(ObstacleType obstacleType, int32_t areaIndex) {
  // For a bomb, areaIndex is ignored and only cells tagged BoomObstacle compete. The first type in
  // the order below that has a match wins, with a random pick within it. Tagged cells of other
  // types, existing bombs included, are passed over.
  if (obstacleType == ObstacleType::boom) {
    Cells tagged;
    for (ObstacleController* c : obstacleList)
      if (c->gameObject().CompareTag("BoomObstacle")) tagged.push_back(c);
    for (ObstacleType t : {ObstacleType::entity, ObstacleType::empty, ObstacleType::coin, ObstacleType::money,
                           ObstacleType::lightCoin, ObstacleType::iceMoney}) {
      Cells match = CellsOf(tagged, t);
      if (!match.empty()) return PickRandom(match);
    }
    Log::Warning(
        "没有可用障碍物(优先障碍球位置，其次空位置，再次金币，再次美元，再次特殊金币，再次特殊美元)");
    return nullptr;
  }
  const Cells* area = areaIndex == 0   ? &obstaclesArea0
                      : areaIndex == 1 ? &obstaclesArea1
                      : areaIndex == 2 ? &obstaclesArea2
                                       : nullptr;
  if (!area) return nullptr;
  // Ice money prefers to upgrade plain money; failing that it takes any cell that is not ice
  // already, special cells included. The result is null when the area has no other cells.
  if (obstacleType == ObstacleType::iceMoney) {
    Cells money = CellsOf(*area, ObstacleType::money);
    if (!money.empty()) return PickRandom(money);
    Cells notIce;
    for (ObstacleController* c : *area)
      if (c->obstacleType() != ObstacleType::iceMoney) notIce.push_back(c);
    return PickRandom(notIce);
  }
  // The remaining requests share one order of preference. Light coins, bombs and the big and
  // rainbow cells are not in it, so an area holding nothing else yields null.
  for (ObstacleType t : {ObstacleType::entity, ObstacleType::empty, ObstacleType::coin, ObstacleType::money,
                         ObstacleType::iceMoney}) {
    Cells match = CellsOf(*area, t);
    if (!match.empty()) return PickRandom(match);
  }
  Log::Warning("没有可用障碍物(障碍块，其次空块，再次是金币块 ，再后美金，再后特殊美金)");
  return nullptr;
}

bool ObstacleManager::JundgeIsCotainElement(ObstacleType obstacleType) {
  for (ObstacleController* c : obstacleList)
    if (c->obstacleType() == obstacleType) return true;
  return false;
}

// --- bulk operations ---

namespace {
void ConvertAll(ObstacleType to, const std::function<bool(ObstacleType)>& which) {
  // A copy: a conversion never changes the list, but a cell's wake or destruction in a callback might.
  const Cells cells = ObstacleManager::obstacleList;
  // The test runs as each cell's turn comes, so a cell changed by an earlier conversion is judged
  // by its new type.
  for (ObstacleController* c : cells)
    if (which(c->obstacleType())) c->setObstacleType(to);
}
// Matches empty and special cells too, so AllToMoney, AllToBigMoney and AllToBoom cover the whole
// board.
bool Any(ObstacleType) { return true; }
}  // namespace

void ObstacleManager::AllEntityToCoin() {
  ConvertAll(ObstacleType::coin, [](ObstacleType t) { return t == ObstacleType::entity; });
}
void ObstacleManager::AllToMoney() { ConvertAll(ObstacleType::money, Any); }
void ObstacleManager::AllToBigMoney() { ConvertAll(ObstacleType::bigMoney, Any); }
void ObstacleManager::AllEmptyToCoin() {
  ConvertAll(ObstacleType::coin, [](ObstacleType t) { return t == ObstacleType::empty; });
}
void ObstacleManager::AllToBoom() { ConvertAll(ObstacleType::boom, Any); }
void ObstacleManager::AllToMoneyExceptEmpty() {
  ConvertAll(ObstacleType::money, [](ObstacleType t) { return t != ObstacleType::empty; });
}
void ObstacleManager::EmptyToMoney() {
  ConvertAll(ObstacleType::money, [](ObstacleType t) { return t == ObstacleType::empty; });
}

void ObstacleManager::ConvertCount(int32_t count, std::array<ObstacleType, 3> order) {
  // The count carries over from group to group. Asking for 5 with 2 empty, 1 grey and 4 coin
  // cells, in that order, converts 2, 1 and 2. With too few cells in the three groups, it converts
  // what there is.
  for (ObstacleType group : order) {
    if (count <= 0) return;
    Cells list = CellsOf(obstacleList, group);
    while (count > 0 && !list.empty()) {
      const size_t i = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())));
      list[i]->setObstacleType(ObstacleType::money);
      // Removing the converted cell from the snapshot keeps it from being drawn twice and makes
      // the loop end.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      --count;
    }
  }
}

void ObstacleManager::EmptyToMoneyCount(int32_t count) {
  ConvertCount(count, {ObstacleType::empty, ObstacleType::entity, ObstacleType::coin});
}
void ObstacleManager::EntityToMoney(int32_t count) {
  ConvertCount(count, {ObstacleType::entity, ObstacleType::empty, ObstacleType::coin});
}

void ObstacleManager::RandomBoom() {
  // Only the number is random, 10 to 19. The cells are taken in list order, the first that is not
  // a bomb each time, and it ends early once the board is full of bombs.
  const int times = platform::Random::Range(10, 20);
  for (int i = 0; i < times; ++i) {
    ObstacleController* first = nullptr;
    for (ObstacleController* c : obstacleList)
      if (c->obstacleType() != ObstacleType::boom) {
        first = c;
        break;
      }
    if (!first) return;
    first->setObstacleType(ObstacleType::boom);
  }
}

// Sends one effect to each cell and changes the cell's type on landing, so the cell keeps its old
// type during the flight. Effects are parented to effectHome if set, then to the slot machine's
// home, then to this object.
void ObstacleManager::ConvertWithEffect(const std::vector<ObstacleController*>& cells, ObstacleType type) {
  // Under the slot machine's effect home while the machine is there.
  platform::Transform* home = effectHome                       ? effectHome
                              : SlotMachineManager::effectHome ? SlotMachineManager::effectHome
                                                               : &transform();
  for (ObstacleController* c : cells) {
    // A cell can be destroyed while its effect is in the air; the Ref lets the landing notice that
    // and skip the type change.
    platform::Ref<ObstacleController> cell(c);
    GenerateEffect(type, home, origin777, c->position(), 5, [cell, type] {
      if (ObstacleController* o = cell.get()) o->setObstacleType(type);
    });
  }
}

void ObstacleManager::AllToLightCoin() { ConvertWithEffect(obstacleList, ObstacleType::lightCoin); }
void ObstacleManager::Row4ToIceMoney() { ConvertWithEffect(row4List, ObstacleType::iceMoney); }
void ObstacleManager::slotMachineBoomReward() {
  ConvertWithEffect(slotMachineBoomPosList, ObstacleType::boom);
}

void ObstacleManager::GenerateEffect(ObstacleType triggerType, platform::Transform* home,
                                     platform::Vec3 origin, platform::Vec3 target, float effectMoveSpeed,
                                     std::function<void()> action) {
  if (onFlyStart) onFlyStart(triggerType);
  // Listeners hear of the landing before the action changes the cell. Both the tween's end and the
  // path without an effect object go through here, so a start is matched by an end.
  auto land = [triggerType, action = std::move(action)] {
    if (onFlyEnd) onFlyEnd(triggerType);
    if (action) action();
  };
  // Types other than light coin and ice money use the bomb's template.
  const std::string& templ = triggerType == ObstacleType::lightCoin  ? effectTemplateLightCoin
                             : triggerType == ObstacleType::iceMoney ? effectTemplateIceMoney
                                                                     : effectTemplateBoom;
  platform::Scene& scene = gameObject().scene();
  platform::GameObject* eff = scene.HasTemplate(templ) ? scene.Instantiate(templ, home) : nullptr;
  if (!eff) {
    // No particle template: the cell's own look flies, small, so the conversion still shows.
    eff = scene.CreateObject("Effect", home);
    auto* look = eff->AddComponent<platform::SpriteRenderer>();
    look->setSprite(GetObstacleConfigByType(triggerType).sprite);
    look->setSize({0.45f, 0.45f});
    look->setSortingOrder(30);
  }
  if (!eff) {
    // With nothing to fly, the landing happens at once, so the conversion is not lost.
    land();
    return;
  }
  // The flight starts at the manager's own depth, not the origin's. The position is read back
  // afterwards so that the distance is measured from where the effect really is.
  eff->transform().setPosition({origin.x, origin.y, transform().position().z});
  const platform::Vec3 from = eff->transform().position();
  const float dx = target.x - from.x, dy = target.y - from.y, dz = target.z - from.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Speed is in units per second: 10 units at speed 5 take 2 seconds. A speed of 0 or less gives a
  // zero duration instead of a division by zero.
  const float duration = effectMoveSpeed > 0 ? distance / effectMoveSpeed : 0;
  platform::Ref<platform::GameObject> held(eff);
  platform::DOMove(eff->transform(), target, duration)
      .SetEase(platform::Ease::Linear)
      .OnComplete([held, land] {
        // Runs whether or not the effect object still exists; the Ref guards only the destruction
        // below.
        land();
        if (platform::GameObject* g = held.get()) g->scene().Destroy(g);
      });
}

}  // namespace Plonq
