/*
 * Answers the reward protocol on the loopback address through an httplib server whose connection
 * loop is replaced, so that header lines keep their order and a connection can be reset on demand.
 * A request is read through CapturingStream, parsed by the library and passed to Impl::Handle,
 * which deciphers the body, looks up a scripted fault, gets the default answer from Route, applies
 * the fault and records the exchange. A thread-local pointer links the handler to its connection.
 * One mutex guards the script, time, journal and listener, which serving threads share with
 * callers. Start binds before it launches the serving thread, and Stop joins that thread before it
 * destroys the server.
 */
#include "tools/reward_server/RewardServer.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

#include "reward_card/sdk/CommonUtil.h"
#include "reward_card/sdk/DrawPostData.h"
#include "reward_card/sdk/GiftCard.h"
#include "reward_card/sdk/PostData.h"
#include "reward_card/sdk/RankingListData.h"
#include "reward_card/sdk/RetPostData.h"

namespace plonq::reward_server {
namespace {

using platform::Crypto;
namespace Gift = Quenbrook::Sdk::Gift;

// Bounds each wait on a client, both in the stream's poll and in the socket's own timeouts. The
// latter are set in whole seconds by dividing by 1000, so a value that is not a multiple of 1000
// would lose its remainder there.
constexpr int kIoTimeoutMs = 5000;
// Bytes of the random vector in front of the cipher text. Encipher writes it and Decipher refuses
// a message shorter than it.
constexpr std::size_t kVectorSize = 16;

// What the connection being served has read so far, and whether its handler asked to drop it.
// Each connection is served start to end on one worker thread.
struct Connection {
  // Must start with the current request's first line, because HeadersOf skips one line from the
  // front. The connection loop therefore clears it before each request.
  std::string captured;
  // Once set, the stream refuses writes, so the reply the library still tries to send never
  // leaves, and the socket is closed with a reset.
  bool drop = false;
};
// The library hands a handler only the request and response, so this is how Handle reaches the
// connection. It points at a local of process_and_close_socket and is cleared before that local
// goes out of scope.
thread_local Connection* t_connection = nullptr;

// A stream over a plain or TLS socket that keeps every byte it reads, so the handler can see the
// header lines in the order they were sent (the library's header map sorts them).
class CapturingStream final : public httplib::Stream {
 public:
  CapturingStream(int fd, SSL* ssl, Connection& connection) : fd_(fd), ssl_(ssl), connection_(connection) {}

  // TLS can hold bytes that are already decrypted while the socket itself shows nothing to read.
  // Asking SSL_pending first avoids waiting out the timeout for data that has already arrived.
  bool is_readable() const override { return (ssl_ && SSL_pending(ssl_) > 0) || Wait(POLLIN); }
  bool is_writable() const override { return !connection_.drop && Wait(POLLOUT); }

  // End of stream is reported as -1, like an error or a timeout. For TLS the size is capped at 1
  // MiB so that it fits the int SSL_read takes; the caller may get fewer bytes than it asked for.
  ssize_t read(char* ptr, size_t size) override {
    if (size == 0) return 0;
    if (!is_readable()) return -1;
    ssize_t got = ssl_ ? SSL_read(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 20)))
                       : ::recv(fd_, ptr, size, 0);
    if (got > 0) connection_.captured.append(ptr, static_cast<size_t>(got));
    return got > 0 ? got : -1;
  }

  // May write only part of the data and returns how much. On a plain socket MSG_NOSIGNAL turns a
  // write to a client that has gone into an error instead of a SIGPIPE.
  ssize_t write(const char* ptr, size_t size) override {
    if (connection_.drop) return -1;
    if (size == 0) return 0;
    if (!Wait(POLLOUT)) return -1;
    ssize_t put = ssl_ ? SSL_write(ssl_, ptr, static_cast<int>(std::min<size_t>(size, 1 << 20)))
                       : ::send(fd_, ptr, size, MSG_NOSIGNAL);
    return put > 0 ? put : -1;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  socket_t socket() const override { return fd_; }

 private:
  // False on a timeout, on a poll error, and when poll reports only some other condition, such as
  // a hang-up without the requested event.
  bool Wait(short events) const {
    pollfd p{fd_, events, 0};
    return ::poll(&p, 1, kIoTimeoutMs) > 0 && (p.revents & events) != 0;
  }

  int fd_;
  SSL* ssl_;
  Connection& connection_;
};

// Connections are kept alive as a real server keeps them: requests are served one after another
// until the client closes or asks to close, a handler drops the connection, the server stops, the
// connection idles for kKeepAliveMs or has carried kMaxRequestsPerConnection requests. Each request
// is read through the capturing stream.
constexpr int kKeepAliveMs = 5000;
constexpr int kMaxRequestsPerConnection = 100;
// The idle wait is cut into slices of this length, so a worker notices a stopping server after
// about 50 ms instead of after the whole keep-alive time.
constexpr int kStopCheckMs = 50;

template <class Base>
class RecordingServer final : public Base {
 public:
  using Base::Base;

 private:
  // The listening socket closes first when the server stops; the workers are joined after.
  bool Listening() const { return this->svr_sock_ != INVALID_SOCKET; }

  // True when the next request's first bytes (or the client's close) are there to read.
  bool NextRequestComing(socket_t sock, SSL* ssl) const {
    // Bytes of a following request may have been decrypted together with the last one, and poll on
    // the socket would not show them.
    if (ssl && SSL_pending(ssl) > 0) return true;
    // At most 5000 / 50 = 100 polls. A client's close also counts as ready; the read that follows
    // then fails and ends the connection loop.
    for (int waited = 0; waited < kKeepAliveMs && Listening(); waited += kStopCheckMs) {
      pollfd p{sock, POLLIN, 0};
      const int ready = ::poll(&p, 1, kStopCheckMs);
      if (ready < 0) return false;
      if (ready > 0) return true;
    }
    return false;
  }

  // Owns the accepted socket and closes it on every path. The timeouts are set before the TLS
  // handshake so that a client that stalls in it cannot hold the worker for ever.
  bool process_and_close_socket(socket_t sock) override {
    timeval tv{kIoTimeoutMs / 1000, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = nullptr;
    bool ok = true;
    // Only the TLS server has ssl_context(), so this must be if constexpr: with an ordinary if,
    // the plain server's instantiation would not compile.
    if constexpr (std::is_same_v<Base, httplib::SSLServer>) {
      ssl = SSL_new(this->ssl_context());
      ok = ssl && SSL_set_fd(ssl, sock) == 1 && SSL_accept(ssl) == 1;
    }
    Connection connection;
    if (ok) {
      CapturingStream stream(sock, ssl, connection);
      t_connection = &connection;
      for (int served = 0; served < kMaxRequestsPerConnection; ++served) {
        // The first request is not awaited here, since the stream's own read timeout covers it.
        // Later ones get the keep-alive wait, which also watches for a stop.
        if (served > 0 && !NextRequestComing(sock, ssl)) break;
        connection.captured.clear();
        bool closed = false;
        // Tells the library to announce the close in its reply. With a limit of 100 this is true
        // at served = 99, the hundredth request, or earlier when the server is stopping.
        const bool last = served + 1 == kMaxRequestsPerConnection || !Listening();
        ok = this->process_request(stream, last, closed, [](httplib::Request&) {});
        if (!ok || closed || connection.drop) break;
      }
      t_connection = nullptr;
    }
    if (ssl) {
      // The TLS goodbye is sent only after a good exchange. It is skipped after a failed handshake
      // or request, and for a drop, which the client should meet as a bare reset.
      if (ok && !connection.drop) SSL_shutdown(ssl);
      SSL_free(ssl);
    }
    if (connection.drop) {
      // An abortive close: the client sees the connection reset, never a reply.
      linger l{1, 0};
      ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else {
      ::shutdown(sock, SHUT_RDWR);
    }
    ::close(sock);
    return ok;
  }
};

// The header lines of the request head captured so far, in order.
platform::HttpHeaders HeadersOf(const std::string& captured) {
  // For "GET /time HTTP/1.1", "Host: a:80" and a blank line, the head is cut before the blank
  // line, the request line is skipped, and the result is one pair, "Host" and "a:80". Only the
  // first colon splits, so later ones stay in the value. Without a line end after the request line
  // the result is empty.
  platform::HttpHeaders headers;
  auto end = captured.find("\r\n\r\n");
  std::string_view head(captured.data(), end == std::string::npos ? captured.size() : end);
  auto lineEnd = head.find("\r\n");
  if (lineEnd == std::string_view::npos) return headers;
  head.remove_prefix(lineEnd + 2);
  while (!head.empty()) {
    // The last header has no line end left after the cut. The search then gives npos, substr takes
    // the rest, and the head is emptied, which ends the loop.
    lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 2);
    auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return headers;
}

std::string Trim(std::string text) {
  // Zero bytes count as white space because the sender fills the plain text up with zeros before
  // enciphering. A text of nothing else comes out empty.
  auto isSpace = [](unsigned char c) { return c == 0 || std::isspace(c); };
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

int64_t NowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string DefaultConfig() {
  Gift::GiftCard card;
  card.code = 200;
  card.email = "support@plonq.invalid";
  card.dollar = {{"1", 50}, {"2", 30}, {"3", 10}, {"4", 10}, {"5", 5}};
  card.limit = {{"1,3", 5}, {"4,999", 3}};
  card.probability = {{"1,10", 100}, {"11,500", 30}};
  // Side modules 1 to 3; 4 is left out so a client meets a missing module.
  const char* names[] = {"lucky", "daily", "bonus"};
  const int32_t chances[] = {50, 100, 20};
  for (int i = 0; i < 3; ++i) {
    Gift::ViceModel side;
    side.name = names[i];
    side.type_id = i + 1;
    // The first amount differs per module, 20, 30 and 40, so a test can tell which module a client
    // used.
    side.dollar = {{"1", 20 + 10 * i}, {"2", 10}};
    side.probability = {{"1", chances[i]}};
    // True for the first and third modules and false for the second, so a client meets both
    // settings.
    side.limit_cap = i != 1;
    card.vice_model.emplace_back(std::to_string(i + 1), side);
  }
  return Gift::GiftCard::ToJson(card);
}

std::string DefaultWinners() {
  Gift::RankingListData list;
  list.code = 200;
  // Names around the lists' cut lengths (8 in the top three, 11 in the rows).
  const char* names[] = {"Amelia", "Bartholomew",  "Chen Jing", "Dolores Whitfield",
                         "Eun-ji", "Francesca B.", "Gwendolyn", "Hiroshi"};
  const char* sums[] = {"100.00", "100.00", "50.00", "20.00", "10.00", "10.00", "5.00", "5.00"};
  // Both arrays must hold at least eight entries. The rows are numbered 1 to 8, their times run
  // from 9:30 to 16:30, and the fourth field falls from 26 to 19.
  for (int i = 0; i < 8; ++i) {
    list.winning.push_back({i + 1, names[i], 12, 26 - i, std::to_string(9 + i) + ":30", sums[i], sums[i]});
  }
  return Gift::RankingListData::ToJson(list);
}

// A user's profile picture: a small PNG, a disc in a colour of the user id on a light ground.
std::string PictureFor(std::string_view userId) {
  const std::string hex = Crypto::Md5Hex(Crypto::ToBytes(std::string(userId)));
  auto byte = [&](int i) { return static_cast<uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)); };
  // Halving and adding 64 keeps each channel between 64 (byte 0) and 191 (byte 255), so the disc
  // stands out from both the white figure and the light ground.
  const uint8_t r = byte(0) / 2 + 64, g = byte(1) / 2 + 64, b = byte(2) / 2 + 64;
  constexpr int kSize = 64;
  // The uncompressed image: 64 rows of one filter byte and 64 * 3 colour bytes, 193 bytes a row
  // and 12352 in all.
  std::string raw;
  for (int y = 0; y < kSize; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      // The disc has radius 32 - 4 = 28, which leaves a margin to the picture's edge.
      const bool disc = dx * dx + dy * dy <= (kSize / 2 - 4) * (kSize / 2 - 4);
      // A head of radius 10 centred 8 pixels above the middle, and shoulders cut from a circle
      // centred 26 below it. The disc test comes first in the colour choice, so the shoulders are
      // clipped at its rim.
      const bool face =
          (dx * dx + (dy + 8) * (dy + 8) <= 100) || (dy > 8 && dx * dx + (dy - 26) * (dy - 26) <= 300);
      raw += static_cast<char>(disc ? (face ? 255 : r) : 236);
      raw += static_cast<char>(disc ? (face ? 255 : g) : 240);
      raw += static_cast<char>(disc ? (face ? 255 : b) : 245);
    }
  }
  // Starts at the worst-case size; compress2 then stores the real length in packedSize, and the
  // string is cut to it. Without the cut the IDAT chunk would carry trailing zeros.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return "";
  packed.resize(packedSize);
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  // The length field counts the data alone, while the checksum covers the type and the data, which
  // is why the two are joined first.
  auto chunk = [&](const char* type, const std::string& data) {
    be32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(png, static_cast<uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  std::string header;
  be32(header, kSize);
  be32(header, kSize);
  // The length is given because the literal contains zero bytes; without it the string would end
  // at the first of them.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  chunk("IHDR", header);
  chunk("IDAT", packed);
  chunk("IEND", "");
  return png;
}

// "/social/<user id>/picture": the user id, or nullopt for another path.
std::optional<std::string> PictureUser(std::string_view path) {
  constexpr std::string_view kPrefix = "/social/", kSuffix = "/picture";
  // The size test refuses an empty id and also "/social/picture", where prefix and suffix share a
  // slash: its 15 characters are fewer than 8 + 8, and the subtraction below would wrap around.
  if (!path.starts_with(kPrefix) || !path.ends_with(kSuffix) ||
      path.size() <= kPrefix.size() + kSuffix.size())
    return std::nullopt;
  std::string_view id = path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
  if (id.find('/') != std::string_view::npos) return std::nullopt;
  return std::string(id);
}

// The invitation code the usage report answers: stable per device, readable in a log.
std::string InviteFor(const std::string& deviceId) {
  // Takes six digits of the hash, so one beginning 3fa9c1 gives PLQ-3FA9C1. Devices that send no
  // id all share one code.
  std::string hex = Crypto::Md5Hex(Crypto::ToBytes(deviceId.empty() ? "no-device" : deviceId));
  std::string code = "PLQ-";
  for (char c : hex.substr(0, 6)) code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

std::string IsoDate(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // The reentrant form is needed because several workers may format a date at once.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

std::string Exchange::Header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    // The sizes are compared first, since std::equal reads as many characters from the second name
    // as the first one has.
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return v;
    }
  }
  return "";
}

// The mutex guards script, time, journal and listener. Options and key are set in the constructor
// and only read afterwards. The server, its thread and the port change in Start and Stop without
// the lock, so those two must not run at the same time.
struct RewardServer::Impl {
  ServerOptions options;
  std::string key;
  std::unique_ptr<httplib::Server> http;
  std::thread thread;
  int port = -1;
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;
  std::condition_variable wake;
  ServerScript script;
  std::optional<int64_t> time;
  std::vector<Exchange> journal;
  Listener listener;

  // What a route answers by default: status, JSON text, and whether it goes enciphered.
  struct Reply {
    int status = 200;
    // Also carries the raw PNG bytes of a picture, which go out unenciphered.
    std::string json;
    bool encipher = true;
    // False sends nothing at all. An empty text with this left true would still be enciphered into
    // a message holding just the vector.
    bool hasBody = true;
    std::string contentType;  // empty: the protocol's own
    Reply(int s = 200, std::string j = {}, bool e = true, bool h = true, std::string t = {})
        : status(s), json(std::move(j)), encipher(e), hasBody(h), contentType(std::move(t)) {}
  };

  // Gives the answer before any fault is applied. An unknown path is refused first (404), then a
  // wrong method (405), then an unreadable body (400), so a bad POST to "/time" gets 405 whatever
  // it carries.
  Reply Route(const Exchange& e) {
    const std::string& m = e.method;
    const std::string& p = e.path;
    // The social network's profile pictures, which local play points the game at.
    if (auto user = PictureUser(p)) {
      if (m != "GET") return {405, "", false, false};
      return {200, PictureFor(*user), false, true, "image/png"};
    }
    bool known = p == "/v2/natural" || p == "/time" || p == "/v2/user" || p == "/v2/config" ||
                 p == "/v2/winning" || p == "/v2/cash";
    if (!known) return {404, "", false, false};
    if (p == "/v2/natural") {
      if (m == "GET") return {200, R"({"code":200,"natural":true,"country":"US"})", true, true};
      return {200, "", false, false};  // the organic mark is judged by its status alone
    }
    if (m != (p == "/time" || p == "/v2/config" || p == "/v2/winning" ? "GET" : "POST")) {
      return {405, "", false, false};
    }
    if (p == "/time") {
      int64_t now;
      {
        // Held only while the time is read, because SetTime may run on another thread.
        std::lock_guard lock(mutex);
        now = time ? *time : NowSeconds();
      }
      return {200, "{\"time\":" + std::to_string(now) + "}", false, true};
    }
    if (p == "/v2/config") return {200, DefaultConfig(), true, true};
    if (p == "/v2/winning") return {200, DefaultWinners(), true, true};
    if (p == "/v2/user") {
      if (!e.deciphered || !Gift::PostData::FromJson(e.body)) return {400, "", false, false};
      Gift::RetPostData ret{200, InviteFor(e.Header("DeviceId")), IsoDate(NowSeconds())};
      return {200, Gift::RetPostData::ToJson(ret), true, true};
    }
    // "/v2/cash": judged by its status alone.
    if (!e.deciphered || !Gift::DrawPostData::FromJson(e.body)) return {400, "", false, false};
    return {200, "", false, false};
  }

  // Runs on several workers at once, so the exchange is built in a local and the lock is taken
  // only for short steps.
  void Handle(const httplib::Request& req, httplib::Response& res, RewardServer& self) {
    Exchange e;
    e.method = req.method;
    e.path = req.path;
    if (t_connection) e.headers = HeadersOf(t_connection->captured);
    e.rawBody = req.body;
    if (!req.body.empty()) {
      // A body that does not decipher is no error here. It stays in rawBody with deciphered false,
      // and Route decides whether that path needs a readable one.
      if (auto text = self.Decipher(req.body)) {
        e.body = std::move(*text);
        e.deciphered = true;
      }
    }
    std::optional<Fault> fault;
    {
      std::lock_guard lock(mutex);
      fault = script.Take(e.method, e.path);
    }
    // Waiting on the condition releases the mutex, so other requests go on during a delay. Stop
    // ends the wait early, and the request is then still answered or dropped as scripted.
    if (fault && fault->delaySeconds > 0) {
      std::unique_lock lock(mutex);
      wake.wait_for(lock, std::chrono::duration<double>(fault->delaySeconds),
                    [&] { return stopping.load(); });
    }
    // Leaves before Route runs. The exchange is still journalled, with status 0.
    if (fault && fault->drop) {
      if (t_connection) t_connection->drop = true;
      e.status = 0;
      Record(std::move(e));
      return;
    }
    Reply reply = Route(e);
    if (fault) {
      // Status and text are replaced independently, so a fault can send an error status with the
      // default body, or a scripted body with the default status.
      if (fault->status) reply.status = *fault->status;
      if (fault->reply) {
        reply.json = *fault->reply;
        reply.hasBody = true;
        // A scripted text is enciphered even where the route would have sent none, such as
        // "/v2/cash". "/time" is the exception, as its answer travels in plain JSON.
        if (e.path != "/time") reply.encipher = true;
      }
    }
    std::string body;
    switch (fault ? fault->body : Fault::Body::Normal) {
      case Fault::Body::Normal:
        if (reply.hasBody) body = reply.encipher ? self.Encipher(reply.json).value_or("") : reply.json;
        break;
      case Fault::Body::Empty:
        break;
      case Fault::Body::NotBase64:
        body = "<not base64: the server was told to garble this reply>";
        break;
      case Fault::Body::TooShort: {
        // Valid Base64 of 8 bytes, fewer than the 16 of the vector, so what is wrong is the length
        // and not the encoding.
        Crypto::Bytes few(8, 0x5a);
        body = Crypto::Base64Encode(few);
        break;
      }
    }
    res.status = reply.status;
    const std::string type = !reply.contentType.empty()             ? reply.contentType
                             : e.path == "/time" && !reply.encipher ? "application/json"
                                                                    : "text/plain";
    res.set_content(body, type);
    e.status = reply.status;
    Record(std::move(e));
  }

  // The listener is copied and called outside the lock, so it may itself call Journal() or
  // Script() without a deadlock. It can run on several workers at once. Handle gets here before
  // the library sends the reply, so a client that has its answer finds the exchange already
  // journalled.
  void Record(Exchange e) {
    Listener copy;
    {
      std::lock_guard lock(mutex);
      journal.push_back(e);
      copy = listener;
    }
    if (copy) copy(e);
  }
};

RewardServer::RewardServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->key = DeriveKey(impl_->options.appId, impl_->options.releaseKey);
}

RewardServer::~RewardServer() { Stop(); }

std::string RewardServer::DeriveKey(std::string_view appId, std::string_view releaseKey) {
  std::string text(appId);
  text += releaseKey;
  return Crypto::Md5Hex(Crypto::ToBytes(text));
}

bool RewardServer::Start(std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // A set http pointer marks the server as running. The failure paths below reset it, so Start can
  // be tried again.
  if (impl_->http) return fail("the server is already running");
  const ServerOptions& o = impl_->options;
  if (o.plain) {
    impl_->http = std::make_unique<RecordingServer<httplib::Server>>();
  } else {
    if (o.certFile.empty() || o.keyFile.empty())
      return fail("HTTPS needs a certificate and a key (or plain HTTP)");
    impl_->http =
        std::make_unique<RecordingServer<httplib::SSLServer>>(o.certFile.c_str(), o.keyFile.c_str());
    if (!impl_->http->is_valid()) {
      impl_->http.reset();
      return fail("the certificate " + o.certFile + " or the key " + o.keyFile + " could not be loaded");
    }
  }
  // The library announces these in its Keep-Alive header; the connection loop above keeps them.
  impl_->http->set_keep_alive_max_count(kMaxRequestsPerConnection);
  impl_->http->set_keep_alive_timeout(kKeepAliveMs / 1000);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    impl_->Handle(req, res, *this);
  };
  // One handler takes every path, so that unknown ones are journalled and can be scripted too.
  impl_->http->Get(".*", handler);
  impl_->http->Post(".*", handler);
  impl_->http->set_payload_max_length(1 << 20);
  // Binding is separate from listening so that the port is known, and a busy one reported, before
  // the thread exists. Both ways of failing end in a port of 0 or less.
  int port = o.port == 0 ? impl_->http->bind_to_any_port("127.0.0.1")
                         : (impl_->http->bind_to_port("127.0.0.1", o.port) ? o.port : -1);
  if (port <= 0) {
    impl_->http.reset();
    return fail("cannot listen on 127.0.0.1:" + std::to_string(o.port));
  }
  impl_->port = port;
  // Cleared for a restart after Stop; left set, it would cut every scripted delay short.
  impl_->stopping = false;
  // The thread holds a bare pointer, which stays valid because Stop joins it before resetting
  // http.
  impl_->thread = std::thread([http = impl_->http.get()] { http->listen_after_bind(); });
  // The library's stop() does nothing until its loop runs, so a Stop() right after Start() would
  // leave the loop serving for ever; wait for it.
  for (int i = 0; i < 2000 && !impl_->http->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The order matters: delayed handlers are woken first, since the join would otherwise wait for
// their delays, then the loop is stopped and joined, and only then is the server destroyed.
void RewardServer::Stop() {
  if (!impl_->http) return;
  {
    // Setting the flag under the lock keeps a handler from checking it, missing the notification
    // and then sleeping through its whole delay.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->http->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->http.reset();
  impl_->port = -1;
}

int RewardServer::port() const { return impl_->port; }

// Meaningful only between a successful Start and Stop; otherwise the port in it is -1.
std::string RewardServer::root() const {
  return std::string(impl_->options.plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(impl_->port);
}

const std::string& RewardServer::key() const { return impl_->key; }

void RewardServer::Script(std::string route, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->script.Set(std::move(route), std::move(fault));
}

void RewardServer::SetScript(ServerScript script) {
  std::lock_guard lock(impl_->mutex);
  impl_->script = std::move(script);
}

void RewardServer::ClearScript() {
  std::lock_guard lock(impl_->mutex);
  impl_->script.Clear();
}

void RewardServer::SetTime(std::optional<int64_t> seconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->time = seconds;
}

// Returns a copy, so the caller can go through it while requests are still being recorded.
std::vector<Exchange> RewardServer::Journal() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->journal;
}

void RewardServer::ClearJournal() {
  std::lock_guard lock(impl_->mutex);
  impl_->journal.clear();
}

// An exchange being recorded at that moment may still call the previous listener, because Record
// works on its own copy.
void RewardServer::SetListener(Listener listener) {
  std::lock_guard lock(impl_->mutex);
  impl_->listener = std::move(listener);
}

// An empty text yields the vector alone, 16 bytes or 24 Base64 characters. A failure of the random
// source or the cipher gives nullopt, which Handle turns into an empty body.
std::optional<std::string> RewardServer::Encipher(std::string_view json) const {
  Crypto::Bytes iv(kVectorSize);
  // Draws again in the unlikely case that the vector equals the clients' own. An unset client
  // vector is empty and never matches, so one draw is enough then.
  do {
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) return std::nullopt;
  } while (iv == impl_->options.clientIv);
  Crypto::Bytes message(iv);
  if (!json.empty()) {
    // The key is used as its 32 hex characters, not as the 16 bytes they spell, which gives the 32
    // bytes AES-256 needs.
    auto cipher = Crypto::AesCfbEncryptZeroFill(Crypto::ToBytes(impl_->key), iv, Crypto::ToBytes(json));
    if (!cipher) return std::nullopt;
    message.insert(message.end(), cipher->begin(), cipher->end());
  }
  return Crypto::Base64Encode(message);
}

std::optional<std::string> RewardServer::Decipher(std::string_view base64) const {
  // Quiet: this runs on server threads, where nothing may log.
  auto bytes = Crypto::Base64DecodeQuiet(base64);
  // A message of exactly 16 bytes passes: it is a vector with no text, which is what Encipher
  // makes of an empty string.
  if (!bytes || bytes->size() < kVectorSize || impl_->key.size() != 32) return std::nullopt;
  auto plain = Quenbrook::Common::CommonUtil::AESDecrypt(*bytes, impl_->key);
  if (!plain) return std::nullopt;
  return Trim(Crypto::ToString(*plain));
}

}  // namespace plonq::reward_server
