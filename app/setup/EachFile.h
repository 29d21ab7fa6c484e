// Running a batch command's files side by side: each file in a child process of its own, with
// its own desktop, so that a file that fails, crashes or runs long never stops or spoils
// another. What each writes is kept and given back in the order of the files.
#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace deskside::app {

/// One file's work: writes its lines to out and err, returns its exit status.
using FileJob = std::function<int(std::size_t index, std::ostream& out, std::ostream& err)>;

/// The number of files run at once when the command line does not say: the machine's cores.
unsigned defaultJobs();

/// Runs job for each of files, up to jobs at a time, and writes what each wrote to out and err
/// in the files' order, each file's as soon as it and every file before it are done. With one
/// job or one file the jobs run here, one after another, writing straight to out and err. A
/// child that dies without finishing is reported on err as command: FILE: and how it stopped.
/// Returns the highest status of any file.
int runEachFile(const std::string& command, const std::vector<std::filesystem::path>& files, unsigned jobs,
                const FileJob& job, std::ostream& out, std::ostream& err);

}  // namespace deskside::app
