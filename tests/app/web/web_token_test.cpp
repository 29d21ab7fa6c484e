// Who the web desktop lets in: the token in the query, the header or the port's own cookie,
// and only with this server's Host and Origin (another site's page, or a DNS name rebound to
// 127.0.0.1, must be refused even when it somehow has the token).
#include <gtest/gtest.h>

#include <regex>

#include "app/web/Token.h"

namespace deskside::web {
namespace {

// Checks the three pieces of the web desktop's entry control: makeToken, sameSecret and
// checkRequest. The last gets the facts of one request together with the server's token and port,
// and answers with a Verdict that says whether the token, the Origin or the Host was at fault. Its
// cases sit in a table in which each refused row departs from an accepted request in one respect,
// so that the verdict can have only that cause.
const std::string kToken = "0123456789abcdef0123456789abcdef";
constexpr int kPort = 8765;

TEST(WebToken, IsThirtyTwoHexDigitsAndNewEachTime) {
  std::string a = makeToken(), b = makeToken();
  // regex_match must cover the whole text, so a token of 31 or 33 digits fails as well.
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}"))) << a;
  EXPECT_NE(a, b);
}

TEST(WebToken, SameSecretComparesWholeTexts) {
  EXPECT_TRUE(sameSecret(kToken, kToken));
  EXPECT_FALSE(sameSecret(kToken, kToken.substr(0, 31)));
  // Same length and equal up to the last digit, so a comparison that stops early would pass it.
  EXPECT_FALSE(sameSecret(kToken, kToken.substr(0, 31) + "0"));
  EXPECT_FALSE(sameSecret("", kToken));
}

TEST(WebToken, RequestsAreLetInOnlyWithTheTokenFromThisServer) {
  const std::string host = "127.0.0.1:8765";
  // Browsers share cookies between the ports of one host, so the cookie's name is made from the
  // port to keep servers apart.
  const std::string cookie = tokenCookieName(kPort) + "=" + kToken;
  struct Case {
    const char* what;
    // Filled in the order query token, header token, Cookie header, Origin, Host. An empty Origin
    // means none was sent, which is accepted.
    RequestFacts r;
    Verdict expected;
  };
  const Case cases[] = {
      {"token in the query", {kToken, "", "", "", host}, Verdict::allowed},
      {"token in the header", {"", kToken, "", "", host}, Verdict::allowed},
      {"token in the cookie among others", {"", "", "a=1; " + cookie + "; b=2", "", host}, Verdict::allowed},
      {"localhost names this server too", {kToken, "", "", "", "localhost:8765"}, Verdict::allowed},
      {"the page's own origin", {kToken, "", "", "http://127.0.0.1:8765", host}, Verdict::allowed},
      {"no token", {"", "", "", "", host}, Verdict::noToken},
      {"a wrong token", {"ffffffffffffffffffffffffffffffff", "", "", "", host}, Verdict::noToken},
      {"a token cut short", {kToken.substr(0, 16), "", "", "", host}, Verdict::noToken},
      {"another port's cookie", {"", "", tokenCookieName(9999) + "=" + kToken, "", host}, Verdict::noToken},
      {"a cookie whose name only ends alike", {"", "", "x" + cookie, "", host}, Verdict::noToken},
      {"another site's page", {kToken, "", "", "http://evil.example", host}, Verdict::foreignOrigin},
      {"the same host on another port", {kToken, "", "", "http://127.0.0.1:9999", host}, Verdict::foreignOrigin},
      {"an opaque origin", {kToken, "", "", "null", host}, Verdict::foreignOrigin},
      {"a rebound DNS name", {kToken, "", "", "", "evil.example:8765"}, Verdict::foreignHost},
      {"no Host at all", {kToken, "", "", "", ""}, Verdict::foreignHost},
      {"the right host on another port", {kToken, "", "", "", "127.0.0.1:80"}, Verdict::foreignHost},
  };
  for (const Case& c : cases) EXPECT_EQ(checkRequest(c.r, kToken, kPort), c.expected) << c.what;
}

TEST(WebToken, AServerWithoutATokenLetsNobodyIn) {
  // Both tokens are empty here and would compare equal; the answer must still be noToken. The Host
  // is right, so it is not the reason.
  EXPECT_EQ(checkRequest({"", "", "", "", "127.0.0.1:8765"}, "", kPort), Verdict::noToken);
}

}  // namespace
}  // namespace deskside::web
