// `deskside sheet`: prints the Property Inspector's sheet of objects of a form file.
#pragma once

namespace CLI {
class App;
}

namespace deskside {
void addSheetCommand(CLI::App& app);
}
