// The web desktop end to end over HTTP: what is refused, the built-in files, a gesture going
// through the desktop's thread into the snapshot, a question waiting on the page's answer
// while the server goes on answering, and the clipboard handed to the page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "app/web/WebDesktop.h"
#include "app/web/WebServer.h"
#include "frame/Clipboard.h"
#include "frame/Interaction.h"
#include "frame/UIObject.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A tool window with two buttons: one asks a question and reports the answer on the status
/// line, one puts a text on the clipboard.
class AskTool : public Tool {
 public:
  ToolWindow build() override {
    ToolWindow w;
    w.layout.title = "Asker";
    w.layout.width = w.layout.pageWidth = 3000;
    w.layout.height = w.layout.pageHeight = 1500;
    w.layout.objects.push_back(LayoutObject::placed("Button", "ask", "", 150, 150, 1200, 400));
    w.layout.objects.back().text = "Ask";
    w.layout.objects.push_back(LayoutObject::placed("Button", "copy", "", 1500, 150, 1200, 400));
    w.layout.objects.back().text = "Copy";
    w.on("ask", EventKind::pushButton, [](Event&) { message("answered " + msgQuestion("Sure?", "Really do it?")); });
    w.on("copy", EventKind::pushButton, [](Event&) { writeToClip("setPosition(1,2,3,4)"); });
    // A timer that only reads, as a polling tool does on most of its ticks.
    w.on("ask", EventKind::open, [](Event& e) { e.target().setTimer(20); });
    w.on("ask", EventKind::timer, [](Event& e) { e.target().getPropertyAsString("Name"); });
    return w;
  }
};

const char* kForm = R"json({
  "format": 1, "kind": "form", "title": "Orders", "mode": "design",
  "position": {"x": 0, "y": 0, "w": 6000, "h": 4500},
  "object": {"class": "Form", "name": "#Form1", "children": [
    {"class": "Page", "name": "#Page2", "children": [
      {"class": "Field", "name": "OrderNo", "properties": {"Position": "(300,300)"}}
    ]}
  ]}
})json";

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path() / "forms");
    std::ofstream(tmp.path() / "forms" / "orders.json") << kForm;
    WebDesktopOptions o;
    o.desktop.workDir = tmp.path() / "work";
    fs::create_directories(o.desktop.workDir);
    o.files = {tmp.path() / "forms" / "orders.json"};
    o.dirs = {tmp.path() / "forms"};
    o.setup = [](Desktop& d) { d.openTool("ASKER", std::make_unique<AskTool>()); };
    desk = std::make_unique<WebDesktop>(o);
    server = std::make_unique<WebServer>(*desk, token);
    port = server->bind(0);
    ASSERT_GT(port, 0);
    desk->start();
    listener = std::thread([this] { server->listen(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    for (int i = 0; i < 200 && !client->Get("/favicon.ico?token=" + token); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    server->stop();
    listener.join();
    desk->stop();
  }

  httplib::Headers withToken() const { return {{"X-Deskside-Token", token}}; }

  json state() {
    auto r = client->Get("/state", withToken());
    EXPECT_TRUE(r);
    return r ? json::parse(r->body) : json();
  }

  /// Polls the snapshot until pred holds (the desktop's thread works on its own time).
  json waitFor(const std::function<bool(const json&)>& pred) {
    for (int i = 0; i < 500; ++i) {
      json s = state();
      if (pred(s)) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the snapshot never came: " << state().dump();
    return state();
  }

  int post(const std::string& path, const json& body) {
    auto r = client->Post(path, withToken(), body.dump(), "application/json");
    return r ? r->status : -1;
  }

  static const json* window(const json& s, const std::string& title) {
    for (const json& w : s["desk"]["windows"])
      if (w["title"] == title) return &w;
    return nullptr;
  }

  testing::TempDir tmp;
  std::string token = "00112233445566778899aabbccddeeff";
  std::unique_ptr<WebDesktop> desk;
  std::unique_ptr<WebServer> server;
  std::unique_ptr<httplib::Client> client;
  std::thread listener;
  int port = 0;
};

TEST_F(WebServerTest, RefusesRequestsWithoutTheTokenOrFromElsewhere) {
  struct Case {
    std::string path;
    httplib::Headers headers;
    int status;
  };
  const std::string cookie = "deskside_token_" + std::to_string(port) + "=" + token;
  const Case cases[] = {
      {"/", {}, 403},
      {"/state", {}, 403},
      {"/events", {}, 403},
      {"/assets/app.js", {}, 403},
      {"/?token=wrong", {}, 403},
      {"/?token=" + token, {}, 200},
      {"/state", {{"Cookie", cookie}}, 200},
      {"/state", {{"X-Deskside-Token", token}, {"Origin", "http://evil.example"}}, 403},
      {"/state", {{"X-Deskside-Token", token}, {"Host", "evil.example:" + std::to_string(port)}}, 403},
      {"/assets/app.js?token=" + token, {}, 200},
      {"/assets/style.css?token=" + token, {}, 200},
      {"/assets/nothing.js?token=" + token, {}, 404},
      {"/assets/..%2FCMakeLists.txt?token=" + token, {}, 404},
      {"/../CMakeLists.txt?token=" + token, {}, 404},
      {"/CMakeLists.txt?token=" + token, {}, 404},
  };
  for (const Case& c : cases) {
    auto r = client->Get(c.path, c.headers);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
  }
  auto gesture = client->Post("/gesture", R"({"op":"front","title":"Orders"})", "application/json");
  ASSERT_TRUE(gesture);
  EXPECT_EQ(gesture->status, 403);
}

TEST_F(WebServerTest, ThePageSetsTheTokenCookieAndIsServedFromBuiltInFiles) {
  auto r = client->Get("/?token=" + token);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get_header_value("Set-Cookie"),
            "deskside_token_" + std::to_string(port) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_NE(r->body.find("/assets/app.js"), std::string::npos);
  EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
}

TEST_F(WebServerTest, GesturesRunInOrderAndShowInTheSnapshot) {
  json s = state();
  ASSERT_TRUE(window(s, "Orders"));
  EXPECT_EQ((*window(s, "Orders"))["file"], fs::weakly_canonical(tmp.path() / "forms" / "orders.json").string());
  json batch = json::array({{{"op", "select"}, {"title", "Orders"}, {"objs", {"OrderNo"}}},
                            {{"op", "place"}, {"title", "Orders"}, {"objs", {{{"obj", "OrderNo"}, {"x", 600}, {"y", 450}}}}}});
  EXPECT_EQ(post("/gesture", batch), 202);
  s = waitFor([](const json& s) {
    const json* w = window(s, "Orders");
    return w && w->at("selection") == json::array({"#Page2.OrderNo"}) && w->at("objects")[1]["rel"] == json::array({600, 450});
  });
  // A gesture that cannot be carried out comes back as a notice, and the desktop goes on.
  EXPECT_EQ(post("/gesture", {{"op", "select"}, {"title", "Nowhere"}, {"objs", json::array()}}), 202);
  s = waitFor([](const json& s) { return s["ui"]["notice"]["text"] == "no window titled \"Nowhere\""; });
  EXPECT_EQ(post("/gesture", "not a gesture"), 400);
}

TEST_F(WebServerTest, AQuestionWaitsForThePageWhileTheServerGoesOn) {
  EXPECT_EQ(post("/gesture", {{"op", "press"}, {"title", "Asker"}, {"obj", "ask"}}), 202);
  json s = waitFor([](const json& s) { return !s["ui"]["dialog"].is_null(); });
  const json& d = s["ui"]["dialog"];
  EXPECT_EQ(d["kind"], "answer");
  EXPECT_EQ(d["title"], "Sure?");
  EXPECT_EQ(d["text"], "Really do it?");
  // The desktop's thread waits; the server still answers, and refuses a malformed answer.
  EXPECT_EQ(post("/answer", {{"id", d["id"]}, {"words", {"Maybe"}}}), 409);
  EXPECT_EQ(post("/answer", {{"id", 9999}, {"words", {"Yes"}}}), 409);
  EXPECT_EQ(post("/answer", {{"id", d["id"]}, {"words", {"Yes"}}}), 200);
  s = waitFor([](const json& s) { return s["desk"]["status"] == "answered Yes"; });
  EXPECT_TRUE(s["ui"]["dialog"].is_null());
  // Dismissed, a question is answered No.
  EXPECT_EQ(post("/gesture", {{"op", "press"}, {"title", "Asker"}, {"obj", "ask"}}), 202);
  s = waitFor([](const json& s) { return !s["ui"]["dialog"].is_null(); });
  EXPECT_EQ(post("/answer", {{"id", s["ui"]["dialog"]["id"]}, {"dismiss", true}}), 200);
  waitFor([](const json& s) { return s["desk"]["status"] == "answered No"; });
}

// The server stopping asks the page about the forms left modified, and hears the page's answer
// only for that question: an answer to an earlier one does not end the wait.
TEST_F(WebServerTest, AStopAsksThePageAboutTheModifiedFormsAndHearsItsAnswer) {
  EXPECT_TRUE(desk->askToStop().empty()) << "nothing modified, nothing to ask";
  EXPECT_FALSE(state()["ui"].contains("stopping"));
  EXPECT_EQ(post("/gesture", {{"op", "place"}, {"title", "Orders"}, {"objs", {{{"obj", "OrderNo"}, {"x", 600}, {"y", 450}}}}}), 202);
  waitFor([](const json& s) { return window(s, "Orders")->at("design")["modified"] == true; });
  EXPECT_EQ(desk->askToStop(), std::vector<std::string>{"Orders"});
  const json stopping = state()["ui"]["stopping"];
  EXPECT_EQ(stopping["forms"], json::array({"Orders"}));
  const long seq = stopping["seq"].get<long>();
  const long ran = desk->executed();
  EXPECT_EQ(post("/gesture", {{"op", "stopAnswered"}, {"seq", seq - 1}}), 202);
  for (int i = 0; i < 500 && desk->executed() == ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(desk->stopAnswered());
  EXPECT_EQ(post("/gesture", {{"op", "stopAnswered"}, {"seq", seq}}), 202);
  for (int i = 0; i < 500 && !desk->stopAnswered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(desk->stopAnswered());
}

// The page closes a form after Save only if the save was made: a refused one (the file written
// by another program, and the developer saying not to write over it) keeps the changes open.
TEST_F(WebServerTest, ACloseAfterASaveThatWasNotMadeKeepsTheFormOpen) {
  EXPECT_EQ(post("/gesture", {{"op", "place"}, {"title", "Orders"}, {"objs", {{{"obj", "OrderNo"}, {"x", 600}, {"y", 450}}}}}), 202);
  EXPECT_EQ(post("/gesture", {{"op", "close"}, {"title", "Orders"}, {"ifSaved", true}}), 202);
  json s = waitFor([](const json& s) { return s["desk"]["status"] == "Orders is not saved, and stays open"; });
  EXPECT_TRUE(window(s, "Orders"));
  EXPECT_EQ(post("/gesture", {{"op", "close"}, {"title", "Orders"}}), 202);
  waitFor([](const json& s) { return !window(s, "Orders"); });
}

// The Forms menu lists the form files of the allowed directories: a form saved under a new
// name is there at once, as one saved over its own file is.
TEST_F(WebServerTest, AFormSavedAsANewFileIsListedWithTheFormFiles) {
  const std::string made = fs::weakly_canonical(tmp.path() / "forms" / "copy.json").string();
  EXPECT_EQ(state()["ui"]["forms"], json::array({fs::weakly_canonical(tmp.path() / "forms" / "orders.json").string()}));
  EXPECT_EQ(post("/gesture", {{"op", "saveAs"}, {"title", "Orders"}, {"path", "copy.json"}}), 202);
  json s = waitFor([&](const json& s) { return window(s, "Orders")->value("file", "") == made; });
  EXPECT_TRUE(fs::exists(made));
  const json forms = s["ui"]["forms"];
  EXPECT_TRUE(std::find(forms.begin(), forms.end(), made) != forms.end()) << forms.dump();
}

TEST_F(WebServerTest, ClipboardWritesAndBoxesReachThePage) {
  EXPECT_EQ(post("/gesture", {{"op", "press"}, {"title", "Asker"}, {"obj", "copy"}}), 202);
  waitFor([](const json& s) { return s["ui"]["clipboard"]["text"] == "setPosition(1,2,3,4)"; });
  EXPECT_EQ(post("/gesture", {{"op", "openForm"}, {"path", (tmp.path() / "orders.json").string()}}), 202);
  json s = waitFor([](const json& s) { return s["ui"]["notice"]["seq"] != 0; });
  EXPECT_NE(s["ui"]["notice"]["text"].get<std::string>().find("not a form file in a directory"), std::string::npos);
}

TEST_F(WebServerTest, TheEventStreamSendsTheSnapshotAndItsChanges) {
  std::vector<std::string> events;
  httplib::Client sse("127.0.0.1", port);
  sse.set_read_timeout(std::chrono::seconds(10));
  std::thread mover([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    post("/gesture", {{"op", "select"}, {"title", "Orders"}, {"objs", {"OrderNo"}}});
  });
  std::string buffer;
  sse.Get("/events?token=" + token, [&](const char* data, std::size_t n) {
    buffer.append(data, n);
    for (auto end = buffer.find("\n\n"); end != std::string::npos; end = buffer.find("\n\n")) {
      std::string ev = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      if (ev.rfind("id: ", 0) == 0) events.push_back(ev);
    }
    return events.size() < 2;  // the first snapshot, then the one with the selection
  });
  mover.join();
  ASSERT_EQ(events.size(), 2u);
  auto body = [](const std::string& ev) { return json::parse(ev.substr(ev.find("data: ") + 6)); };
  EXPECT_EQ((*window(body(events[0]), "Orders"))["selection"], json::array());
  // Then only what changed: the form's own state, without its objects.
  const json change = body(events[1])["patch"]["desk"];
  ASSERT_EQ(change["windows"].size(), 1u);
  EXPECT_EQ(change["windows"][0]["head"]["title"], "Orders");
  EXPECT_EQ(change["windows"][0]["head"]["selection"], json::array({"#Page2.OrderNo"}));
  EXPECT_FALSE(change["windows"][0].contains("objects"));
}

}  // namespace
}  // namespace deskside::web

namespace deskside::web {
namespace {

TEST_F(WebServerTest, OpenStreamsAreLimitedSoThatPostsAlwaysFindAThread) {
  std::atomic<int> started{0};
  std::vector<std::thread> streams;
  for (int i = 0; i < 8; ++i)
    streams.emplace_back([&] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(std::chrono::seconds(30));
      bool counted = false;
      c.Get("/events?token=" + token, [&](const char*, std::size_t) {
        if (!counted) ++started;
        counted = true;
        return true;
      });
    });
  for (int i = 0; i < 500 && started < 8; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(started, 8);
  auto ninth = client->Get("/events?token=" + token);
  ASSERT_TRUE(ninth);
  EXPECT_EQ(ninth->status, 503);
  EXPECT_EQ(post("/gesture", {{"op", "front"}, {"title", "Orders"}}), 202);
  // Stopping the server ends the streams.
  server->stop();
  for (auto& t : streams) t.join();
}

}  // namespace
}  // namespace deskside::web

namespace deskside::web {
namespace {

/// The server's resident memory, in bytes (the server runs in this process).
long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

struct ChunkedPost {
  std::size_t sent = 0;  ///< body bytes written before the server answered or closed
  std::string answer;
};

/// Posts a chunked body of `total` bytes over a plain socket, a 64 KiB chunk at a time, and
/// stops as soon as the server answers (or closes), the way a client sees a refusal.
ChunkedPost postChunked(int port, const std::string& token, std::size_t total) {
  ChunkedPost out;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return out;
  const std::string head = "POST /gesture HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                           "\r\nX-Deskside-Token: " + token +
                           "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
  ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  const std::string piece(64 * 1024, ' ');
  char hex[32];
  std::snprintf(hex, sizeof hex, "%zx\r\n", piece.size());
  const std::string chunk = hex + piece + "\r\n";
  while (out.sent < total) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) break;  // the server has answered
    if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
    out.sent += piece.size();
  }
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) > 0) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) out.answer.assign(buf, std::size_t(n));
  }
  ::close(fd);
  return out;
}

TEST_F(WebServerTest, AChunkedBodyIsRefusedAtTheCapWhileItIsRead) {
  const long before = residentBytes();
  ChunkedPost r = postChunked(port, token, 50u << 20);
  EXPECT_EQ(r.answer.rfind("HTTP/1.1 413", 0), 0u) << r.answer;
  // The server stopped reading long before the end; what was written past the cap went
  // into the sockets' buffers, not into the server.
  EXPECT_LT(r.sent, 50u << 20);
  EXPECT_LT(residentBytes() - before, 8L << 20);
  // The server goes on answering.
  EXPECT_EQ(post("/gesture", {{"op", "front"}, {"title", "Orders"}}), 202);
}

TEST_F(WebServerTest, OnlyTheTwoPostsReadABody) {
  struct Case {
    std::string method, path;
    int status;
  };
  const Case cases[] = {{"PUT", "/gesture", 405}, {"DELETE", "/state", 405}, {"PATCH", "/answer", 405},
                        {"POST", "/state", 404}, {"POST", "/elsewhere", 404}};
  for (const Case& c : cases) {
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.headers = withToken();
    req.body = std::string(1000, 'x');
    req.set_header("Content-Type", "text/plain");
    auto r = client->send(req);
    ASSERT_TRUE(r) << c.method << " " << c.path;
    EXPECT_EQ(r->status, c.status) << c.method << " " << c.path;
  }
}

// A post nested far deeper than any gesture or answer is refused as it is read: copying or
// printing such a value takes a step of the stack for each level, and 100,000 levels (200 KB
// of brackets, well inside the body's cap) ran the server's thread out of stack.
TEST_F(WebServerTest, APostNestedDeeperThanAnyGestureIsRefusedAndTheServerGoesOn) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string posts[][2] = {{"/gesture", R"({"op":"select","title":"Orders","objs":)" + deep + "}"},
                                  {"/gesture", R"({"op":"newForm","kind":"form","more":)" + deep + "}"},
                                  {"/gesture", "[" + deep + "]"},
                                  {"/answer", R"({"id":1,"words":)" + deep + "}"}};
  for (const auto& p : posts) {
    auto r = client->Post(p[0], withToken(), p[1], "application/json");
    ASSERT_TRUE(r) << p[0] << " " << p[1].substr(0, 60);
    EXPECT_EQ(r->status, 400) << p[1].substr(0, 60);
    EXPECT_NE(r->body.find("nests deeper than"), std::string::npos) << r->body;
  }
  EXPECT_EQ(desk->queued(), 0u);
  EXPECT_EQ(post("/gesture", {{"op", "front"}, {"title", "Orders"}}), 202);
}

TEST_F(WebServerTest, AGestureOutsideTheHostsRangeIsRefusedAndNothingOfItsPostRuns) {
  const json start = state();
  const json place = (*window(start, "Orders"))["place"];
  for (double x : {1e300, 99999999.0}) {
    auto r = client->Post("/gesture", withToken(),
                          json({{"op", "move"}, {"title", "Orders"}, {"x", x}, {"y", 0}, {"w", 6000}, {"h", 4500}}).dump(),
                          "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << x;
    EXPECT_NE(r->body.find("outside -1000000 to 1000000 twips"), std::string::npos) << r->body;
  }
  // A good gesture before a bad one in the same post is not run either.
  json batch = json::array({{{"op", "select"}, {"title", "Orders"}, {"objs", {"OrderNo"}}},
                            {{"op", "move"}, {"title", "Orders"}, {"x", 1e300}, {"y", 0}, {"w", 1}, {"h", 1}}});
  EXPECT_EQ(post("/gesture", batch), 400);
  EXPECT_EQ(desk->queued(), 0u);
  EXPECT_EQ(post("/gesture", {{"op", "front"}, {"title", "Orders"}}), 202);
  waitFor([&](const json&) { return desk->queued() == 0; });
  const json now = state();
  EXPECT_EQ((*window(now, "Orders"))["place"], place);
  EXPECT_EQ((*window(now, "Orders"))["selection"], json::array());
}

TEST_F(WebServerTest, APostOverTheQueuesCapChangesNothing) {
  const long ran = desk->executed();
  json batch = json::array();
  for (std::size_t i = 0; i < WebDesktop::kMaxQueued + 2000; ++i)
    batch.push_back({{"op", "select"}, {"title", "Orders"}, {"objs", {"OrderNo"}}});
  EXPECT_EQ(post("/gesture", batch), 413);
  EXPECT_EQ(desk->queued(), 0u);
  EXPECT_EQ(desk->executed(), ran);
  EXPECT_EQ((*window(state(), "Orders"))["selection"], json::array());
}

TEST_F(WebServerTest, AQueueThatCannotTakeTheWholePostTakesNoneOfIt) {
  // The desktop waits on a question, so the queue fills and stays full.
  EXPECT_EQ(post("/gesture", {{"op", "press"}, {"title", "Asker"}, {"obj", "ask"}}), 202);
  json s = waitFor([](const json& s) { return !s["ui"]["dialog"].is_null(); });
  json batch = json::array();
  for (std::size_t i = 0; i < WebDesktop::kMaxQueued - 10; ++i) batch.push_back({{"op", "front"}, {"title", "Orders"}});
  EXPECT_EQ(post("/gesture", batch), 202);
  batch.erase(batch.begin() + 20, batch.end());
  EXPECT_EQ(post("/gesture", batch), 503);
  EXPECT_EQ(desk->queued(), WebDesktop::kMaxQueued - 10);
  EXPECT_EQ(post("/answer", {{"id", s["ui"]["dialog"]["id"]}, {"words", {"No"}}}), 200);
}

TEST_F(WebServerTest, AnIdleDesktopMakesNoSnapshotsWhileItsTimersTick) {
  // Let the start-up settle (the first ticks may show something), then watch.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long made = desk->snapshotsMade();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(desk->snapshotsMade(), made);
  // A gesture that changes what is shown is drawn at once.
  EXPECT_EQ(post("/gesture", {{"op", "select"}, {"title", "Orders"}, {"objs", {"OrderNo"}}}), 202);
  waitFor([](const json& s) { return (*window(s, "Orders"))["selection"] == json::array({"#Page2.OrderNo"}); });
  EXPECT_GT(desk->snapshotsMade(), made);
}

TEST_F(WebServerTest, TheSnapshotIsSentUncompressedEvenToABrotliBrowser) {
  httplib::Headers h = withToken();
  h.emplace("Accept-Encoding", "br, gzip, deflate");
  client->set_decompress(false);
  auto r = client->Get("/state", h);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get_header_value("Content-Encoding"), "");
  EXPECT_NO_THROW(json::parse(r->body));
}

}  // namespace
}  // namespace deskside::web
