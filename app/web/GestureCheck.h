// The shape of a gesture checked before it is queued: its op is one the desktop knows, the
// words it needs are there with the right types, and every number lies in the range the host
// gives it (a window's or object's place is a 32-bit twip value inside a sane desktop). A post
// whose gestures do not all pass is refused whole, so the page hears of it at once (400)
// instead of as a notice after a part of it has run.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace deskside::web {

/// The farthest a place may lie from the desktop's corner, in twips: some forty screens
/// across, far past any real desktop, and well inside the host's 32-bit values.
constexpr long kDesktopTwips = 1000000;

/// Why the gesture cannot be carried out as sent (naming the op and the word), or nullopt.
std::optional<std::string> checkGesture(const nlohmann::json& g);

}  // namespace deskside::web
