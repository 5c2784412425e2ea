#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

// Header lines as name/value pairs; requests send them in this order.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One HTTP(S) request. Only http:// and https:// URLs are accepted.
struct HttpRequest {
  static constexpr double kDefaultTimeoutSeconds = 10.0;
  static constexpr double kDefaultConnectTimeoutSeconds = 5.0;

  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  // Raw bytes, sent only with POST. Without a Content-Type header none is sent.
  std::string body;
  // Send no header of the client's own (no User-Agent, Accept or Accept-Encoding): only `headers`
  // and what HTTP itself needs (Host, and Content-Length with a body). For peers that check the
  // exact header set.
  bool onlyGivenHeaders = false;
  // Whole exchange, including the connection. A value that is not positive falls back to the default.
  double timeoutSeconds = kDefaultTimeoutSeconds;
  double connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
};

}  // namespace platform
