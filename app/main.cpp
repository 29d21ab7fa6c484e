/*
 * Hands the command line to runCli and returns its result as the exit status.
 */
#include "app/Cli.h"

int main(int argc, char** argv) { return deskside::runCli(argc, argv); }
