// `deskside repl`: the scenario commands typed one per line, on a real clock. Boxes and
// questions print as they are shown; a question or popup with no answer queued is asked on
// the terminal. Errors print and the session goes on.
#include "app/scenario/ReplCommand.h"

#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioWords.h"
#include "app/setup/CommandOptions.h"
#include "app/setup/Interrupt.h"
#include "app/setup/RunEnvironment.h"
#include "desktop/platform/ClipboardPlatform.h"
#include "frame/Text.h"

namespace deskside {
namespace app {

namespace fs = std::filesystem;

namespace {

struct ReplOptions {
  std::string keep;
  std::string version = "5.0";
  std::string clipboard = "system";  ///< "system" (when a display is there) or "memory"
};

/// A text of the desktop (a window drawn, a dialog, a status message) as it may go to the
/// terminal: its line breaks kept, every other control character written as \xNN, so that a
/// form's texts cannot move the cursor, retitle the terminal or clear it.
std::string terminalLines(std::string_view text) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t nl = text.find('\n', from);
    out += printable(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
    if (nl == std::string_view::npos) return out;
    out += '\n';
    from = nl + 1;
  }
}

bool inputWaiting(int timeoutMs) {
  pollfd p{0, POLLIN, 0};
  return ::poll(&p, 1, timeoutMs) != 0 || interrupted();
}

void printHelp() {
  std::cout << "Commands (one per line; quote words with blanks in \"...\"; # starts a comment):\n";
  for (auto& h : ScenarioRunner::help()) std::cout << "  " << h.usage << "\n      " << h.does << "\n";
  std::cout << "  show TITLE\n      draws a window as text\n"
            << "  help\n      this list\n"
            << "  quit\n      ends the session (so does end of input)\n";
}

/// The words of a typed line; a line that cannot be read says why and gives none.
std::optional<std::vector<std::string>> typedWords(const std::string& line) {
  try {
    return scenario::splitWords(line);
  } catch (const scenario::SyntaxError& e) {
    std::cout << "error: column " << e.column << ": " << e.what() << "\n";
    return std::nullopt;
  }
}

/// Asks on the terminal for what a handler waits on; an empty line refuses.
std::optional<std::vector<std::string>> askTerminal(const std::string& kind, const std::string& what) {
  static const std::map<std::string, std::string> forms{
      {"answer", "Yes or No"},          {"popup", "an entry, or none"},
      {"pickone", "a number"},          {"colors", "VERDICT [SLOT=VALUE]..."},
      {"font", "FACE SIZE ITALIC BOLD UNDERLINE STRIKEOUT"}, {"control", "KEY=VALUE..."}};
  auto it = forms.find(kind);
  for (;;) {
    std::cout << "? " << printable(what) << " waits: " << (it != forms.end() ? it->second : kind) << " (empty: refuse)> "
              << std::flush;
    std::string line;
    const bool read = bool(std::getline(std::cin, line));
    // Ctrl-D refuses, as an empty line does. It is no end of the session: the terminal reads
    // on after it, and so does the next prompt (a closed terminal fails there again). The
    // end of input sticks to stdin too, under the stream.
    std::cin.clear();
    std::clearerr(stdin);
    if (!read) {
      std::cout << "\n";
      return std::nullopt;
    }
    auto typed = typedWords(line);
    if (!typed) continue;
    const std::vector<std::string>& words = *typed;
    if (words.empty()) return std::nullopt;
    if (kind != "answer") {
      // What the scenario's answer commands refuse is no answer here either: asked again.
      const std::string fault = ScenarioRunner::answerFault(kind, words);
      if (fault.empty()) return words;
      std::cout << printable(fault) << "\n";
      continue;
    }
    // A question takes Yes or No and nothing else: a stray command typed ahead is no answer.
    std::string a = words[0];
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (words.size() == 1 && (a == "yes" || a == "no")) return std::vector<std::string>{a == "yes" ? "Yes" : "No"};
    std::cout << "please answer Yes or No\n";
  }
}

/// One session at the terminal: the lines typed, each run on the desktop as it comes.
class ReplSession {
 public:
  ReplSession(Desktop& desk, bool terminal, Tally& tally)
      : desk_(desk), terminal_(terminal), runner_(desk, std::cout, fs::current_path(), tally) {
    runner_.setEchoPasses(true);
  }

  /// Reads and runs lines until quit, the end of input or an interrupt; false when the input
  /// could not be read on (its ERROR printed and counted), which is no end of it.
  bool run() {
    if (terminal_) std::cout << "deskside repl: type help for the commands, quit to end.\n";
    for (;;) {
      if (terminal_) std::cout << "deskside> " << std::flush;
      letTimePass();
      std::string line;
      errno = 0;
      if (interrupted()) return true;
      if (!std::getline(std::cin, line)) {
        if (!std::ferror(stdin)) return true;
        ++number_;
        runner_.error(where(), std::string("cannot be read: ") + std::strerror(errno ? errno : EIO));
        return false;
      }
      ++number_;
      auto typed = runner_.words(where(), line);
      if (!typed || typed->empty()) continue;
      if (!obey(*typed)) return true;
    }
  }

 private:
  /// While the developer thinks, the desktop's clock runs on and the tools poll.
  void letTimePass() {
    while (terminal_ && !inputWaiting(0)) {
      try {
        desk_.wait(50);
      } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << "\n";
      }
    }
  }

  /// Runs one typed line; false when it ends the session.
  bool obey(const std::vector<std::string>& words) {
    if (words[0] == "quit" || words[0] == "exit") return false;
    if (words[0] == "help") printHelp();
    else if (words[0] == "show") show(words);
    else runScenarioLine(words);
    return true;
  }

  /// Where the line being run stands, for its messages.
  std::string where() const { return "<stdin>:" + std::to_string(number_); }

  void show(const std::vector<std::string>& words) {
    if (words.size() != 2) {
      runner_.error(where(), std::string(words.size() < 2 ? "too few" : "too many") + " words (usage: show TITLE)");
      return;
    }
    try {
      std::cout << terminalLines(desk_.draw(words[1]));
    } catch (const std::exception& e) {
      runner_.error(where(), e.what());
    }
  }

  /// A scenario line, then the status messages it gave.
  void runScenarioLine(const std::vector<std::string>& words) {
    runner_.runLine(where(), words);
    const auto& status = desk_.statusMessages();
    if (status.size() < statusSeen_) statusSeen_ = 0;
    for (; statusSeen_ < status.size(); ++statusSeen_) std::cout << "status: " << terminalLines(status[statusSeen_]) << "\n";
    std::cout.flush();
  }

  Desktop& desk_;
  bool terminal_;
  ScenarioRunner runner_;
  std::size_t statusSeen_ = 0;
  long number_ = 0;
};

/// The session's desktop: the system clipboard, dialogs printed as they are shown, and at a
/// terminal the questions asked there.
void prepareDesktop(Desktop& desk, const RunSetup& setup, bool terminal, const std::string& clipboard) {
  addConfiguredAliases(desk, setup.config);
  // Ctrl-C ends a long wait, and the session with it.
  desk.stopWaitingWhen(interrupted);
  // Without a display (or a program that serves its clipboard) the in-memory one stays.
  if (clipboard == "system")
    if (auto system = makeSystemClipboard()) desk.setClipboardBackend(std::move(system));
  desk.onDialog = [](const DialogRecord& d) { std::cout << terminalLines(ScenarioRunner::describeDialog(d)) << "\n"; };
  if (terminal) desk.user().responder = askTerminal;
}

int runRepl(const ReplOptions& o) {
  RunSetup setup;
  try {
    setup = prepareRun(o.keep);
  } catch (const SetupError& e) {
    std::cerr << "deskside: " << e.what() << "\n";
    return 2;
  }
  const bool terminal = ::isatty(0);
  catchInterrupts();
  try {
    PrivateDirs dirs(setup.propSource, setup.keep, "repl", keptPropDir(setup.keep));
    Tally tally;
    bool inputRead = true;
    {
      Desktop desk(desktopOptions(dirs, o.version, setup.config, true));
      prepareDesktop(desk, setup, terminal, o.clipboard);
      inputRead = ReplSession(desk, terminal, tally).run();
    }
    if (tally.passed + tally.failed > 0) std::cout << tally.passed << " passed, " << tally.failed << " failed\n";
    if (dirs.kept()) std::cerr << "deskside: the directories of this session are kept in " << dirs.root().string() << "\n";
    if (interrupted()) {
      std::cout << "\n";
      return interruptStatus();
    }
    if (!inputRead) return 1;
  } catch (const SetupError& e) {
    std::cerr << "deskside: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace app

void addReplCommand(CLI::App& app) {
  using namespace app;
  auto o = std::make_shared<ReplOptions>();
  CLI::App* sub = app.add_subcommand(
      "repl", "The scenario commands typed one per line on a real clock; `show TITLE` draws a window, `help` lists the commands");
  addKeepOption(*sub, o->keep, "the session's");
  addVersionOption(*sub, o->version);
  sub->add_option("--clipboard", o->clipboard,
                  "The clipboard the tools use: the system's (default, when a display is there) or one in memory")
      ->check(CLI::IsMember({"system", "memory"}));
  onRun(*sub, [o] { return runRepl(*o); });
}

}  // namespace deskside
