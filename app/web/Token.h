// Who may talk to the web desktop: the secret token made at start, and the checks that keep
// other web pages and other hosts' names out (a page elsewhere cannot read the token, and a
// DNS name rebound to 127.0.0.1 arrives with a foreign Host header).
#pragma once
#include <string>

namespace deskside::web {

/// 128 random bits from the system's source (/dev/urandom, else std::random_device), as 32
/// lower-case hex digits.
std::string makeToken();

/// True when a and b are equal, in time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b);

/// What a request brings that decides whether it is let in; "" for what it lacks.
struct RequestFacts {
  std::string tokenParam;   ///< the `token` query parameter
  std::string tokenHeader;  ///< the X-Deskside-Token header
  std::string cookie;       ///< the whole Cookie header
  std::string origin;       ///< the Origin header
  std::string host;         ///< the Host header
};

enum class Verdict { allowed, noToken, foreignOrigin, foreignHost };

/// The name of the cookie that carries the token on this port (cookies are not kept apart by
/// port, so two servers side by side must not share one name).
std::string tokenCookieName(int port);

/// Lets a request in when its Host names this server (127.0.0.1 or localhost on this port),
/// its Origin, if it has one, is this server's, and it carries the token in the query, the
/// header or the cookie.
Verdict checkRequest(const RequestFacts& r, const std::string& token, int port);

/// A short reason for a refusal, for the 403 body.
const char* verdictText(Verdict v);

}  // namespace deskside::web
