// `deskside render FILE -o OUT.svg`: a form file drawn as SVG, by the web desktop's rules.
#pragma once
#include <filesystem>

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `render` subcommand.
void addRenderCommand(CLI::App& app);

/// Draws the form file's window into out, written atomically. Returns the exit status: 0, or
/// 1 with a message on stderr naming the file (and line) when it cannot be read or written.
int runRender(const std::filesystem::path& file, const std::filesystem::path& out);

}  // namespace deskside
