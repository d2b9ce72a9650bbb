// Every href and src of every page of an exported site, checked as a browser opening the site
// from disk would follow it: the file it names exists inside the site, and its fragment names an
// id of that page.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarsel::testing {

inline std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// "page: link (reason)" for each link that leads nowhere; empty when all resolve.
inline std::vector<std::string> brokenLinks(const std::string& site) {
  namespace fs = std::filesystem;
  const fs::path root = fs::weakly_canonical(site);
  std::vector<std::string> broken;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = fileText(entry.path());
    const std::string name = fs::relative(entry.path(), root).generic_string();
    for (const std::string attribute : {" href=\"", " src=\""}) {
      for (std::size_t at = page.find(attribute); at != std::string::npos;
           at = page.find(attribute, at + 1)) {
        const std::size_t start = at + attribute.size();
        const std::string link = page.substr(start, page.find('"', start) - start);
        if (link.starts_with("http:") || link.starts_with("https:") ||
            link.starts_with("mailto:") || link.starts_with("javascript:"))
          continue;
        const std::size_t hash = link.find('#');
        const std::string file = percentDecoded(link.substr(0, hash));
        const fs::path target =
            file.empty() ? entry.path() : (entry.path().parent_path() / file).lexically_normal();
        const std::string rel = fs::relative(target, root).generic_string();
        if (rel.starts_with("..")) {
          broken.push_back(name + ": " + link + " (outside the site)");
        } else if (!fs::exists(target)) {
          broken.push_back(name + ": " + link + " (no such file)");
        } else if (hash != std::string::npos && hash + 1 < link.size()) {
          const std::string id = percentDecoded(link.substr(hash + 1));
          if (fileText(target).find(" id=\"" + id + "\"") == std::string::npos)
            broken.push_back(name + ": " + link + " (no such id)");
        }
      }
    }
  }
  return broken;
}

}  // namespace tarsel::testing
