// tarsel_make_project: writes a synthetic Tarsel project for the benchmarks.
//   tarsel_make_project [--size S|L] [--files N] [--lines-per-file L] [--seed N]
//                       [--cycles within|across] FOLDER
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/project_generator.h"
#include "platform/disk.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: tarsel_make_project [--size S|L] [--files N] [--lines-per-file L] [--seed N]\n"
    "                           [--cycles within|across] FOLDER\n"
    "Writes a synthetic Tarsel project into FOLDER, which must be new or empty; its main script\n"
    "is FOLDER/main.c. S is 200 files of 500 lines, L 2000 files of 1000 lines (default S).\n"
    "--cycles puts a few header groups, each a cycle, into the folder inc: all of a group\n"
    "(within), or all but its first header, which stays beside main.c (across).\n";

// The result goes straight back from main as the exit code: 2 for a wrong command line, while main
// returns 1 when the folder or the disk is the trouble.
int usageError(std::string_view problem) {
  std::cerr << "tarsel_make_project: " << problem << "\n" << kUsage;
  return 2;
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
  // from_chars stops at the first character that does not fit and still reports success, so the
  // end must be checked too: "12x" would otherwise pass as 12. A number too large for the type of
  // out comes back as an error in ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  tarsel::bench::ProjectShape shape = tarsel::bench::kSmall;
  tarsel::bench::CycleFolders cycles = tarsel::bench::CycleFolders::None;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // An option missing from this list is refused as unknown below, so a new one has to be added
    // here as well as in the chain that reads the values.
    const bool takesValue = arg == "--size" || arg == "--files" || arg == "--lines-per-file" ||
                            arg == "--seed" || arg == "--cycles";
    if (!takesValue) {
      // A lone "-" is shorter than the test asks for and is taken as the folder's name.
      if (arg.size() > 1 && arg[0] == '-')
        return usageError("unknown option '" + std::string(arg) + "'");
      if (!folder.empty()) return usageError("more than one folder given");
      folder = arg;
      continue;
    }
    if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--cycles") {
      // Set after the size, which replaces the whole shape.
      if (value == "within")
        cycles = tarsel::bench::CycleFolders::Within;
      else if (value == "across")
        cycles = tarsel::bench::CycleFolders::Across;
      else
        ok = false;
    } else if (arg == "--size") {
      // Options apply from left to right: "--size L --files 50" gives 50 files of 1000 lines, but
      // "--files 50 --size L" gives the full 2000 files.
      if (value == "S")
        shape = tarsel::bench::kSmall;
      else if (value == "L")
        shape = tarsel::bench::kLarge;
      else
        ok = false;
    } else if (arg == "--files") {
      ok = parseNumber(value, shape.files) && shape.files >= 1;
    } else if (arg == "--lines-per-file") {
      ok = parseNumber(value, shape.linesPerFile) && shape.linesPerFile >= 1;
    } else {
      // Of the options in takesValue just --seed is left here, and it has no lower limit.
      ok = parseNumber(value, shape.seed);
    }
    if (!ok) return usageError("bad value '" + std::string(value) + "' for " + std::string(arg));
  }
  if (folder.empty()) return usageError("no folder given");
  shape.cycles = cycles;

  // Leftovers of a bigger project would be read by the measurements that take every file.
  std::error_code error;
  // is_empty returns false when it fails, so a folder that cannot be read also ends up here, and
  // error then chooses the message.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error)) {
    std::cerr << "tarsel_make_project: \"" << folder
              << "\": " << (error ? error.message() : "not empty; give a new or empty folder")
              << "\n";
    return 1;
  }
  tarsel::platform::RealDisk disk;
  try {
    const auto summary = tarsel::bench::writeProject(folder, shape, disk);
    std::cout << summary.scriptFiles << " script files, " << summary.lines << " lines, "
              << summary.bytes << " bytes, " << summary.pictures << " pictures in " << folder
              << "\n";
  } catch (const tarsel::platform::FileError& e) {
    std::cerr << "tarsel_make_project: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
