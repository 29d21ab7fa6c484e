#include "app/web/RenderCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <system_error>

#include "app/setup/CommandOptions.h"
#include "app/web/SvgWriter.h"
#include "desktop/Desktop.h"
#include "desktop/windows/AtomicFile.h"
#include "desktop/windows/FormFile.h"

namespace deskside {

namespace fs = std::filesystem;

int runRender(const fs::path& file, const fs::path& out) {
  try {
    Desktop desk(DesktopOptions{});
    WinId id = loadFormFile(desk, file);
    const std::string svg = web::windowSvg(desk, desk.window(id));
    try {
      writeAtomically(out, svg);
    } catch (const std::system_error& e) {
      std::cerr << "deskside render: " << out.string() << ": cannot be written: " << e.code().message() << "\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "deskside render: " << e.what() << "\n";
    return 1;
  }
}

void addRenderCommand(CLI::App& app) {
  auto* cmd = app.add_subcommand("render", "Draw a form file as SVG, as the web desktop draws it");
  auto file = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "the form file")->required();
  cmd->add_option("-o,--output", *out, "the SVG file to write")->required();
  app::onRun(*cmd, [file, out] { return runRender(*file, *out); });
}

}  // namespace deskside
