// `deskside render FILE... -o OUT [-j N]`: form files drawn as SVG, by the web desktop's rules;
// with several files OUT is a directory, and each drawing is named after its file.
#pragma once
#include <filesystem>
#include <iostream>

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `render` subcommand.
void addRenderCommand(CLI::App& app);

/// Draws the form file's window into out, written atomically. Returns the exit status: 0, or
/// 1 with a message on err naming the file (and line) when it cannot be read or written.
int runRender(const std::filesystem::path& file, const std::filesystem::path& out, std::ostream& err = std::cerr);

}  // namespace deskside
