#pragma once

#include <filesystem>

namespace deskside::app {

/// Readies the heap before a batch command reads a form file: for a large file, the memory its
/// form will take is asked of the system in one step, and backed by large pages where the
/// system offers them, so that building and rescaling the form does not stop at every fresh
/// page. Nothing changes for a small file, or where the heap is not the program's own break.
void makeRoomFor(const std::filesystem::path& file);

}  // namespace deskside::app
