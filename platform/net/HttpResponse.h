#pragma once
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace platform {

// The outcome of one request. A network error (refused, DNS, timeout, TLS, a request that could not
// be made) means no reply arrived: status is 0, body and headers are empty and error says why.
// Otherwise status, body and headers are the server's reply, whatever the status is.
struct HttpResponse {
  bool networkError = false;
  std::string error;
  long status = 0;
  std::string body;     // raw bytes, decoded from any transfer compression
  HttpHeaders headers;  // of the reply, in arrival order

  // A reply arrived and its status is 2xx.
  bool Ok() const { return !networkError && status >= 200 && status < 300; }
  // A reply arrived with a status outside 2xx.
  bool HttpError() const { return !networkError && !Ok(); }
  // The value of the first header with this name (case-insensitive), empty when absent.
  std::string Header(std::string_view name) const;
};

}  // namespace platform
