/*
 * Draws one form file as SVG in a single pass: the form is loaded into a Desktop made for this
 * call, its window becomes SVG text, and the text is put on disk. Failures travel as exceptions up
 * to runRender, which prints the reason and returns 1; the command's callback passes a nonzero
 * status on as CLI::RuntimeError.
 */
#include "app/RenderCommand.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <random>

#include "app/web/SvgWriter.h"
#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"

namespace deskside {

namespace fs = std::filesystem;

namespace {

/// Writes text to a temporary file beside `out` and renames it over `out`, so a failed write
/// never leaves half a drawing behind.
void writeAtomically(const fs::path& out, const std::string& text) {
  // A bare name such as "a.svg" has an empty parent path, so "." stands in. The temporary file
  // shares the target's directory because a rename cannot cross filesystems.
  fs::path dir = out.parent_path().empty() ? fs::path(".") : out.parent_path();
  std::random_device rd;
  fs::path tmp = dir / ("." + out.filename().string() + ".tmp" + std::to_string(rd()));
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error(out.string() + ": cannot be written");
    f << text;
    // Closing flushes the buffer, so a disk that fills up shows in the check below; the destructor
    // would hide it.
    f.close();
    if (!f) {
      std::error_code ec;
      fs::remove(tmp, ec);
      throw std::runtime_error(out.string() + ": cannot be written");
    }
  }
  std::error_code ec;
  fs::rename(tmp, out, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw std::runtime_error(out.string() + ": cannot be written: " + ec.message());
  }
}

}  // namespace

int runRender(const fs::path& file, const fs::path& out) {
  try {
    Desktop desk(DesktopOptions{});
    WinId id = loadFormFile(desk, file);
    writeAtomically(out, web::windowSvg(desk, desk.window(id)));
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
  cmd->callback([file, out] {
    int rc = runRender(*file, *out);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace deskside
