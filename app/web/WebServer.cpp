#include "app/web/WebServer.h"

#include <httplib.h>

#include "app/web/Assets.h"
#include "app/web/Token.h"
#include "app/web/WebDesktop.h"

namespace deskside::web {

using nlohmann::json;

namespace {

/// A stream waits this long for a new snapshot before it sends a keep-alive comment, which is
/// also how a stream whose page has gone finds out and frees its thread.
constexpr auto kKeepAlive = std::chrono::seconds(5);
constexpr int kThreads = 32;
constexpr int kMaxStreams = 8;

void sendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& why) {
  sendJson(res, status, {{"error", why}});
}

/// The words of an answer (none when it gives none); nullopt when "words" is no list of texts.
std::optional<std::vector<std::string>> answerWords(const json& body) {
  std::vector<std::string> words;
  if (!body.contains("words")) return words;
  if (!body["words"].is_array()) return std::nullopt;
  for (const json& w : body["words"]) {
    if (!w.is_string()) return std::nullopt;
    words.push_back(w.get<std::string>());
  }
  return words;
}

}  // namespace

WebServer::WebServer(WebDesktop& desk, std::string token)
    : desk_(desk), token_(std::move(token)), http_(std::make_unique<httplib::Server>()) {
  // Each open stream holds a thread, and so does each connection the browser keeps open
  // between requests; the streams are limited so that posts always find a thread.
  http_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  http_->set_payload_max_length(1 << 20);
  // Small answers go out at once rather than waiting to be joined with the next write.
  http_->set_tcp_nodelay(true);
  http_->set_default_headers({{"Cache-Control", "no-store"},
                              {"X-Content-Type-Options", "nosniff"},
                              {"Referrer-Policy", "no-referrer"},
                              {"X-Frame-Options", "DENY"}});
  routes();
}

WebServer::~WebServer() { stop(); }

int WebServer::bind(int port) {
  if (port == 0) port_ = http_->bind_to_any_port("127.0.0.1");
  else port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
  return port_;
}

bool WebServer::listen() { return http_->listen_after_bind(); }

void WebServer::stop() {
  desk_.board().close();
  if (http_) http_->stop();
}

std::string WebServer::address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

void WebServer::routes() {
  using Req = const httplib::Request&;
  using Res = httplib::Response&;
  http_->set_pre_routing_handler([this](Req req, Res res) {
    return admitted(req, res) ? httplib::Server::HandlerResponse::Unhandled : httplib::Server::HandlerResponse::Handled;
  });
  http_->Get("/", [this](Req, Res res) { page(res); });
  http_->Get(R"(/assets/([A-Za-z0-9_.-]+))", [](Req req, Res res) { asset(req, res); });
  http_->Get("/favicon.ico", [](Req, Res res) { res.status = 204; });
  http_->Get("/state", [this](Req, Res res) { state(res); });
  http_->Get("/events", [this](Req, Res res) { events(res); });
  http_->Post("/gesture", [this](Req req, Res res) { gesture(req, res); });
  http_->Post("/answer", [this](Req req, Res res) { answer(req, res); });
}

bool WebServer::admitted(const httplib::Request& req, httplib::Response& res) const {
  RequestFacts f;
  f.tokenParam = req.get_param_value("token");
  f.tokenHeader = req.get_header_value("X-Deskside-Token");
  f.cookie = req.get_header_value("Cookie");
  f.origin = req.get_header_value("Origin");
  f.host = req.get_header_value("Host");
  Verdict v = checkRequest(f, token_, port_);
  if (v == Verdict::allowed) return true;
  res.status = 403;
  res.set_content(verdictText(v), "text/plain; charset=utf-8");
  return false;
}

void WebServer::page(httplib::Response& res) const {
  const Asset* page = findAsset("index.html");
  if (!page) return sendError(res, 500, "the page is not built into this program");
  // The token moves from the address into a cookie, so that the page's own requests (and
  // a reload without the query) carry it.
  res.set_header("Set-Cookie", tokenCookieName(port_) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
  res.set_header("Content-Security-Policy",
                 "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; "
                 "connect-src 'self'; frame-ancestors 'none'");
  res.set_content(std::string(page->body), std::string(page->type));
}

void WebServer::asset(const httplib::Request& req, httplib::Response& res) {
  // Only names in the built-in table are answered; the name never reaches the file system.
  const Asset* a = findAsset(req.matches[1].str());
  if (!a || a->name == "index.html") return sendError(res, 404, "no such file");
  res.set_content(std::string(a->body), std::string(a->type));
}

void WebServer::state(httplib::Response& res) {
  auto [version, text] = desk_.board().current();
  res.set_header("X-Snapshot-Version", std::to_string(version));
  res.set_content(text, "application/json");
}

void WebServer::events(httplib::Response& res) {
  if (++streams_ > kMaxStreams) {
    --streams_;
    return sendError(res, 503, "too many pages are open on this desktop");
  }
  res.set_chunked_content_provider("text/event-stream", [this, seen = -1L](std::size_t, httplib::DataSink& sink) mutable {
    auto [version, text] = desk_.board().waitNewer(seen, kKeepAlive);
    if (desk_.board().closed()) {
      sink.done();
      return false;
    }
    std::string msg;
    if (version != seen) {
      seen = version;
      msg = "id: " + std::to_string(version) + "\ndata: " + text + "\n\n";
    } else {
      msg = ": idle\n\n";
    }
    return sink.write(msg.data(), msg.size());
  }, [this](bool) { --streams_; });
}

void WebServer::gesture(const httplib::Request& req, httplib::Response& res) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded()) return sendError(res, 400, "the gesture is not JSON");
  if (!body.is_array()) body = json::array({body});
  for (const json& g : body)
    if (!g.is_object() || !g.contains("op") || !g["op"].is_string())
      return sendError(res, 400, "each gesture is an object with an \"op\"");
  std::size_t queued = 0;
  for (json& g : body) {
    if (!desk_.submit(std::move(g))) break;
    ++queued;
  }
  if (queued < body.size())
    return sendJson(res, 503, {{"error", "the desktop is not keeping up; gestures were dropped"}, {"queued", queued}});
  sendJson(res, 202, {{"queued", queued}});
}

void WebServer::answer(const httplib::Request& req, httplib::Response& res) {
  json body = json::parse(req.body, nullptr, false);
  if (!body.is_object() || !body.contains("id") || !body["id"].is_number_integer())
    return sendError(res, 400, "an answer is an object with the dialog's \"id\"");
  const long id = body["id"].get<long>();
  std::optional<std::string> why;
  if (body.value("dismiss", false)) {
    why = desk_.dismiss(id);
  } else {
    std::optional<std::vector<std::string>> words = answerWords(body);
    if (!words) return sendError(res, 400, "\"words\" is a list of texts");
    why = desk_.answer(id, *words);
  }
  if (why) return sendError(res, 409, *why);
  sendJson(res, 200, {{"answered", id}});
}

}  // namespace deskside::web
