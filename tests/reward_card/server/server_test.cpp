/*
 * Runs a RewardServer on the loopback address and checks its answers, the enciphering of its
 * replies, its journal of requests and the faults it can be scripted to produce. The fixture
 * starts an HTTPS server for each test; its helpers encipher a body, send it and decipher what
 * comes back, and tests compare that with the journal. The cipher's fixed vector is shared state
 * in CommonUtil, so it is set before the server is used and reset afterwards. The tests outside
 * the fixture cover plain HTTP, start-up errors, connection reuse through a raw socket and key
 * derivation.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DrawPostData.h"
#include "reward_card/sdk/GiftCard.h"
#include "reward_card/sdk/PostData.h"
#include "reward_card/sdk/RankingListData.h"
#include "reward_card/sdk/RetPostData.h"

namespace plonq::reward_server::test {
namespace {

using platform::Crypto;
using platform::HttpMethod;
using Quenbrook::Common::CommonUtil;
namespace Gift = Quenbrook::Sdk::Gift;

// The order and spelling matter here: the journal test compares the headers the server received
// with this list as a sequence, not as a set.
const platform::HttpHeaders kReportHeaders = {{"X-Requested-With", kAppId},
                                              {"Content-Type", "application/json"},
                                              {"DeviceId", "device-42"},
                                              {"Version", "1.0.0"},
                                              {"IsNatural", "False"}};

class RewardServerTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes GoogleTest skip the test body but still run TearDown, so Stop
  // can also be reached when Start did not succeed.
  void SetUp() override {
    ASSERT_TRUE(cert_.ok()) << "openssl could not make a certificate";
    CommonUtil::SetIV(kClientIv);
    std::string error;
    ASSERT_TRUE(server_.Start(&error)) << error;
    // A self-signed certificate is its own issuer, so naming it as the CA file is what lets the
    // client verify this server.
    client_.SetCaFile(cert_.cert());
  }
  void TearDown() override {
    server_.Stop();
    CommonUtil::SetIV({});  // back to the settings' vector for the tests after these
  }

 public:
  // The helpers are public because the fault test's lambdas call Decipher through a
  // RewardServerTest&, and a class derived from the fixture may not reach protected members
  // through a reference to its base.
  std::string Url(const std::string& path) const { return server_.root() + path; }
  std::string Key() const { return RewardServer::DeriveKey(kAppId, kReleaseKey); }

  // What the game sends: the fixed vector and the derived key.
  std::string Encipher(const std::string& json) const {
    // A failed encryption becomes an empty string, so the request goes out without a body. The
    // server answers that with 400 on /v2/user and /v2/cash, and the calling test fails on the
    // status.
    auto bytes = CommonUtil::AESEncrypt(json, Key());
    return bytes ? Crypto::Base64Encode(*bytes) : "";
  }
  // What the game reads: each message's own vector; the fill and white space dropped.
  std::optional<std::string> Decipher(const std::string& base64) const {
    // Empty means the text was not Base64 or could not be decrypted. A wrong key usually shows up
    // later, as text that is not JSON, because the cipher carries no integrity check. Callers turn
    // an empty result into "" so that both cases end as a failed FromJson.
    auto bytes = Crypto::Base64Decode(base64);
    if (!bytes) return std::nullopt;
    auto plain = CommonUtil::AESDecrypt(*bytes, Key());
    if (!plain) return std::nullopt;
    return Crypto::ToString(Crypto::StripTrailingZeros(*plain));
  }

  // A timeout of 0 keeps whatever limit Request sets by default; only a positive value replaces
  // it.
  platform::HttpResponse Send(HttpMethod method, const std::string& path, platform::HttpHeaders headers = {},
                              std::string body = {}, double timeout = 0) {
    auto request = Request(method, Url(path), std::move(headers), std::move(body));
    if (timeout > 0) request.timeoutSeconds = timeout;
    return Fetch(client_, std::move(request));
  }
  platform::HttpResponse Report(const Gift::PostData& data = {}) {
    return Send(HttpMethod::Post, "/v2/user", kReportHeaders, Encipher(Gift::PostData::ToJson(data)));
  }

 protected:
  // Members are built in this order and destroyed in reverse. The certificate must come before the
  // server, whose options are made from its address, and it then also outlives the server.
  SelfSignedCertificate cert_;
  RewardServer server_{TestOptions(&cert_)};
  platform::HttpClient client_;
};

TEST_F(RewardServerTest, EveryRouteAnswersByDefault) {
  // Fixing the clock lets the /time body be compared as exact text below.
  server_.SetTime(1700000000);
  auto natural = Send(HttpMethod::Get, "/v2/natural", {{"X-Requested-With", kAppId}, {"Version", "1.0.0"}});
  ASSERT_EQ(natural.status, 200) << natural.error;
  EXPECT_EQ(Decipher(natural.body), R"({"code":200,"natural":true,"country":"US"})");

  auto time = Send(HttpMethod::Get, "/time");
  ASSERT_EQ(time.status, 200) << time.error;
  EXPECT_EQ(time.body, R"({"time":1700000000})");  // plain JSON, not enciphered

  auto report = Report();
  ASSERT_EQ(report.status, 200) << report.error;
  auto ret = Gift::RetPostData::FromJson(Decipher(report.body).value_or(""));
  ASSERT_TRUE(ret);
  EXPECT_EQ(ret->code, 200);
  EXPECT_FALSE(ret->invite.empty());

  // The same path as the first request, but with POST: it needs no body and answers with none,
  // while a POST to /v2/user without a body is refused.
  auto mark = Send(HttpMethod::Post, "/v2/natural", kReportHeaders);
  EXPECT_EQ(mark.status, 200);
  EXPECT_TRUE(mark.body.empty());

  auto config = Send(HttpMethod::Get, "/v2/config", {{"X-Requested-With", kAppId}, {"Version", "1.0.0"}});
  ASSERT_EQ(config.status, 200);
  auto card = Gift::GiftCard::FromJson(Decipher(config.body).value_or(""));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->code, 200);
  EXPECT_FALSE(card->email.empty());
  EXPECT_FALSE(card->dollar.empty());
  EXPECT_FALSE(card->limit.empty());
  EXPECT_FALSE(card->probability.empty());
  EXPECT_FALSE(card->vice_model.empty());

  auto winning = Send(HttpMethod::Get, "/v2/winning", {{"X-Requested-With", kAppId}, {"Version", "1.0.0"}});
  ASSERT_EQ(winning.status, 200);
  auto list = Gift::RankingListData::FromJson(Decipher(winning.body).value_or(""));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->code, 200);
  EXPECT_GE(list->winning.size(), 4u);  // the top three and at least one row

  auto cash =
      Send(HttpMethod::Post, "/v2/cash", {{"X-Requested-With", kAppId}, {"Content-Type", "application/json"}},
           Encipher(Gift::DrawPostData::ToJson({"me@example.test", "pp"})));
  EXPECT_EQ(cash.status, 200);
}

TEST_F(RewardServerTest, TimeFollowsTheClockWhenNotSet) {
  // Whole seconds are read before the request, so the server's own reading cannot be lower unless
  // the system clock is set back. If this reads 1000, answers from 1000 to 1005 pass, which leaves
  // room for a slow run.
  const auto before =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  auto time = Send(HttpMethod::Get, "/time");
  ASSERT_EQ(time.status, 200);
  // With exceptions turned off, bad JSON gives a discarded value. is_object() is then false and
  // the && stops before j["time"] is evaluated.
  auto j = nlohmann::json::parse(time.body, nullptr, false);
  ASSERT_TRUE(j.is_object() && j["time"].is_number_integer()) << time.body;
  EXPECT_GE(j["time"].get<int64_t>(), before);
  EXPECT_LE(j["time"].get<int64_t>(), before + 5);
}

TEST_F(RewardServerTest, RepliesCarryTheirOwnRandomVector) {
  std::set<std::string> vectors;
  for (int i = 0; i < 3; ++i) {
    auto r = Send(HttpMethod::Get, "/v2/natural");
    ASSERT_EQ(r.status, 200);
    auto bytes = Crypto::Base64Decode(r.body);
    // The first 16 bytes are the vector and the ciphertext follows, so a reply of exactly 16 bytes
    // would carry no message.
    ASSERT_TRUE(bytes && bytes->size() > 16);
    Crypto::Bytes iv(bytes->begin(), bytes->begin() + 16);
    EXPECT_NE(iv, kClientIv);
    vectors.insert(Crypto::ToString(iv));
    // A reader that assumes its own fixed vector gets no JSON out of the reply.
    auto wrong =
        Crypto::AesCfbDecrypt(Crypto::ToBytes(Key()), kClientIv, Crypto::ByteView(*bytes).subspan(16));
    // The decryption itself succeeds, since CFB does not detect a wrong vector. Only the first 16
    // bytes come out garbled, here {"code":200,"nat, and the rest is readable; losing the opening
    // brace and first key is enough to make the parse fail.
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(nlohmann::json::parse(Crypto::ToString(Crypto::StripTrailingZeros(*wrong)), nullptr, false)
                    .is_discarded());
  }
  // A set drops duplicates, so three entries mean that no vector was used twice.
  EXPECT_EQ(vectors.size(), 3u);
}

TEST_F(RewardServerTest, JournalKeepsMethodPathHeadersInOrderAndTheDecipheredBody) {
  Gift::PostData data;
  data.money = 250;
  data.day_count = 1;
  data.day.duration = 3;
  ASSERT_EQ(Report(data).status, 200);
  auto journal = server_.Journal();
  ASSERT_EQ(journal.size(), 1u);
  const Exchange& e = journal[0];
  EXPECT_EQ(e.method, "POST");
  EXPECT_EQ(e.path, "/v2/user");
  EXPECT_TRUE(e.deciphered);
  EXPECT_EQ(e.body, Gift::PostData::ToJson(data));
  // Enciphering the same text again gives the same bytes only because the client side uses a fixed
  // vector. With a random one, as in the server's replies, this comparison could not hold.
  EXPECT_EQ(e.rawBody, Encipher(Gift::PostData::ToJson(data)));
  EXPECT_EQ(e.status, 200);
  // The headers the request set, in its order, once those the transport adds by itself are left out.
  platform::HttpHeaders ours;
  for (const auto& h : e.headers) {
    // Names are matched with exact case. If the HTTP client starts adding another header of its
    // own, it has to be listed here or the sequence comparison below fails.
    if (h.first != "Host" && h.first != "Content-Length" && h.first != "User-Agent" && h.first != "Accept" &&
        h.first != "Accept-Encoding")
      ours.push_back(h);
  }
  EXPECT_EQ(ours, kReportHeaders);
  // The header was sent as DeviceId, so this lookup also checks that Header() ignores case.
  EXPECT_EQ(e.Header("deviceid"), "device-42");
  EXPECT_EQ(e.Header("Host"), "127.0.0.1:" + std::to_string(server_.port()));

  server_.ClearJournal();
  EXPECT_TRUE(server_.Journal().empty());
}

TEST_F(RewardServerTest, RefusesBodiesThatDoNotDecipherOrRead) {
  // The deciphered flag says only that decryption ran, not that the result made sense. A wrong key
  // therefore expects true, with garbage that is refused when read as JSON, while bad Base64, 10
  // bytes where the vector alone needs 16, or no body at all expect false.
  struct Case {
    const char* label;
    const char* path;
    std::string body;
    bool deciphered;
  };
  const std::string otherKey = RewardServer::DeriveKey(kAppId, "ffffffffffffffffffffffffffffffff");
  auto wrongKey = Crypto::Base64Encode(*CommonUtil::AESEncrypt(Gift::PostData::ToJson({}), otherKey));
  const Case cases[] = {
      {"wrong key", "/v2/user", wrongKey, true},
      {"not Base64", "/v2/user", "{\"money\":0}", false},
      {"shorter than the vector", "/v2/user", Crypto::Base64Encode(Crypto::Bytes(10, 1)), false},
      {"no body", "/v2/user", "", false},
      {"another record's fields of the wrong kind", "/v2/user", Encipher(R"({"money":"lots"})"), true},
      {"cash-out without a body", "/v2/cash", "", false},
      {"cash-out under the wrong key", "/v2/cash",
       Crypto::Base64Encode(*CommonUtil::AESEncrypt(Gift::DrawPostData::ToJson({"a", "b"}), otherKey)), true},
  };
  for (const auto& c : cases) {
    // Clearing before each request keeps the journal at one entry, so index 0 belongs to the
    // current case.
    server_.ClearJournal();
    auto r = Send(HttpMethod::Post, c.path, kReportHeaders, c.body);
    EXPECT_EQ(r.status, 400) << c.label;
    auto journal = server_.Journal();
    ASSERT_EQ(journal.size(), 1u) << c.label;
    EXPECT_EQ(journal[0].deciphered, c.deciphered) << c.label;
    EXPECT_EQ(journal[0].status, 400);
  }
}

// An unknown path gives 404, while a known path asked with the wrong method gives 405. Sending a
// body does not change that.
TEST_F(RewardServerTest, UnknownRoutesAndWrongMethodsAreAnswered) {
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/none").status, 404);
  EXPECT_EQ(Send(HttpMethod::Get, "/").status, 404);
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/user").status, 405);
  EXPECT_EQ(Send(HttpMethod::Post, "/time", {}, "x").status, 405);
  EXPECT_EQ(Send(HttpMethod::Post, "/v2/config", {}, "x").status, 405);
  // Still serving after all of it.
  EXPECT_EQ(Send(HttpMethod::Get, "/time").status, 200);
}

TEST_F(RewardServerTest, ScriptedFaultsReachTheClientAsTheRightKindOfFailure) {
  struct Case {
    const char* label;
    Fault fault;
    // The check receives the fixture as well as the response, because some cases have to decipher
    // the body with the fixture's key.
    std::function<void(const platform::HttpResponse&, RewardServerTest&)> check;
  };
  const Case cases[] = {
      {"status with the usual body", MakeFault([](Fault& f) { f.status = 403; }),
       [](const platform::HttpResponse& r, RewardServerTest& t) {
         // An HTTP error status is still a complete answer and not a network error. The scripted
         // 403 changes only the status line; the enciphered body keeps its usual inner code of
         // 200.
         EXPECT_FALSE(r.networkError);
         EXPECT_EQ(r.status, 403);
         auto ret = Gift::RetPostData::FromJson(t.Decipher(r.body).value_or(""));
         ASSERT_TRUE(ret);
         EXPECT_EQ(ret->code, 200);
       }},
      {"error status with an empty body", MakeFault([](Fault& f) {
         f.status = 500;
         f.body = Fault::Body::Empty;
       }),
       [](const platform::HttpResponse& r, RewardServerTest&) {
         EXPECT_TRUE(r.HttpError());
         EXPECT_EQ(r.status, 500);
         EXPECT_TRUE(r.body.empty());
       }},
      {"empty body", MakeFault([](Fault& f) { f.body = Fault::Body::Empty; }),
       [](const platform::HttpResponse& r, RewardServerTest&) {
         EXPECT_EQ(r.status, 200);
         EXPECT_TRUE(r.body.empty());
       }},
      {"not Base64", MakeFault([](Fault& f) {
         f.status = 401;
         f.body = Fault::Body::NotBase64;
       }),
       [](const platform::HttpResponse& r, RewardServerTest&) {
         EXPECT_EQ(r.status, 401);
         EXPECT_FALSE(r.body.empty());
         EXPECT_FALSE(Crypto::Base64Decode(r.body));
       }},
      {"too short", MakeFault([](Fault& f) { f.body = Fault::Body::TooShort; }),
       [](const platform::HttpResponse& r, RewardServerTest&) {
         EXPECT_EQ(r.status, 200);
         auto bytes = Crypto::Base64Decode(r.body);
         ASSERT_TRUE(bytes);
         EXPECT_LT(bytes->size(), 16u);
         // The key is arbitrary: fewer than 16 bytes cannot hold the vector, so decryption is
         // refused whatever key is given.
         EXPECT_FALSE(CommonUtil::AESDecrypt(*bytes, std::string(32, 'k')));
       }},
      {"another reply", MakeFault([](Fault& f) { f.reply = R"({"code":200,"invite":"SCRIPTED"})"; }),
       [](const platform::HttpResponse& r, RewardServerTest& t) {
         EXPECT_EQ(r.status, 200);
         auto ret = Gift::RetPostData::FromJson(t.Decipher(r.body).value_or(""));
         ASSERT_TRUE(ret);
         EXPECT_EQ(ret->invite, "SCRIPTED");
       }},
      {"dropped connection", MakeFault([](Fault& f) { f.drop = true; }),
       [](const platform::HttpResponse& r, RewardServerTest&) {
         EXPECT_TRUE(r.networkError);
         EXPECT_EQ(r.status, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Faults without a times limit stay in force, so the previous case's script is removed before
    // the next one is added.
    server_.ClearScript();
    server_.Script("POST /v2/user", c.fault);
    server_.ClearJournal();
    auto r = Report();
    // A failed ASSERT inside a check returns only from that lambda. The journal checks below and
    // the remaining cases still run.
    c.check(r, *this);
    auto journal = server_.Journal();
    ASSERT_EQ(journal.size(), 1u);
    // A dropped reply is journalled with status 0, which is also what the client reports when no
    // status line reached it.
    EXPECT_EQ(journal[0].status, c.fault.drop ? 0 : r.status);
    EXPECT_TRUE(journal[0].deciphered);  // what was sent is journalled whatever the answer
  }
}

TEST_F(RewardServerTest, ScriptsMatchMethodAndPathAndCanRunOut) {
  server_.Script("/v2/natural", MakeFault([](Fault& f) { f.status = 503; }));       // both methods
  server_.Script("POST /v2/natural", MakeFault([](Fault& f) { f.status = 418; }));  // the specific one wins
  server_.Script("GET /v2/winning", MakeFault([](Fault& f) {
                   f.status = 500;
                   // This fault is used up by one request: the first GET below gets 500 and the
                   // second the usual 200.
                   f.times = 1;
                 }));
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/natural").status, 503);
  EXPECT_EQ(Send(HttpMethod::Post, "/v2/natural").status, 418);
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/winning").status, 500);
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/winning").status, 200);
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/config").status, 200);
  server_.ClearScript();
  EXPECT_EQ(Send(HttpMethod::Get, "/v2/natural").status, 200);
}

TEST_F(RewardServerTest, DelaysHoldTheReplyAndOutlastAShortTimeout) {
  server_.Script("GET /time", MakeFault([](Fault& f) { f.delaySeconds = 0.3; }));
  const auto start = std::chrono::steady_clock::now();
  auto slow = Send(HttpMethod::Get, "/time");
  EXPECT_EQ(slow.status, 200);
  // The bound is 20 ms under the scripted 300 ms, to allow for timer rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(280));

  // Scripting the same route again must take effect over the earlier fault. With the old 0.3 s
  // delay the reply would arrive within the 0.4 s timeout below and no network error would be
  // seen.
  server_.Script("GET /time", MakeFault([](Fault& f) { f.delaySeconds = 3; }));
  auto late = Send(HttpMethod::Get, "/time", {}, {}, 0.4);
  EXPECT_TRUE(late.networkError);
  // Stopping cuts the remaining delay short.
  const auto stopStart = std::chrono::steady_clock::now();
  server_.Stop();
  // The client gives up after about 0.4 s of the 3 s delay, leaving about 2.6 s. A Stop that
  // waited for the rest would go past the 2.5 s limit.
  EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::milliseconds(2500));
}

TEST(RewardServerPlainTest, ServesPlainHttpWhenAskedAndRefusesBadSetups) {
  RewardServer plain(TestOptions(nullptr));
  std::string error;
  ASSERT_TRUE(plain.Start(&error)) << error;
  // rfind with position 0 can match only at the start, so this is a prefix test; the port that
  // follows is not fixed.
  EXPECT_EQ(plain.root().rfind("http://127.0.0.1:", 0), 0u);
  platform::HttpClient client;
  auto r = Fetch(client, Request(HttpMethod::Get, plain.root() + "/time"));
  EXPECT_EQ(r.status, 200);
  EXPECT_FALSE(plain.Start(&error));  // already running
  plain.Stop();
  // A second Stop must do no harm: the fixture's TearDown also stops a server that the delay test
  // has already stopped.
  plain.Stop();

  ServerOptions noCert = TestOptions(nullptr);
  // Without plain mode a certificate is required. The error has to mention it when none is named,
  // and has to give the path when the named file cannot be used.
  noCert.plain = false;
  EXPECT_FALSE(RewardServer(noCert).Start(&error));
  EXPECT_NE(error.find("certificate"), std::string::npos);
  noCert.certFile = "/nonexistent/cert.pem";
  noCert.keyFile = "/nonexistent/key.pem";
  EXPECT_FALSE(RewardServer(noCert).Start(&error));
  EXPECT_NE(error.find("/nonexistent/cert.pem"), std::string::npos);
}

// A raw HTTP/1.1 connection to the plain server, to see what one connection carries.
class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  bool connected() const { return connected_; }

  bool Send(const std::string& text) {
    // MSG_NOSIGNAL makes a send on a connection the server has closed return an error instead of
    // raising SIGPIPE, which would end the whole test program. A partial send counts as failure.
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // One reply head and its Content-Length body; empty when the connection ends first.
  std::string Reply() {
    // Reads until buf_ holds one whole reply, then cuts it off the front. Bytes beyond it stay in
    // buf_ for the next call, since one recv may return parts of two replies.
    for (;;) {
      const auto end = buf_.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = 0;
        const auto at = buf_.find("Content-Length: ");
        // "Content-Length: " is 16 characters long, so at + 16 is the first digit, and stoul stops
        // at the line end. The at < end test ignores the same words inside a body. Without the
        // header the length stays 0.
        if (at != std::string::npos && at < end) length = std::stoul(buf_.substr(at + 16));
        // With the blank line found at 120 and a 19-byte body, the reply is complete at 120 + 4 +
        // 19 = 143 bytes.
        if (buf_.size() >= end + 4 + length) {
          std::string reply = buf_.substr(0, end + 4 + length);
          buf_.erase(0, end + 4 + length);
          return reply;
        }
      }
      pollfd p{fd_, POLLIN, 0};
      // Five seconds of silence also gives an empty reply, so a server that never answers fails
      // the test instead of hanging it.
      if (::poll(&p, 1, 5000) <= 0) return {};
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return {};
      buf_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string buf_;
};

TEST(RewardServerPlainTest, OneConnectionCarriesRequestsUntilTheClientOrAFaultEndsIt) {
  RewardServer server(TestOptions(nullptr));
  ASSERT_TRUE(server.Start());
  server.Script("GET /v2/winning", MakeFault([](Fault& f) { f.drop = true; }));
  const std::string time = "GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  {
    RawConnection c(server.port());
    ASSERT_TRUE(c.connected());
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(c.Send(time));
      const std::string reply = c.Reply();
      EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
      EXPECT_NE(reply.find("Keep-Alive: timeout=5, max=100"), std::string::npos) << reply;
      EXPECT_EQ(reply.find("Connection: close"), std::string::npos) << reply;
    }
    // A dropped reply ends the connection: nothing more is read or answered on it.
    ASSERT_TRUE(c.Send("GET /v2/winning HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(c.Reply(), "");
    // The result is ignored on purpose: the send may succeed or fail depending on whether the
    // close has already arrived. Only the missing reply counts.
    c.Send(time);
    EXPECT_EQ(c.Reply(), "");
  }
  {
    // The client asking to close is answered and the connection closed.
    RawConnection c(server.port());
    ASSERT_TRUE(c.Send("GET /time HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    const std::string reply = c.Reply();
    EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
    EXPECT_EQ(c.Reply(), "");
  }
  const auto journal = server.Journal();
  // Three /time requests, the dropped one and the closing one make five. The request sent after
  // the drop is not among them, which shows that the server never read it.
  ASSERT_EQ(journal.size(), 5u);
  EXPECT_EQ(journal[3].path, "/v2/winning");
  EXPECT_EQ(journal[3].status, 0);
  // An idle keep-alive connection does not hold the server's stop.
  RawConnection idle(server.port());
  ASSERT_TRUE(idle.Send(time));
  EXPECT_FALSE(idle.Reply().empty());
  // The idle connection is still open here. No time is measured; a Stop that waited for the client
  // to leave would hang the test.
  server.Stop();
}

TEST(RewardServerKeyTest, KeyIsTheHexDigestOfIdentifierAndReleaseKey) {
  // The two parts are joined without a separator, and the digest is written in lower-case hex.
  EXPECT_EQ(RewardServer::DeriveKey("a", "bc"), "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc"
  EXPECT_EQ(RewardServer::DeriveKey("", ""), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace plonq::reward_server::test
