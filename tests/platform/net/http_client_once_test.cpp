// Every request goes out exactly once, to the host it names.
#include <gtest/gtest.h>

#include <string>

#include "loopback_server.h"
#include "platform/net/HttpClient.h"
#include "tests/support/HttpStub.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::HttpClient;
using platform::HttpMethod;
using platform::HttpRequest;
using platform::HttpResponse;
using plonq::test::HttpStub;
using plonq::test::LogCapture;
using plonq_test::Fetch;
using plonq_test::Get;

HttpRequest Post(std::string url, std::string body) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  return request;
}

// A keep-alive server that answers the first request and closes the connection after reading the
// second without a reply. A client that reused the first connection and sent the second again on a
// new one when it dropped would deliver it twice; the server may have acted on the first copy.
TEST(HttpClientOnce, ARequestWhoseConnectionDropsIsNotSentAgain) {
  LogCapture log;
  struct Case {
    const char* name;
    HttpMethod method;
  };
  for (const Case& c : {Case{"GET", HttpMethod::Get}, Case{"POST", HttpMethod::Post}}) {
    SCOPED_TRACE(c.name);
    HttpStub server;
    const std::string key = std::string(c.name) + " /v2/user";
    server.Script(key, {HttpStub::Reply{200, "first"}, HttpStub::Reply{200, "", true}});
    auto request = [&] {
      return c.method == HttpMethod::Post ? Post(server.Root() + "/v2/user", "payload")
                                          : Get(server.Root() + "/v2/user");
    };
    HttpClient client;
    const HttpResponse first = Fetch(client, request());
    ASSERT_TRUE(first.Ok()) << first.error;
    EXPECT_EQ(first.body, "first");

    const HttpResponse second = Fetch(client, request());
    EXPECT_TRUE(second.networkError);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(server.Count(key), 2) << "each request arrived once";
    EXPECT_EQ(server.Received().size(), 2u);
  }
}

// The stub keeps connections alive when asked; the client still opens one per request, so a dropped
// connection never holds a second request.
TEST(HttpClientOnce, TheStubKeepsConnectionsAliveAndTheClientUsesOneConnectionPerRequest) {
  HttpStub server;
  server.Standing("GET /time", HttpStub::Reply{200, "{}"});
  HttpClient client;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Fetch(client, Get(server.Root() + "/time")).Ok());
  EXPECT_EQ(server.Count("GET /time"), 3);
  EXPECT_EQ(server.Connections(), 3);
}

TEST(HttpClientOnce, RedirectsAreNotFollowed) {
  LogCapture log;
  // The place a redirect points to: another host (port) in the clear.
  HttpStub elsewhere;
  elsewhere.Standing("GET /v2/natural", HttpStub::Reply{200, "opened"});
  elsewhere.Standing("POST /v2/natural", HttpStub::Reply{200, "opened"});

  plonq_test::LoopbackServer origin;
  for (int status : {301, 302, 303, 307, 308}) {
    const std::string path = "/moved/" + std::to_string(status);
    auto redirect = [status, to = elsewhere.Root() + "/v2/natural"](const httplib::Request&,
                                                                    httplib::Response& res) {
      res.status = status;
      res.set_header("Location", to);
      res.set_content("moved", "text/plain");
    };
    origin.http().Get(path, redirect);
    origin.http().Post(path, redirect);
  }
  ASSERT_TRUE(origin.Start());

  HttpClient client;
  for (int status : {301, 302, 303, 307, 308}) {
    for (HttpMethod method : {HttpMethod::Get, HttpMethod::Post}) {
      SCOPED_TRACE(std::to_string(status) + (method == HttpMethod::Post ? " POST" : " GET"));
      const std::string url = origin.Url("/moved/" + std::to_string(status));
      const HttpResponse r = Fetch(client, method == HttpMethod::Post ? Post(url, "device-id") : Get(url));
      EXPECT_FALSE(r.networkError) << r.error;
      EXPECT_EQ(r.status, status);
      EXPECT_TRUE(r.HttpError());
      EXPECT_EQ(r.body, "moved");
      EXPECT_EQ(r.Header("Location"), elsewhere.Root() + "/v2/natural");
    }
  }
  EXPECT_TRUE(elsewhere.Received().empty()) << "nothing was sent to the host the redirects named";
}

}  // namespace
