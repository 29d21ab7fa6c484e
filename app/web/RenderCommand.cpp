/*
 * Draws form files as SVG, one or many in a run. The command hands its parsed options to
 * runRenderEach, which works out where each drawing goes, has clashing targets picked out
 * beforehand and runs runRender for the files that remain. Each runRender loads its form into a
 * Desktop of its own, so parallel jobs share none.
 */
#include "app/web/RenderCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>
#include <system_error>

#include "app/setup/CommandOptions.h"
#include "app/setup/EachFile.h"
#include "app/setup/Targets.h"
#include "app/web/SvgWriter.h"
#include "desktop/Desktop.h"
#include "desktop/windows/AtomicFile.h"
#include "desktop/windows/FormFile.h"
#include "frame/Text.h"

namespace deskside {

namespace fs = std::filesystem;

int runRender(const fs::path& file, const fs::path& out, std::ostream& err) {
  try {
    Desktop desk(DesktopOptions{});
    WinId id = loadFormFile(desk, file);
    // The whole drawing is made in memory before out is touched, so a form that cannot be loaded
    // or drawn leaves an earlier drawing as it was.
    const std::string svg = web::windowSvg(desk, desk.window(id));
    try {
      writeAtomically(out, svg);
    } catch (const SaveRefused& e) {
      err << "deskside render: " << printable(out.string()) << ": " << e.what() << " (-o - writes to standard output)\n";
      return 1;
    } catch (const std::system_error& e) {
      err << "deskside render: " << printable(out.string()) << ": cannot be written: " << e.code().message() << "\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    err << "deskside render: " << e.what() << "\n";
    return 1;
  }
}

int runRenderEach(const std::vector<fs::path>& files, const fs::path& out, unsigned jobs, std::ostream& err) {
  const bool several = files.size() > 1;
  if (several && !fs::is_directory(out)) {
    err << "deskside render: with several files, -o names an existing directory, and " << out.string() << " is none\n";
    return 2;
  }
  // With several files, forms/a.b.txt goes to out/a.b.svg, as stem drops only the last extension.
  // Files of the same stem from different directories therefore meet at one target.
  const app::TargetOf target = [&](const fs::path& f) -> std::optional<fs::path> {
    return several ? out / fs::path(f.stem().string() + ".svg") : out;
  };
  // Worked out for all files before the first job starts, since a clash shows only when they are
  // compared. Entry i belongs to files[i], and an empty one means it may be drawn.
  const std::vector<std::string> refused = app::refusedTargets(files, target, {"drawing", false});
  return app::runEachFile(
      "deskside render", files, jobs ? jobs : app::defaultJobs(),
      [&](std::size_t i, std::ostream&, std::ostream& fileErr) {
        if (refused[i].empty()) return runRender(files[i], *target(files[i]), fileErr);
        fileErr << "deskside render: " << printable(files[i].string() + ": " + refused[i]) << "\n";
        return 1;
      },
      std::cout, err);
}

void addRenderCommand(CLI::App& app) {
  auto* cmd = app.add_subcommand("render", "Draw form files as SVG, as the web desktop draws them");
  // Shared, because the options are filled in and the callback runs after this function has
  // returned; the callback's copies keep them alive.
  auto files = std::make_shared<std::vector<fs::path>>();
  auto out = std::make_shared<fs::path>();
  auto jobs = std::make_shared<unsigned>(0);
  cmd->add_option("FILE", *files, "the form files")->required();
  cmd->add_option("-o,--output", *out, "the SVG file to write (- standard output); with several files, a directory for FILE's name with .svg")
      ->required();
  app::addJobsOption(*cmd, *jobs);
  cmd->footer("Exit status: 0 every file drawn, 1 a file could not be read or written, 2 bad usage.\n");
  app::onRun(*cmd, [files, out, jobs] { return runRenderEach(*files, *out, *jobs, std::cerr); });
}

}  // namespace deskside
