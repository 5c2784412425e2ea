#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace plonq::test {

// A plain-HTTP reward server stand-in on 127.0.0.1 in its own thread. Connections are kept alive as
// real servers keep them (until the client closes, asks to close, or a reply drops them); requests
// are answered from a script per "METHOD /path" (then that key's standing reply, else 404). It keeps
// every request as it arrived, header lines in their order, so a test can read exactly what was sent.
class HttpStub {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool drop = false;  // close the connection after reading the request, without answering
  };
  struct Request {
    std::string method, path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string Header(const std::string& name) const {
      for (const auto& [n, v] : headers)
        if (n == name) return v;
      return {};
    }
    std::vector<std::string> HeaderNames() const {
      std::vector<std::string> names;
      for (const auto& h : headers) names.push_back(h.first);
      return names;
    }
  };

  HttpStub() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HttpStub() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (const Connection& c : connections_) ::close(c.fd);
    if (fd_ >= 0) ::close(fd_);
  }
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // `key` is "GET /time", "POST /v2/user" and so on.
  void Script(const std::string& key, std::deque<Reply> replies) {
    std::lock_guard lock(mutex_);
    script_[key] = std::move(replies);
  }
  void Standing(const std::string& key, Reply reply) {
    std::lock_guard lock(mutex_);
    standing_[key] = std::move(reply);
  }
  std::vector<Request> Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::vector<Request> Received(const std::string& key) const {
    std::vector<Request> out;
    for (auto& r : Received())
      if (r.method + " " + r.path == key) out.push_back(r);
    return out;
  }
  int Count(const std::string& key) const { return static_cast<int>(Received(key).size()); }
  // Connections accepted so far.
  int Connections() const { return accepted_; }

 private:
  struct Connection {
    int fd = -1;
    std::string buf;
  };

  // One thread serves every connection: the listener and the open connections are polled together,
  // so a client may hold an idle keep-alive connection while it opens others.
  void Serve() {
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (const Connection& c : connections_) fds.push_back({c.fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      std::vector<Connection> open;
      for (std::size_t i = 0; i < connections_.size(); ++i) {
        Connection& c = connections_[i];
        if (fds[i + 1].revents == 0 || ServeConnection(c)) {
          open.push_back(std::move(c));
        } else {
          ::close(c.fd);
        }
      }
      connections_ = std::move(open);
      if (fds[0].revents & POLLIN) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0) {
          ++accepted_;
          connections_.push_back({client, {}});
        }
      }
    }
  }

  // Reads what arrived and answers every whole request in it; false when the connection ends.
  bool ServeConnection(Connection& c) {
    char chunk[4096];
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    c.buf.append(chunk, static_cast<std::size_t>(n));
    for (;;) {
      const std::size_t end = c.buf.find("\r\n\r\n");
      if (end == std::string::npos) return true;
      Request req;
      std::size_t contentLength = 0;
      bool closeAfter = false;
      ParseHead(c.buf.substr(0, end), req, contentLength, closeAfter);
      if (c.buf.size() < end + 4 + contentLength) return true;  // the body is still coming
      req.body = c.buf.substr(end + 4, contentLength);
      c.buf.erase(0, end + 4 + contentLength);
      if (!Answer(c.fd, req, closeAfter)) return false;
    }
  }

  static void ParseHead(const std::string& head, Request& req, std::size_t& contentLength, bool& closeAfter) {
    std::size_t lineStart = 0;
    bool first = true;
    while (lineStart < head.size()) {
      std::size_t lineEnd = head.find("\r\n", lineStart);
      if (lineEnd == std::string::npos) lineEnd = head.size();
      const std::string line = head.substr(lineStart, lineEnd - lineStart);
      lineStart = lineEnd + 2;
      if (first) {
        first = false;
        const auto sp1 = line.find(' '), sp2 = line.rfind(' ');
        req.method = line.substr(0, sp1);
        req.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
        if (line.ends_with("HTTP/1.0")) closeAfter = true;
        continue;
      }
      const auto colon = line.find(':');
      std::string name = line.substr(0, colon);
      std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(value.begin());
      if (name == "Content-Length") contentLength = std::strtoul(value.c_str(), nullptr, 10);
      if (name == "Connection" && value == "close") closeAfter = true;
      req.headers.emplace_back(std::move(name), std::move(value));
    }
  }

  // False when the connection is to be closed.
  bool Answer(int fd, const Request& req, bool closeAfter) {
    const std::string key = req.method + " " + req.path;
    Reply reply{404, "", false};
    {
      std::lock_guard lock(mutex_);
      received_.push_back(req);
      auto s = script_.find(key);
      if (s != script_.end() && !s->second.empty()) {
        reply = s->second.front();
        s->second.pop_front();
      } else if (auto st = standing_.find(key); st != standing_.end()) {
        reply = st->second;
      }
    }
    if (reply.drop) return false;
    const std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                            " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                            (closeAfter ? "\r\nConnection: close" : "\r\nConnection: keep-alive") +
                            "\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < out.size()) {
      const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return !closeAfter;
  }

  int fd_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, std::deque<Reply>> script_;
  std::map<std::string, Reply> standing_;
  std::vector<Request> received_;
  std::vector<Connection> connections_;  // the serving thread's own
  std::atomic<int> accepted_{0};
};

}  // namespace plonq::test
