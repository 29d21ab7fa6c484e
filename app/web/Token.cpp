/*
 * Makes the secret token and decides whether a request is let in. checkRequest tests the host,
 * then the origin, then the token, and the first failure gives the verdict that verdictText puts
 * into words. The token may come by query, header or cookie, each compared through sameSecret.
 */
#include "app/web/Token.h"

#include <array>
#include <fstream>
#include <random>

namespace deskside::web {

std::string makeToken() {
  std::array<unsigned char, 16> bytes{};
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  // A short read fails as well, and then all 16 bytes are drawn anew from random_device.
  if (!urandom.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) {
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool sameSecret(const std::string& a, const std::string& b) {
  // Must come first, as the loop indexes b by a's length. The loop itself has no early exit, so
  // its time does not show where the strings differ.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string tokenCookieName(int port) { return "deskside_token_" + std::to_string(port); }

namespace {

/// The value of one cookie in a Cookie header ("a=1; b=2"), or "".
std::string cookieValue(const std::string& header, const std::string& name) {
  std::size_t pos = 0;
  while (pos < header.size()) {
    std::size_t end = header.find(';', pos);
    if (end == std::string::npos) end = header.size();
    std::string part = header.substr(pos, end - pos);
    std::size_t b = part.find_first_not_of(' ');
    if (b != std::string::npos) part = part.substr(b);
    // The "=" must follow the name directly, or deskside_token_80 would match the cookie
    // deskside_token_8080.
    if (part.size() > name.size() && part.compare(0, name.size(), name) == 0 && part[name.size()] == '=')
      return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return "";
}

}  // namespace

Verdict checkRequest(const RequestFacts& r, const std::string& token, int port) {
  const std::string p = std::to_string(port);
  if (r.host != "127.0.0.1:" + p && r.host != "localhost:" + p) return Verdict::foreignHost;
  // An empty origin passes, since browsers leave the header out of ordinary page loads.
  if (!r.origin.empty() && r.origin != "http://127.0.0.1:" + p && r.origin != "http://localhost:" + p)
    return Verdict::foreignOrigin;
  // Without this an empty token would equal the empty fields of a request that carries none, and
  // let it in.
  if (token.empty()) return Verdict::noToken;
  if (sameSecret(r.tokenParam, token) || sameSecret(r.tokenHeader, token) ||
      sameSecret(cookieValue(r.cookie, tokenCookieName(port)), token))
    return Verdict::allowed;
  return Verdict::noToken;
}

const char* verdictText(Verdict v) {
  switch (v) {
    case Verdict::allowed: return "allowed";
    case Verdict::noToken: return "Forbidden: this address needs the token that deskside serve printed\n";
    case Verdict::foreignOrigin: return "Forbidden: the request comes from another site\n";
    case Verdict::foreignHost: return "Forbidden: the request names another host\n";
  }
  return "Forbidden\n";
}

}  // namespace deskside::web
