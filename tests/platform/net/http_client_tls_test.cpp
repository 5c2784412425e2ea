/*
 * Checks that the HTTP client accepts a TLS server only when its certificate chains to a trusted
 * CA and names the host in the URL. A local HTTPS server runs on generated certificates, and each
 * test varies the CA file or host the client uses while the server stays the same.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "loopback_server.h"
#include "platform/net/HttpClient.h"
#include "test_certificates.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::HttpClient;
using platform::HttpResponse;
using plonq_test::Fetch;
using plonq_test::Get;
using plonq::test::LogCapture;
using plonq_test::LoopbackServer;
using plonq_test::TestCertificates;
using ::testing::HasSubstr;

class HttpClientTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok());
    server_.http().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("over tls", "text/plain");
    });
    ASSERT_TRUE(server_.Start());
  }

  LogCapture log_;
  TestCertificates certs_;
  // Must follow certs_, because members are initialized in declaration order and the server is
  // given the certificate and key paths here.
  LoopbackServer server_{
      std::make_unique<httplib::SSLServer>(certs_.certFile().c_str(), certs_.keyFile().c_str()), "https"};
};

TEST_F(HttpClientTlsTest, CertificatesAreAlwaysVerified) {
  struct Case {
    const char* label;
    std::string caFile;
    const char* host;
    bool ok;
    const char* reason;  // part of the error when it fails
  };
  // The first case proves that the setup works, so each later failure comes from the one thing
  // that row changes. The reason text keeps a row from passing on an unrelated error.
  const Case cases[] = {
      {"trusted CA", certs_.caFile(), "127.0.0.1", true, ""},
      {"system store does not know the CA", "", "127.0.0.1", false, "certificate"},
      {"host name not in the certificate", certs_.caFile(), "localhost", false, "subject name"},
      {"CA file missing", "/nonexistent/plonq-ca.pem", "127.0.0.1", false, "/nonexistent/plonq-ca.pem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HttpClient client;  // fresh, so no connection is reused across cases
    client.SetCaFile(c.caFile);
    const HttpResponse r = Fetch(client, Get(server_.Url("/secure", c.host)));
    EXPECT_EQ(r.Ok(), c.ok) << r.error;
    EXPECT_EQ(r.networkError, !c.ok);
    if (c.ok) {
      EXPECT_EQ(r.body, "over tls");
    } else {
      EXPECT_THAT(r.error, HasSubstr(c.reason));
      // Status 0 means the handshake failed before any HTTP reply was read.
      EXPECT_EQ(r.status, 0);
    }
  }
}

TEST_F(HttpClientTlsTest, ClearingTheCaFileGoesBackToTheSystemStore) {
  HttpClient client;
  client.SetCaFile(certs_.caFile());
  // Must succeed first; otherwise the failure below could come from a broken server.
  ASSERT_TRUE(Fetch(client, Get(server_.Url("/secure"))).Ok());
  // The connection verified against the test CA stays open; it must not carry over.
  client.SetCaFile("");
  EXPECT_TRUE(Fetch(client, Get(server_.Url("/secure"))).networkError);
}

}  // namespace
