/*
 * Exercises the HTTP client against servers on the loopback interface, from plain replies through
 * timeouts, size limits and cancellation to the exact bytes on the wire. A test queues requests
 * with Send() or Download() and then drives Poll() on its own thread, which is where callbacks
 * run. The first fixture uses a real server library whose handlers can hold a reply back until the
 * test releases it; the second uses the raw capturing server, because header order and added
 * headers are visible only there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_server.h"
#include "loopback_server.h"
#include "platform/net/HttpClient.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpHeaders;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponse;
using plonq::test::LogCapture;
using plonq_test::CaptureServer;
using plonq_test::Fetch;
using plonq_test::Get;
using plonq_test::LoopbackServer;
using plonq_test::PollUntil;
using plonq_test::RefusingPort;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Returns the values 0 to 255 in order, repeated, so the result is 256 * repeat bytes and includes
// NUL, CR and LF. A repeat of 4 gives the 1024 bytes that the body limit test counts on.
std::string AllByteValues(int repeat) {
  std::string bytes;
  for (int r = 0; r < repeat; ++r) {
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  }
  return bytes;
}

// Header requests curl can never send, so Send() fails them before any network traffic.
HttpRequest Unsendable() {
  HttpRequest request = Get("http://127.0.0.1:9/");
  request.headers = {{"Bad Name", "x"}};
  return request;
}

// The handlers registered here run on the server's threads while the test body and the client run
// on the test thread. The two sides meet only through mutex_, wake_, released_ and arrived_, so a
// new handler that needs test state should go through the same lock.
class HttpClientTest : public ::testing::Test {
 protected:
  static constexpr int kTogether = 4;

  void SetUp() override {
    auto& http = server_.http();
    http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hello", "text/plain");
    });
    http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Got-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    });
    http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + req.matches[1].str(), "text/plain");
    });
    http.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(AllByteValues(4), "application/octet-stream");
    });
    http.Get("/chunked-bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](size_t offset, httplib::DataSink& sink) {
                                         // Built on the first call and then reused. Each call
                                         // sends the next 256 bytes, so offsets 0, 256, 512 and
                                         // 768 carry data and offset 1024 ends the body. Being
                                         // chunked, the reply announces no length up front.
                                         static const std::string all = AllByteValues(4);
                                         if (offset >= all.size()) {
                                           sink.done();
                                         } else {
                                           sink.write(all.data() + offset, 256);
                                         }
                                         return true;
                                       });
    });
    http.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The predicate lets a request that arrives after ReleaseSlow() answer at once, and the 2 s
      // cap keeps a handler from waiting forever if nobody releases it.
      wake_.wait_for(lock, 2s, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // Answers only once kTogether requests are inside the server at the same time (or a second passed).
    http.Get(R"(/together/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++arrived_;
      wake_.notify_all();
      // arrived_ is never lowered, so the fourth arrival satisfies the wait for itself and for
      // those still waiting. A request that waits alone for the full second is answered with "no".
      const bool together = wake_.wait_for(lock, 1s, [this] { return arrived_ >= kTogether; });
      res.set_header("X-Together", together ? "yes" : "no");
      res.set_content("reply " + req.matches[1].str(), "text/plain");
    });
    ASSERT_TRUE(server_.Start());
  }

  // Runs before the members are destroyed, so a handler still parked in /slow is let go and does
  // not hold up the server's shutdown for the rest of its 2 s.
  void TearDown() override { ReleaseSlow(); }

  void ReleaseSlow() {
    {
      // The flag changes under the lock so that a handler cannot check it, find it false and then
      // miss the notification before it starts to wait.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
  }

  // Polls for a fixed time rather than until something happens, which gives an unwanted callback
  // the chance to show up. With a span of 0 ms the end has already been reached at the first
  // check, so Poll() is not called at all.
  void PollFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      client_.Poll();
      std::this_thread::sleep_for(1ms);
    }
  }

  std::string Url(std::string_view path) const { return server_.Url(path); }

  // Guards released_ and arrived_. These four are declared ahead of server_ and so outlive it,
  // which matters because its handlers use them.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
  int arrived_ = 0;
  LogCapture log_;
  LoopbackServer server_;
  HttpClient client_;  // last, so it closes its connections before the server stops
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndReplyHeadersFromPoll) {
  int calls = 0;
  HttpResponse got;
  const auto id = client_.Send(Get(Url("/text")), [&](const HttpResponse& r) {
    got = r;
    ++calls;
  });
  EXPECT_NE(id, HttpClient::kNoRequest);
  EXPECT_EQ(calls, 0) << "replies only arrive from Poll()";
  EXPECT_EQ(client_.InFlight(), 1u);

  ASSERT_TRUE(PollUntil(client_, [&] { return calls > 0; }));
  EXPECT_TRUE(got.Ok()) << got.error;
  EXPECT_FALSE(got.networkError);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "hello");
  // The server sent this name as "X-Reply", so finding it in lower case shows that the lookup
  // ignores case. An absent header reads as an empty string, the same as one with an empty value.
  EXPECT_EQ(got.Header("x-reply"), "yes");
  EXPECT_EQ(got.Header("Content-Type"), "text/plain");
  EXPECT_EQ(got.Header("X-Absent"), "");
  EXPECT_EQ(client_.InFlight(), 0u);
  // Keeps polling after the reply was delivered, to show that the callback does not run a second
  // time.
  PollFor(20ms);
  EXPECT_EQ(calls, 1);
}

// The echo handler returns the body unchanged and reports the content type it saw in X-Got-Type,
// so both directions are checked with one request.
TEST_F(HttpClientTest, PostCarriesRawBytesAndTheGivenContentType) {
  HttpRequest post;
  post.method = HttpMethod::Post;
  post.url = Url("/echo");
  post.headers = {{"Content-Type", "application/x-plonq"}};
  post.body = AllByteValues(3);  // NUL bytes included

  const HttpResponse r = Fetch(client_, post);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.body, post.body);
  EXPECT_EQ(r.Header("X-Got-Type"), "application/x-plonq");
}

TEST_F(HttpClientTest, EmptyPostStillSendsARequest) {
  HttpRequest post;
  post.method = HttpMethod::Post;
  post.url = Url("/echo");
  const HttpResponse r = Fetch(client_, post);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.body, "");
}

// An error status is still a complete reply: HttpError() is true and networkError stays false, so
// the caller can read the body. The 201 at the end shows that success is not limited to 200.
TEST_F(HttpClientTest, ErrorStatusesKeepStatusAndBodyAndAreNotNetworkErrors) {
  for (const int status : {400, 404, 500, 503}) {
    SCOPED_TRACE(status);
    const HttpResponse r = Fetch(client_, Get(Url("/status/" + std::to_string(status))));
    EXPECT_FALSE(r.networkError) << r.error;
    EXPECT_TRUE(r.HttpError());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.body, "status " + std::to_string(status));
  }
  const HttpResponse created = Fetch(client_, Get(Url("/status/201")));
  EXPECT_TRUE(created.Ok());
  EXPECT_FALSE(created.HttpError());
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkErrorWithoutReply) {
  // Holds the port bound for the whole test, so no other process can start listening on it and
  // turn the expected refusal into a connection.
  RefusingPort closed;
  ASSERT_GT(closed.port(), 0);
  const HttpResponse r = Fetch(client_, Get("http://127.0.0.1:" + std::to_string(closed.port()) + "/x"));
  EXPECT_TRUE(r.networkError);
  EXPECT_FALSE(r.HttpError());
  EXPECT_FALSE(r.Ok());
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_TRUE(r.headers.empty());
}

TEST_F(HttpClientTest, NetworkErrorIsLoggedWithoutTheQueryString) {
  RefusingPort closed;
  const HttpResponse r =
      Fetch(client_, Get("http://127.0.0.1:" + std::to_string(closed.port()) + "/scores?token=s3cret"));
  ASSERT_TRUE(r.networkError);
  // Two conditions on the log: no line at any level may hold the query value, and at least one
  // warning must name the path, so that the failure can still be traced to a request.
  bool warned = false;
  for (const auto& line : log_.lines()) {
    EXPECT_THAT(line.text, ::testing::Not(HasSubstr("s3cret")));
    warned |= line.level == platform::Log::Level::Warning && line.text.find("/scores") != std::string::npos;
  }
  EXPECT_TRUE(warned);
}

TEST_F(HttpClientTest, SlowServerTimesOutAsANetworkError) {
  HttpRequest request = Get(Url("/slow"));
  // Far below the 2 s that /slow waits, so the client's own limit must end the request. The lower
  // bound of 250 ms catches a request that fails early for another reason, and 1500 ms catches one
  // that merely waited for the server.
  request.timeoutSeconds = 0.3;
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = Fetch(client_, request);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.networkError);
  EXPECT_THAT(r.error, HasSubstr("timed out"));
  EXPECT_EQ(r.status, 0);
  EXPECT_GE(took, 250ms);
  EXPECT_LT(took, 1500ms);
}

TEST_F(HttpClientTest, OutOfRangeTimeoutsFallBackInsteadOfMisbehaving) {
  // NaN fails every ordered comparison, so a plain "less than or equal to zero" check lets it
  // through, and converting NaN, 1e300 or infinity to an integer is undefined in C++. Each value
  // is used for both timeouts, and the request must still succeed.
  for (const double seconds : {std::nan(""), -1.0, 0.0, 1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(seconds);
    HttpRequest request = Get(Url("/text"));
    request.timeoutSeconds = seconds;
    request.connectTimeoutSeconds = seconds;
    const HttpResponse r = Fetch(client_, request);
    EXPECT_TRUE(r.Ok()) << r.error;
  }
}

TEST_F(HttpClientTest, BinaryDownloadArrivesByteExact) {
  HttpResponse got;
  bool done = false;
  client_.Download(Url("/bytes"), [&](const HttpResponse& r) {
    got = r;
    done = true;
  });
  ASSERT_TRUE(PollUntil(client_, [&] { return done; }));
  ASSERT_TRUE(got.Ok()) << got.error;
  EXPECT_EQ(got.body, AllByteValues(4));
}

// Only /text sets X-Reply, so its absence shows that the reply came from /redirect itself.
TEST_F(HttpClientTest, RedirectIsTheReplyNotFollowed) {
  const HttpResponse r = Fetch(client_, Get(Url("/redirect")));
  ASSERT_FALSE(r.networkError) << r.error;
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.Header("Location"), "/text");
  EXPECT_EQ(r.Header("X-Reply"), "") << "the target was not fetched";
}

TEST_F(HttpClientTest, BodyLargerThanTheLimitIsRefused) {
  struct Case {
    const char* path;
    std::size_t limit;
    bool ok;
  };
  // With and without a Content-Length up front; the limit itself is still allowed.
  for (const Case& c : {Case{"/bytes", 1024, true}, Case{"/bytes", 1023, false},
                        Case{"/chunked-bytes", 1024, true}, Case{"/chunked-bytes", 1023, false}}) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    // A new client for each case, so one limit cannot affect the next. The body is 1024 bytes: a
    // limit of 1024 passes, while 1023 must fail and leave no partial body behind.
    HttpClient client;
    client.SetMaxBodyBytes(c.limit);
    const HttpResponse r = Fetch(client, Get(Url(c.path)));
    EXPECT_EQ(r.Ok(), c.ok) << r.error;
    EXPECT_EQ(r.networkError, !c.ok);
    if (c.ok) {
      EXPECT_EQ(r.body.size(), 1024u);
    } else {
      EXPECT_TRUE(r.body.empty());
      EXPECT_THAT(r.error, HasSubstr("larger than"));
    }
  }
}

// The handler for /together answers "yes" only if four requests are inside it together. A client
// that sent them one after another would get "no" for the first three, each after a second, and
// "yes" only for the last, when arrived_ reaches 4.
TEST_F(HttpClientTest, SeveralRequestsRunAtOnceAndEachGetsItsOwnReply) {
  std::map<int, HttpResponse> got;
  for (int i = 0; i < kTogether; ++i) {
    // The index is captured by value because the callback runs after the loop has moved on; a
    // reply stored under the wrong index would show in the body check below.
    client_.Send(Get(Url("/together/" + std::to_string(i))),
                 [&got, i](const HttpResponse& r) { got[i] = r; });
  }
  EXPECT_EQ(client_.InFlight(), static_cast<std::size_t>(kTogether));
  ASSERT_TRUE(PollUntil(client_, [&] { return got.size() == kTogether; }));
  for (int i = 0; i < kTogether; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(got[i].Ok()) << got[i].error;
    EXPECT_EQ(got[i].body, "reply " + std::to_string(i));
    EXPECT_EQ(got[i].Header("X-Together"), "yes") << "requests were not in the server at the same time";
  }
}

TEST_F(HttpClientTest, RequestsThatCannotBeMadeFailFromPollNotFromSend) {
  // A URL that works on its own, so in the header cases only the header can be the cause of the
  // failure.
  const std::string good = Url("/text");
  struct Case {
    const char* label;
    std::string url;
    HttpHeaders headers;
  };
  // The explicit length of 6 in the NUL case keeps the bytes after the terminator; without it the
  // std::string would be empty and the case would test a plain valid URL.
  const std::vector<Case> cases = {
      {"empty url", "", {}},
      {"not a url", "not a url", {}},
      {"file scheme", "file:///etc/hostname", {}},
      {"other scheme", "ftp://127.0.0.1/x", {}},
      {"NUL in url", good + std::string("\0/evil", 6), {}},
      {"space in header name", good, {{"Bad Name", "x"}}},
      {"empty header name", good, {{"", "x"}}},
      {"colon in header name", good, {{"X-A:b", "x"}}},
      {"line break in header value", good, {{"X-A", "1\r\nX-Injected: 1"}}},
      {"bare newline in header value", good, {{"X-A", "1\nX-Injected: 1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HttpRequest request = Get(c.url);
    request.headers = c.headers;
    int calls = 0;
    HttpResponse got;
    client_.Send(request, [&](const HttpResponse& r) {
      got = r;
      ++calls;
    });
    // Even a request that is refused straight away must wait for Poll(), so a caller never has its
    // callback run while it is still inside Send().
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PollUntil(client_, [&] { return calls > 0; }));
    PollFor(5ms);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.networkError);
    EXPECT_FALSE(got.error.empty());
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(client_.InFlight(), 0u);
  }
}

// Covers cancelling at two stages, finished but undelivered and waiting on the server, as well as
// ids that no longer or never referred to a request.
TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  bool slowCalled = false;
  const auto slow = client_.Send(Get(Url("/slow")), [&](const HttpResponse&) { slowCalled = true; });
  bool failedCalled = false;
  const auto failed = client_.Send(Unsendable(), [&](const HttpResponse&) { failedCalled = true; });
  PollFor(0ms);  // nothing polled yet: the failed one is finished but not delivered
  client_.Cancel(failed);
  PollFor(30ms);  // the slow one is now waiting inside the server
  EXPECT_FALSE(failedCalled);
  ASSERT_EQ(client_.InFlight(), 1u);

  client_.Cancel(slow);
  EXPECT_EQ(client_.InFlight(), 0u);
  client_.Cancel(slow);  // again, and ids never issued: ignored
  client_.Cancel(HttpClient::kNoRequest);
  client_.Cancel(987654);

  ReleaseSlow();  // the server now answers; nobody may hear it
  // A later request that does complete shows that the client still works after the cancels, and
  // the polling it needs gives a late reply to the cancelled one its chance to be delivered.
  bool fastDone = false;
  client_.Send(Get(Url("/text")), [&](const HttpResponse&) { fastDone = true; });
  ASSERT_TRUE(PollUntil(client_, [&] { return fastDone; }));
  PollFor(50ms);
  EXPECT_FALSE(slowCalled);
  EXPECT_FALSE(failedCalled);
}

// The callback changes the client's set of requests while Poll() is delivering, so Poll() must not
// rely on that set staying the same across a callback.
TEST_F(HttpClientTest, CallbackMaySendAndCancelOtherRequests) {
  bool slowCalled = false;
  std::string followUp;
  const auto slow = client_.Send(Get(Url("/slow")), [&](const HttpResponse&) { slowCalled = true; });
  client_.Send(Get(Url("/text")), [&](const HttpResponse&) {
    client_.Cancel(slow);
    client_.Send(Get(Url("/status/404")), [&](const HttpResponse& r) { followUp = r.body; });
  });
  // An empty string means the follow-up has not arrived yet; this works because the 404 handler
  // always returns a non-empty body.
  ASSERT_TRUE(PollUntil(client_, [&] { return !followUp.empty(); }));
  EXPECT_EQ(followUp, "status 404");
  ReleaseSlow();
  PollFor(30ms);
  EXPECT_FALSE(slowCalled);
  EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, CallbackCancellingAnotherFinishedInTheSamePollWins) {
  int calls = 0;
  // Declared before the sends because each callback captures the other's id by reference and reads
  // it only during Poll(), when both have been assigned.
  HttpClient::RequestId a = 0, b = 0;
  a = client_.Send(Unsendable(), [&](const HttpResponse&) {
    ++calls;
    client_.Cancel(b);
  });
  b = client_.Send(Unsendable(), [&](const HttpResponse&) {
    ++calls;
    client_.Cancel(a);
  });
  client_.Poll();  // both are finished before this Poll, so both are in its batch
  PollFor(10ms);
  // Each callback cancels the other, so exactly one runs whichever comes first. A count of 2 would
  // mean Poll() delivered from its batch without checking for cancellation.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client_.InFlight(), 0u);
}

// After a callback has destroyed the client, Poll() may not touch its members again or deliver the
// rest of its batch. The second unsendable request and the slow one must therefore stay silent,
// which leaves the count at 1.
TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
  auto client = std::make_unique<HttpClient>();
  int calls = 0;
  client->Send(Get(Url("/slow")), [&](const HttpResponse&) { ++calls; });  // still in flight at the end
  for (int i = 0; i < 2; ++i) {
    client->Send(Unsendable(), [&](const HttpResponse&) {
      ++calls;
      client.reset();
    });
  }
  client->Poll();  // both unsendable ones are in this batch; the first callback destroys the client
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsRequestsInFlight) {
  auto client = std::make_unique<HttpClient>();
  auto token = std::make_shared<int>(0);
  // Expires only when the last copy of token is gone. Both callbacks hold a copy, so it reveals
  // whether destroying the client also destroys the stored callbacks.
  const std::weak_ptr<int> watch = token;
  bool called = false;
  client->Send(Get(Url("/slow")), [token, &called](const HttpResponse&) { called = true; });
  // Gives the slow request time to reach the server, so the client is destroyed with a transfer
  // under way and not just a queued one.
  for (int i = 0; i < 20; ++i) {
    client->Poll();
    std::this_thread::sleep_for(1ms);
  }
  client->Send(Unsendable(),
               [token, &called](const HttpResponse&) { called = true; });  // finished, undelivered
  // Drops the test's own reference; from here on only the callbacks inside the client keep the
  // value alive.
  token.reset();
  ASSERT_EQ(client->InFlight(), 2u);
  client.reset();
  EXPECT_TRUE(watch.expired()) << "callbacks must be released with the client";
  EXPECT_FALSE(called);
}

// What goes on the wire, seen by a server that keeps the raw request head.
class HttpClientWireTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(capture_.ok()); }

  // Returns the whole header lines with the given name, in wire order and ignoring case. It starts
  // at 1 to skip the request line, and it wants the colon right after the name, so "Accept" does
  // not match "Accept-Encoding: gzip".
  static std::vector<std::string> Named(const CaptureServer::Request& request, std::string_view name) {
    std::vector<std::string> found;
    for (std::size_t i = 1; i < request.lines.size(); ++i) {
      const std::string& line = request.lines[i];
      if (line.size() > name.size() && line[name.size()] == ':' &&
          std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
          })) {
        found.push_back(line);
      }
    }
    return found;
  }

  LogCapture log_;
  CaptureServer capture_;
  // Declared last so that it is destroyed first, while the capturing server is still running.
  HttpClient client_;
};

TEST_F(HttpClientWireTest, HeadersGoOutInTheGivenOrderAndTheBodyRaw) {
  HttpRequest post;
  post.method = HttpMethod::Post;
  post.url = capture_.Url("/submit");
  // X-Zeta appears twice with others in between, so sorting, merging or dropping duplicates would
  // all show. X-Empty is a case of its own: libcurl takes a custom header written as a name and
  // colon with no value as an order to leave that header out.
  post.headers = {{"X-Zeta", "1"},
                  {"Authorization", "Bearer abc"},
                  {"Accept", "application/json"},
                  {"X-Empty", ""},
                  {"X-Alpha", "2"},
                  {"X-Zeta", "3"}};
  post.body = std::string("a\0b", 3);
  const HttpResponse r = Fetch(client_, post);
  ASSERT_TRUE(r.Ok()) << r.error;

  const auto requests = capture_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& req = requests[0];
  EXPECT_EQ(req.lines[0], "POST /submit HTTP/1.1");
  // Looping over the received lines on the outside keeps wire order, and the names only filter.
  // The comparison is case-sensitive here, so a changed spelling would also fail the test.
  std::vector<std::string> ours;
  for (const auto& line : req.lines) {
    for (const char* name : {"X-Zeta", "Authorization", "Accept", "X-Empty", "X-Alpha"}) {
      if (line.starts_with(std::string(name) + ":")) ours.push_back(line);
    }
  }
  EXPECT_THAT(ours, ElementsAre("X-Zeta: 1", "Authorization: Bearer abc", "Accept: application/json",
                                "X-Empty:", "X-Alpha: 2", "X-Zeta: 3"));
  EXPECT_THAT(Named(req, "Accept"), ElementsAre("Accept: application/json")) << "replaces the default";
  EXPECT_THAT(Named(req, "Content-Length"), ElementsAre("Content-Length: 3"));
  EXPECT_TRUE(Named(req, "Content-Type").empty()) << "no made-up form content type";
  EXPECT_TRUE(Named(req, "Expect").empty());
  EXPECT_EQ(req.body, std::string("a\0b", 3));
}

TEST_F(HttpClientWireTest, OnlyGivenHeadersLeavesOutTheClientsOwn) {
  HttpRequest post;
  post.method = HttpMethod::Post;
  post.url = capture_.Url("/v2/user");
  post.headers = {{"X-Requested-With", "app"}, {"Content-Type", "application/json"}};
  post.body = "abc";
  post.onlyGivenHeaders = true;
  const HttpResponse r = Fetch(client_, post);
  ASSERT_TRUE(r.Ok()) << r.error;
  const auto requests = capture_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  std::vector<std::string> names;
  for (size_t i = 1; i < requests[0].lines.size(); ++i) {
    const std::string& line = requests[0].lines[i];
    if (const auto colon = line.find(':'); colon != std::string::npos) names.push_back(line.substr(0, colon));
  }
  // An exact list, so a default such as User-Agent or Accept would fail it. Host and
  // Content-Length are the two that remain although the request does not name them, and the given
  // ones keep their order between them.
  EXPECT_THAT(names, ElementsAre("Host", "X-Requested-With", "Content-Type", "Content-Length"));
}

TEST_F(HttpClientWireTest, GetSendsNoBody) {
  HttpRequest get = Get(capture_.Url("/scores?page=2"));
  // A body set on a GET must be left out entirely: no length is announced and no bytes follow the
  // head. The query string, by contrast, must reach the request line unchanged.
  get.body = "ignored";
  const HttpResponse r = Fetch(client_, get);
  ASSERT_TRUE(r.Ok()) << r.error;
  const auto requests = capture_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].lines[0], "GET /scores?page=2 HTTP/1.1");
  EXPECT_TRUE(Named(requests[0], "Content-Length").empty());
  EXPECT_EQ(requests[0].body, "");
}

}  // namespace
