// `deskside sheet FILE... [--object NAME]... [--all] [--layout L] [--version V] [-j N]`: each form
// file is loaded into a headless desktop, the inspector is opened beside it, and for each
// object the object is selected and the sheet the inspector shows after its next tick is
// printed: the header line, then every line of the sheet. With several files each file's
// sheets follow a line "==> FILE <==", a blank line between files. Nothing here reads
// properties itself: the sheet is the inspector's.
#include "app/batch/SheetCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <vector>

#include "app/setup/CommandOptions.h"
#include "app/setup/EachFile.h"
#include "app/setup/RunEnvironment.h"
#include "app/setup/Tools.h"
#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"
#include "frame/Text.h"

namespace deskside {

namespace {

struct SheetOptions {
  std::vector<std::filesystem::path> files;
  std::vector<std::string> objects;
  bool all = false;
  std::string layout = "INSP1024";
  std::string version = "5.0";
  unsigned jobs = 0;
};

/// The sheet as the inspector shows it: the object, then one line a property. Its names and
/// values are the form file's, and whatever they hold goes to a terminal: control characters
/// are written as \xNN.
void printSheet(Desktop& desk, std::ostream& out) {
  Window& insp = desk.window("Properties");
  putPrintableLine(out, desk.displayedText(insp, desk.object(insp, "currentObject#TEXT")));
  Object* list = desk.listOf(insp, desk.object(insp, "propertiesList#LIST"));
  if (list)
    for (const auto& line : list->items) putPrintableLine(out, line);
}

int sheetOf(const SheetOptions& o, const std::string& file, std::ostream& out, std::ostream& err) {
  try {
    app::RunSetup setup = app::prepareRun("");
    app::PrivateDirs dirs(setup.propSource, std::nullopt, "sheet");
    Desktop desk(app::desktopOptions(dirs, o.version, setup.config, false));
    app::addConfiguredAliases(desk, setup.config);
    WinId form = loadFormFile(desk, file);
    const std::string title = desk.window(form).title;
    std::vector<std::string> names = o.objects;
    if (o.all) names = desk.objectNames(form);
    for (const auto& n : names) desk.object(desk.window(form), n);  // every name checked first
    desk.openTool(o.layout, app::makeTool(o.layout));
    Window& insp = desk.window("Properties");
    const long interval = desk.timerInterval(insp.id, desk.objectByName(insp.id, "FirstPage#PAGE")).value_or(500);
    auto show = [&](const std::vector<std::string>& sel) {
      desk.select(title, sel);
      desk.wait(interval);
      printSheet(desk, out);
    };
    if (names.empty()) show({});
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) out << "\n";
      show({names[i]});
    }
    return 0;
  } catch (const FormFileError& e) {
    err << "deskside sheet: " << e.what() << "\n";
  } catch (const DesktopError& e) {
    err << "deskside sheet: " << file << ": " << e.what() << "\n";
  } catch (const app::SetupError& e) {
    err << "deskside sheet: " << e.what() << "\n";
    return 2;
  } catch (const NoAnswer& e) {
    err << "deskside sheet: " << e.what() << "\n";
  }
  return 1;
}

int runSheet(const SheetOptions& o) {
  const bool several = o.files.size() > 1;
  return app::runEachFile(
      "deskside sheet", o.files, o.jobs ? o.jobs : app::defaultJobs(),
      [&](std::size_t i, std::ostream& out, std::ostream& err) {
        if (several) out << (i ? "\n" : "") << "==> " << o.files[i].string() << " <==\n";
        return sheetOf(o, o.files[i].string(), out, err);
      },
      std::cout, std::cerr);
}

}  // namespace

void addSheetCommand(CLI::App& app) {
  auto* cmd = app.add_subcommand("sheet", "Prints the Property Inspector's sheet of objects of a form file");
  auto o = std::make_shared<SheetOptions>();
  cmd->add_option("FILE", o->files, "the form or report files")->required();
  CLI::Option* objects =
      cmd->add_option("--object", o->objects, "an object by name or full name (repeatable); none: the form itself");
  cmd->add_flag("--all", o->all, "every object of the form, containers first")->excludes(objects);
  cmd->add_option("--layout", o->layout, "the inspector's layout")->check(CLI::IsMember({"INSP1024", "INSP800", "INSP640"}));
  cmd->add_option("--version", o->version, "the host version whose properties are read")->check(CLI::IsMember({"4.5", "5.0"}));
  app::addJobsOption(*cmd, o->jobs);
  app::onRun(*cmd, [o] { return runSheet(*o); });
}

}  // namespace deskside
