#include "app/Cli.h"

#include <iostream>

namespace deskside {
int runCli(int, char**) {
  std::cerr << "deskside: not built yet\n";
  return 2;
}
}  // namespace deskside
