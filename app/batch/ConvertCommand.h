// `deskside convert IN -o OUT`: a form file read and written again in the format OUT names.
#pragma once
#include <filesystem>
#include <iosfwd>

namespace CLI {
class App;
}

namespace deskside {

namespace app {
/// Reads in and writes out, each in the format its extension names (.lfm a Lazarus form file,
/// any other a JSON form file). Returns the exit status: 0 written, 1 in could not be read or
/// out written (nothing written), 2 bad usage.
int runConvert(const std::filesystem::path& in, const std::filesystem::path& out, std::ostream& err, bool force = false);
}  // namespace app

void addConvertCommand(CLI::App& app);

}  // namespace deskside
