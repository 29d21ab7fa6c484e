#include "app/web/WebServer.h"

#include <httplib.h>

#include "app/web/Assets.h"
#include "app/web/GestureCheck.h"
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
/// The most a post may carry: twice the largest batch of gestures the page sends.
constexpr std::size_t kMaxBody = 1 << 20;
/// The snapshot is sent as it is: the server answers on the loopback only, where compressing
/// megabytes costs far more time than sending them (the library compresses "application/json"
/// at its slowest level when the browser takes Brotli, and leaves this type alone).
constexpr const char* kJson = "application/json; charset=utf-8";

/// No gesture or answer nests deeper than this (a post, a gesture, its list of places, a place).
constexpr int kMaxDepth = 32;

/// What a post holds: its JSON, discarded when it is no JSON. A post nested deeper than any
/// gesture sets tooDeep and is not parsed: copying or printing such a value takes a step of the
/// stack for each level, and a body within the cap holds hundreds of thousands of them. The
/// depth is counted on the text first, in one pass: the parser's own per-value callback made a
/// post of ten thousand gestures many times slower to read.
json parsePost(const std::string& text, bool& tooDeep) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) {
        tooDeep = true;
        return json(json::value_t::discarded);
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  tooDeep = false;
  return json::parse(text, nullptr, false);
}

const std::string kTooDeep = "the post nests deeper than " + std::to_string(kMaxDepth) + " lists or objects";

void sendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), kJson);
}

void sendError(httplib::Response& res, int status, const std::string& why) {
  sendJson(res, status, {{"error", why}});
}

/// Whether the request carries a body the server would read.
bool hasBody(const httplib::Request& req) {
  if (req.has_header("Transfer-Encoding")) return true;
  const std::string n = req.get_header_value("Content-Length");
  return !n.empty() && n.find_first_not_of('0') != std::string::npos;
}

/// Reads the body through the content reader, a piece at a time, and stops reading once it
/// passes kMaxBody, chunked or not, so that an endless body never fills the memory. nullopt,
/// with the refusal written, when it was too long or broken off.
std::optional<std::string> readBody(const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
  if (req.is_multipart_form_data()) {
    sendError(res, 415, "posts to this desktop are JSON");
    return std::nullopt;
  }
  std::string body;
  bool tooLong = false;
  const bool whole = reader([&](const char* data, std::size_t n) {
    if (body.size() + n > kMaxBody) {
      tooLong = true;
      return false;
    }
    body.append(data, n);
    return true;
  });
  if (whole && !tooLong) return body;
  // What is left of the body is never read: the connection is closed after the answer.
  res.set_header("Connection", "close");
  if (tooLong || res.status == 413)
    sendError(res, 413, "a post to this desktop holds at most " + std::to_string(kMaxBody) + " bytes");
  else
    sendError(res, 400, "the post's body was broken off");
  return std::nullopt;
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
  http_->set_payload_max_length(kMaxBody);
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
  using Reader = const httplib::ContentReader&;
  http_->set_pre_routing_handler([this](Req req, Res res) {
    return admitted(req, res) && bodyExpected(req, res) ? httplib::Server::HandlerResponse::Unhandled
                                                        : httplib::Server::HandlerResponse::Handled;
  });
  http_->Get("/", [this](Req, Res res) { page(res); });
  http_->Get(R"(/assets/([A-Za-z0-9_.-]+))", [](Req req, Res res) { asset(req, res); });
  http_->Get("/favicon.ico", [](Req, Res res) { res.status = 204; });
  http_->Get("/state", [this](Req, Res res) { state(res); });
  http_->Get("/events", [this](Req, Res res) { events(res); });
  http_->Post("/gesture", [this](Req req, Res res, Reader r) {
    if (auto body = readBody(req, res, r)) gesture(*body, res);
  });
  http_->Post("/answer", [this](Req req, Res res, Reader r) {
    if (auto body = readBody(req, res, r)) answer(*body, res);
  });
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

bool WebServer::bodyExpected(const httplib::Request& req, httplib::Response& res) {
  // The library reads the body of any other request whole before it answers; only the two
  // posts read theirs, and through readBody.
  const bool post = req.method == "POST" && (req.path == "/gesture" || req.path == "/answer");
  if (post || !hasBody(req)) return true;
  res.set_header("Connection", "close");
  sendError(res, req.method == "POST" ? 404 : 405, "only the gesture and answer posts carry a body here");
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
  res.set_content(text, kJson);
}

void WebServer::events(httplib::Response& res) {
  if (++streams_ > kMaxStreams) {
    --streams_;
    return sendError(res, 503, "too many pages are open on this desktop");
  }
  res.set_chunked_content_provider("text/event-stream", [this, seen = -1L](std::size_t, httplib::DataSink& sink) mutable {
    auto messages = desk_.board().waitNewer(seen, kKeepAlive);
    if (desk_.board().closed()) {
      sink.done();
      return false;
    }
    std::string msg;
    for (auto& [version, text] : messages) {
      seen = version;
      msg += "id: " + std::to_string(version) + "\ndata: " + text + "\n\n";
    }
    if (messages.empty()) msg = ": idle\n\n";
    return sink.write(msg.data(), msg.size());
  }, [this](bool) { --streams_; });
}

void WebServer::gesture(const std::string& text, httplib::Response& res) {
  bool tooDeep = false;
  json body = parsePost(text, tooDeep);
  if (tooDeep) return sendError(res, 400, kTooDeep);
  if (body.is_discarded()) return sendError(res, 400, "the gesture is not JSON");
  if (!body.is_array()) body = json::array({body});
  // A post is taken whole or not at all: each gesture is checked before any is queued.
  if (body.size() > WebDesktop::kMaxQueued)
    return sendError(res, 413, "a post holds at most " + std::to_string(WebDesktop::kMaxQueued) + " gestures");
  for (std::size_t i = 0; i < body.size(); ++i)
    if (auto why = checkGesture(body[i]))
      return sendError(res, 400, body.size() == 1 ? *why : "gesture " + std::to_string(i + 1) + ": " + *why);
  const std::size_t n = body.size();
  if (!desk_.submit(std::move(body.get_ref<json::array_t&>())))
    return sendJson(res, 503, {{"error", "the desktop is not keeping up; nothing of this post was queued"}, {"queued", 0}});
  sendJson(res, 202, {{"queued", n}});
}

void WebServer::answer(const std::string& text, httplib::Response& res) {
  bool tooDeep = false;
  json body = parsePost(text, tooDeep);
  if (tooDeep) return sendError(res, 400, kTooDeep);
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
