/*
 * Hands the arguments after the program's name, the standard streams and the real disk to
 * cli::run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/disk.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  tarsel::platform::RealDisk disk;
  return tarsel::cli::run(args, std::cout, std::cerr, disk);
}
