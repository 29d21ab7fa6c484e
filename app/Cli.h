// The `deskside` program's command line.
#pragma once

namespace deskside {
int runCli(int argc, char** argv);
}
