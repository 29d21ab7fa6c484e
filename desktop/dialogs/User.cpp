/*
 * Answers a waiting caller from the scripted queue first, then from the live responder, and throws
 * NoAnswer when neither has one.
 */
#include "desktop/dialogs/User.h"

namespace deskside {

Answer ScriptedUser::take(const std::string& kind, const std::string& what) {
  if (!answers_.empty()) {
    Answer a = answers_.front();
    // A mismatched answer stays queued, as the pop comes later.
    if (a.kind != kind)
      throw NoAnswer(what + " waits for an answer of kind '" + kind + "', but the next queued answer is '" +
                     a.kind + "'");
    answers_.pop_front();
    return a;
  }
  if (responder) {
    if (auto words = responder(kind, what)) return Answer{kind, *words};
  }
  throw NoAnswer(what + " waits for an answer ('" + kind + "') and none is queued");
}

}  // namespace deskside
