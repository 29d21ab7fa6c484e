// Whatever a form file holds, loading it opens a whole window or throws FormFileError /
// DesktopError and leaves nothing open.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "desktop/Desktop.h"
#include "desktop/windows/FormFile.h"
#include "frame/HostError.h"
#include "tests/fuzz/FuzzDir.h"

using namespace deskside;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = fuzz::ownDir("form") / "f.form.json";
  // Kept across inputs, so each run has to hand it on as it found it, with its window closed and
  // its error cleared.
  static Desktop desk{DesktopOptions{}};
  {
    // The block ends the stream's life, which flushes and closes the file before the load opens
    // it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The count is compared after success and refusal alike, so a window left by a half-done load
  // shows.
  const auto before = desk.windowNames().size() + desk.desktopWindowNames().size();
  try {
    WinId w = loadFormFile(desk, file, std::string("Fuzzed"));
    desk.closeWindow(w);
  } catch (const FormFileError&) {
  } catch (const DesktopError&) {
  }
  if (desk.windowNames().size() + desk.desktopWindowNames().size() != before) __builtin_trap();
  desk.errorClear();
  return 0;
}
