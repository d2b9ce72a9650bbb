// A site to measure the search box on: the scan of a project, its index as the export writes it
// with --search, one page with the search box, and the box's script and style.
//   tarsel_search_site MAIN_FILE SITE TEMPLATES
// Prints the declarations, the time the index took (wall clock and processor, the second the one
// to trust on a busy machine) and its bytes. The file pages are left out:
// the box is measured on the first page, and an export's own time is measured by compare.sh.
#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "export/page_frame.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_project.h"
#include "search/search_index.h"

namespace {

using namespace tarsel;

class SilentPrompts : public scan::UserPrompts {
 public:
  void inform(std::string_view) override {}
  bool confirm(std::string_view) override { return true; }
};

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The first line of a declaration's comment, as a file page writes it.
std::string_view summaryOf(const model::ProjectTree& tree, model::ProjectNode declaration) {
  for (model::ProjectNode d = tree.firstChild(declaration); d.valid(); d = tree.nextSibling(d)) {
    const std::string_view text = tree.text(d);
    if (text.substr(0, 2) == "//") return text.substr(2);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tarsel_search_site MAIN_FILE SITE TEMPLATES\n";
    return 2;
  }
  try {
    const std::string mainFile = std::filesystem::absolute(argv[1]).string();
    const std::filesystem::path site = argv[2];
    const std::filesystem::path templates = argv[3];
    const std::string mainFolder = mainFile.substr(0, mainFile.find_last_of('/') + 1);

    platform::RealDisk disk;
    model::ProjectTree tree;
    scan::ScanState state;
    model::DocumentationSettings settings;
    settings.mainFile = mainFile;
    SilentPrompts prompts;
    scan::ScanContext ctx{tree, state, settings, prompts, disk};
    if (scan::scanProject(ctx) != scan::ScanOutcome::Completed)
      throw std::runtime_error("cannot scan " + mainFile);

    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    std::vector<search::Entry> entries;
    std::deque<std::string> texts;  // the entries point at them
    using model::ProjectNode;
    for (const site::FileEntry& file : site::fileEntries(tree, mainFolder, disk)) {
      const std::string_view page =
          file.present ? texts.emplace_back(std::string(file.text) + ".html") : std::string_view();
      for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
        int n = 0;
        for (ProjectNode d = tree.firstChild(tree.categoryNode(file.node, kind)); d.valid();
             d = tree.nextSibling(d))
          entries.push_back({tree.text(d), kind, file.text, 0, page,
                             file.present ? texts.emplace_back(std::string(model::kindName(kind)) +
                                                               "-" + std::to_string(++n))
                                          : std::string_view(),
                             summaryOf(tree, d)});
      }
    }
    const std::clock_t cpuIndex = std::clock();
    const auto files = search::indexFiles(entries);
    const double indexOnlyMs =
        1000.0 * static_cast<double>(std::clock() - cpuIndex) / CLOCKS_PER_SEC;
    const auto took = std::chrono::steady_clock::now() - start;
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::size_t bytes = 0, largest = 0;
    for (const auto& f : files) {
      write(site / f.name, f.bytes);
      bytes += f.bytes.size();
      largest = std::max(largest, f.bytes.size());
    }
    std::string page =
        "<html>\r\n<head>\r\n<title>Search bench</title><link rel=\"stylesheet\" "
        "href=\"doc.css\" media=\"screen\" />\r\n";
    page += search::searchHeadLines("") + "\r\n</head>\r\n<body>\r\n";
    page += search::searchBoxLines("") + "\r\n</body>\r\n</html>\r\n";
    write(site / "index.html", page);
    for (const char* name : {"doc.css", "search.js", "search.css"})
      std::filesystem::copy_file(templates / name, site / name,
                                 std::filesystem::copy_options::overwrite_existing);
    std::cout << "declarations " << entries.size() << "\nindex_ms "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
              << "\nentries_and_index_cpu_ms " << cpuMs << "\nindex_cpu_ms " << indexOnlyMs
              << "\nindex_files " << files.size() << "\nindex_bytes " << bytes << "\nlargest_file "
              << largest << "\n";
  } catch (const std::exception& e) {
    std::cerr << "tarsel_search_site: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
