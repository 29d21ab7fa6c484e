// The host's text helpers.
#pragma once
#include <string>

#include "frame/HostArray.h"

namespace deskside {

/// Position (from 1) of the first occurrence of needle in s, 0 when absent. Case counts.
long search(const std::string& s, const std::string& needle);
/// Pattern match over the whole text. The pattern language:
///   `..`  any run of characters, possibly empty;
///   `.`   any one character (a `.` not followed by another `.`);
///   `\c`  the character c itself;
///   every other character matches itself, case counts.
bool advMatch(const std::string& s, const std::string& pattern);
/// Splits s at any of the separator characters into out; empty pieces are dropped.
void breakApart(const std::string& s, Array<String>& out, const std::string& separators = " ");
/// Characters from position start (from 1), n of them (all the rest when n < 0).
std::string substr(const std::string& s, long start, long n = -1);
/// True when s is empty or only blanks.
bool isBlank(const std::string& s);
std::string upper(const std::string& s);
/// Text to a number the host's way; nullopt when it is no number.
bool toNumber(const std::string& s, double& out);
/// Text of a whole number, in 16-bit signed range; raises peInvalidParameter otherwise.
SmallInt toSmallInt(const std::string& s);

}  // namespace deskside
