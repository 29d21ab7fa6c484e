// `deskside sheet FILE [--object NAME]... [--all] [--layout L] [--version V]`: the form file is
// loaded into a headless desktop, the inspector is opened beside it, and for each object the
// object is selected and the sheet the inspector shows after its next tick is printed: the
// header line, then every line of the sheet. Nothing here reads properties itself: the sheet
// is the inspector's.
#include "app/batch/SheetCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/setup/CommandOptions.h"
#include "app/setup/RunEnvironment.h"
#include "app/setup/Tools.h"
#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"

namespace deskside {

namespace {

struct SheetOptions {
  std::string file;
  std::vector<std::string> objects;
  bool all = false;
  std::string layout = "INSP1024";
  std::string version = "5.0";
};

void printSheet(Desktop& desk, std::ostream& out) {
  Window& insp = desk.window("Properties");
  out << desk.displayedText(insp, desk.object(insp, "currentObject#TEXT")) << "\n";
  Object* list = desk.listOf(insp, desk.object(insp, "propertiesList#LIST"));
  if (list)
    for (const auto& line : list->items) out << line << "\n";
}

int runSheet(const SheetOptions& o) {
  try {
    app::RunSetup setup = app::prepareRun("");
    app::PrivateDirs dirs(setup.propSource, std::nullopt, "sheet");
    Desktop desk(app::desktopOptions(dirs, o.version, setup.config, false));
    app::addConfiguredAliases(desk, setup.config);
    WinId form = loadFormFile(desk, o.file);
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
      printSheet(desk, std::cout);
    };
    if (names.empty()) show({});
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) std::cout << "\n";
      show({names[i]});
    }
    return 0;
  } catch (const FormFileError& e) {
    std::cerr << "deskside sheet: " << e.what() << "\n";
  } catch (const DesktopError& e) {
    std::cerr << "deskside sheet: " << o.file << ": " << e.what() << "\n";
  } catch (const app::SetupError& e) {
    std::cerr << "deskside sheet: " << e.what() << "\n";
    return 2;
  } catch (const NoAnswer& e) {
    std::cerr << "deskside sheet: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace

void addSheetCommand(CLI::App& app) {
  auto* cmd = app.add_subcommand("sheet", "Prints the Property Inspector's sheet of objects of a form file");
  auto o = std::make_shared<SheetOptions>();
  cmd->add_option("FILE", o->file, "the form or report file")->required();
  cmd->add_option("--object", o->objects, "an object by name or full name (repeatable); none: the form itself");
  cmd->add_flag("--all", o->all, "every object of the form, containers first");
  cmd->add_option("--layout", o->layout, "the inspector's layout")->check(CLI::IsMember({"INSP1024", "INSP800", "INSP640"}));
  cmd->add_option("--version", o->version, "the host version whose properties are read")->check(CLI::IsMember({"4.5", "5.0"}));
  app::onRun(*cmd, [o] { return runSheet(*o); });
}

}  // namespace deskside
