// `deskside convert`: the file is loaded into a headless desktop of its own and saved from there,
// so a conversion is exactly what loading and saving in the desktop do. An .lfm file written
// back as .lfm keeps everything of it (byte for byte when nothing changed); one made from a JSON
// file holds what the mapping knows (docs/lfm-files.md).
#include "app/batch/ConvertCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/setup/CommandOptions.h"

#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"

namespace deskside {

namespace app {

int runConvert(const std::filesystem::path& in, const std::filesystem::path& out, std::ostream& err, bool force) {
  if (out.empty()) {
    err << "deskside convert: give the file to write, as OUT or with -o OUT\n";
    return 2;
  }
  try {
    Desktop desk{DesktopOptions{}};
    const WinId id = loadFormFile(desk, in);
    saveFormFileLastTime(desk, id, out, force);
    return 0;
  } catch (const FormFileError& e) {
    err << "deskside convert: " << saveFailure(e) << "\n";
  } catch (const DesktopError& e) {
    err << "deskside convert: " << in.string() << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace app

void addConvertCommand(CLI::App& app) {
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  CLI::App* sub = app.add_subcommand("convert", "Writes a form file again, in the format of OUT's extension");
  sub->add_option("IN", *in, "The form file to read (.lfm: a Lazarus form file; else a JSON form file)")->required();
  // `convert IN OUT` reads as a copy does, so OUT may come second instead of after -o; both
  // fill the same place, and giving both is a mistake rather than a silent choice.
  CLI::Option* named = sub->add_option("-o,--output", *out, "The file to write, in the format its extension names (- standard output, as JSON)")
                           ->type_name("OUT");
  sub->add_option("OUT", *out, "The file to write, as with -o")->excludes(named);
  auto force = std::make_shared<bool>(false);
  app::addForceOption(*sub, *force);
  sub->footer(
      "An .lfm file converted to .lfm is written back as it was; a JSON form file becomes a new .lfm file.\n"
      "Exit status: 0 written, 1 IN could not be read or OUT written (nothing is written then), 2 bad usage.\n");
  app::onRun(*sub, [in, out, force] { return app::runConvert(*in, *out, std::cerr, *force); });
}

}  // namespace deskside
