#pragma once
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace platform {

// Sends `request` through the context's HTTP client and ends, on a later frame, once `out` holds
// the reply. Without a client `out` is a network error at once.
Routine HttpFetch(HttpRequest request, std::shared_ptr<HttpResponse> out);

}  // namespace platform
