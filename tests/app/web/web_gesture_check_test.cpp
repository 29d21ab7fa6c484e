// The gesture check: what the server refuses before it queues anything, each refusal naming
// the op and the word at fault, and what it lets through to the desktop.
#include <gtest/gtest.h>

#include "app/web/GestureCheck.h"

namespace deskside::web {
namespace {

using nlohmann::json;

// Hands each gesture straight to checkGesture, with no desktop or server behind it. The whole
// refusal is compared, not a piece of it, so a reworded message has to be changed here too.
TEST(GestureCheck, NumbersOutsideTheHostsRangeAndMalformedWordsAreRefused) {
  struct Case {
    // Kept as JSON text because the spelling of a number reaches the message: 99999999 is echoed
    // as it stands, while -2e9 parses as a floating number and comes back as -2000000000.0.
    const char* gesture;
    const char* why;  ///< nullptr: taken
  };
  // Both ends of a range are taken: x at -1000000 and y at 1000000 pass, and so does a height of
  // 0, but a width of -1 does not. A line or a menu's n runs from 0 to 2147483647 instead. Places
  // in "objs" are counted from 1, so a fault in the second entry is reported as place 2. A place
  // may leave out w and h; a move without h is refused.
  const Case cases[] = {
      {R"({"op":"move","title":"F","x":0,"y":0,"w":7200,"h":5400})", nullptr},
      {R"({"op":"move","title":"F","x":-1000000,"y":1000000,"w":1000000,"h":0})", nullptr},
      {R"({"op":"move","title":"F","x":1e300,"y":0,"w":7200,"h":5400})",
       "the gesture move: \"x\" is 1e+300, outside -1000000 to 1000000 twips"},
      {R"({"op":"move","title":"F","x":99999999,"y":0,"w":7200,"h":5400})",
       "the gesture move: \"x\" is 99999999, outside -1000000 to 1000000 twips"},
      {R"({"op":"move","title":"F","x":0,"y":0,"w":-1,"h":5400})",
       "the gesture move: \"w\" is -1, outside 0 to 1000000 twips"},
      {R"({"op":"move","title":"F","x":0.5,"y":0,"w":1,"h":1})", "the gesture move: \"x\" is 0.5, not a whole number"},
      {R"({"op":"move","title":"F","x":"0","y":0,"w":1,"h":1})", "the gesture move: \"x\" is no number"},
      {R"({"op":"move","title":"F","x":0,"y":0,"w":1})", "the gesture move: \"h\" is missing"},
      {R"({"op":"place","title":"F","objs":[{"obj":"A","x":1,"y":2},{"obj":"B","x":1,"y":2,"w":3,"h":4}]})", nullptr},
      {R"({"op":"place","title":"F","objs":[{"obj":"A","x":1,"y":2},{"obj":"B","x":1,"y":-2e9}]})",
       "the gesture place: \"objs\" place 2: \"y\" is -2000000000.0, outside -1000000 to 1000000 twips"},
      {R"({"op":"place","title":"F","objs":[7]})", "the gesture place: \"objs\" holds 7, which is no object's place"},
      {R"({"op":"click","title":"F","obj":"A"})", nullptr},
      {R"({"op":"click","title":"F","obj":"A","line":3000000000})",
       "the gesture click: \"line\" is 3000000000, outside 0 to 2147483647"},
      {R"({"op":"menu","title":"F","n":-5})", "the gesture menu: \"n\" is -5, outside 0 to 2147483647"},
      {R"({"op":"click","title":"F","obj":"A","ctrl":"yes"})", "the gesture click: \"ctrl\" is neither true nor false"},
      {R"({"op":"select","title":"F","objs":["A",1]})", "the gesture select: \"objs\" holds 1, which is no name"},
      {R"({"op":"type","title":"F","obj":"A"})", "the gesture type: \"text\" is missing"},
      {R"({"op":"draw","title":"F","cls":"Box","x":10,"y":20,"w":1440,"h":0})", nullptr},
      {R"({"op":"nudge","title":"F","dx":-15,"dy":1e12})", "the gesture nudge: \"dy\" is 1000000000000.0, outside -1000000 to 1000000 twips"},
      {R"({"op":"newForm"})", nullptr},
      {R"({"op":"fly","title":"F"})", "there is no gesture \"fly\""},
      {R"({"title":"F"})", "each gesture is an object with an \"op\""},
      {R"([1])", "each gesture is an object with an \"op\""},
  };
  for (const Case& c : cases) {
    // An empty optional means the gesture is taken; otherwise it holds the reason.
    auto why = checkGesture(json::parse(c.gesture));
    if (c.why) EXPECT_EQ(why.value_or("(taken)"), c.why) << c.gesture;
    else EXPECT_FALSE(why) << c.gesture << ": " << *why;
  }
}

}  // namespace
}  // namespace deskside::web
