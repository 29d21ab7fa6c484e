// `deskside render FILE... -o OUT [-j N]`: form files drawn as SVG, by the web desktop's rules;
// with several files OUT is a directory, and each drawing is named after its file.
#pragma once
#include <filesystem>
#include <iostream>
#include <vector>

namespace CLI {
class App;
}

namespace deskside {

/// Adds the `render` subcommand.
void addRenderCommand(CLI::App& app);

/// Draws the form file's window into out, written atomically. Returns the exit status: 0, or
/// 1 with a message on err naming the file (and line) when it cannot be read or written.
int runRender(const std::filesystem::path& file, const std::filesystem::path& out, std::ostream& err = std::cerr);

/// Draws each of files, up to jobs at once (0: one per core): one file into out, several into
/// the directory out, each as FILE's name with .svg. A drawing that would land on one of the
/// form files or on another file's drawing is refused, naming the file, and not written.
/// Returns the highest status of any file, 2 when several files have no directory to go to.
int runRenderEach(const std::vector<std::filesystem::path>& files, const std::filesystem::path& out, unsigned jobs,
                  std::ostream& err = std::cerr);

}  // namespace deskside
