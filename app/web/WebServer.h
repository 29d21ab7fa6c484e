// The HTTP side of `deskside serve`: the page and its files from the built-in assets, the
// snapshot stream (Server-Sent Events), and the gesture and answer posts. Every request is
// checked first (Token.h) and refused with 403 unless it carries the token and names this
// server; the server listens on 127.0.0.1 only.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace deskside::web {

class WebDesktop;

class WebServer {
 public:
  WebServer(WebDesktop& desk, std::string token);
  ~WebServer();

  /// Binds 127.0.0.1 on this port (0: any free port). Returns the port, or -1 when it cannot
  /// be bound.
  int bind(int port);
  /// Serves until stop(); returns false when it could not serve.
  bool listen();
  /// Stops serving (from any thread); listen() returns.
  void stop();

  int port() const { return port_; }
  /// Pages following the desktop now (their event streams open).
  int pagesOpen() const { return streams_; }
  /// The address to open, with the token.
  std::string address() const;

 private:
  void routes();
  // The routes, one handler each.
  /// The token and the server's own Host and Origin, before any route: false, with the 403
  /// written, when the request is refused.
  bool admitted(const httplib::Request& req, httplib::Response& res) const;
  /// False, with the refusal written, when a request other than the posts carries a body.
  static bool bodyExpected(const httplib::Request& req, httplib::Response& res);
  void page(httplib::Response& res) const;
  static void asset(const httplib::Request& req, httplib::Response& res);
  void state(httplib::Response& res);
  void events(httplib::Response& res);
  /// The posts, given their bodies as read (capped) by the route.
  void gesture(const std::string& body, httplib::Response& res);
  void answer(const std::string& body, httplib::Response& res);

  WebDesktop& desk_;
  std::string token_;
  int port_ = -1;
  std::atomic<int> streams_{0};  ///< event streams open now
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace deskside::web
