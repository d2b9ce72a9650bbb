#include "export/script_places.h"

#include <array>
#include <unordered_set>

#include "platform/path.h"

namespace tarsel::site {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Whether Windows takes the name for a device, whatever extension follows.
bool isDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kPlain = {"con", "prn",    "aux",
                                                             "nul", "conin$", "conout$"};
  for (std::string_view device : kPlain)
    if (sameLetters(base, device)) return true;
  return base.size() == 4 &&
         (sameLetters(base.substr(0, 3), "com") || sameLetters(base.substr(0, 3), "lpt")) &&
         base[3] >= '0' && base[3] <= '9';
}

// Whether the name is a reserved one after any number of leading '_': such names, and only they,
// get one more '_', which keeps every name apart from every other and from the reserved one.
bool needsUnderscore(std::string_view name, bool top) {
  const std::size_t start = name.find_first_not_of('_');
  if (start == std::string_view::npos) return false;
  const std::string_view stem = name.substr(start);
  if (isDeviceName(stem)) return true;
  return top && start > 0 && sameLetters(stem, kOutsideFolder.substr(1));
}

void appendHex(std::string& out, unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += '%';
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

// One name of a page's path, as a Windows folder can hold it.
void appendName(std::string& out, std::string_view name, bool top) {
  if (needsUnderscore(name, top)) out += '_';
  std::size_t end = name.size();  // Windows drops a name's last dots and blanks
  while (end > 0 && (name[end - 1] == '.' || name[end - 1] == ' ')) --end;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f ||
        std::string_view("<>:\"|?*\\").find(static_cast<char>(c)) != std::string_view::npos ||
        i >= end)
      appendHex(out, c);
    else
      out += static_cast<char>(c);
  }
}

// Appends the folder's names, each followed by '/'; "." and ".." and empty names are left out.
// An absolute folder's drive ("C:") becomes its letter, and a share's "\\server" becomes
// "_unc/server", so that neither passes for the other.
void appendFolder(std::string& out, std::string_view folder, bool absolute) {
  bool first = true;
  if (absolute && folder.size() > 1 && (folder[0] == '/' || folder[0] == '\\') &&
      (folder[1] == '/' || folder[1] == '\\'))
    out += "_unc/";
  std::size_t i = 0;
  while (i < folder.size()) {
    std::size_t j = folder.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = folder.size();
    std::string_view name = folder.substr(i, j - i);
    i = j + 1;
    if (name.empty() || name == "." || name == "..") continue;
    if (absolute && first && name.size() == 2 && name[1] == ':') name.remove_suffix(1);
    appendName(out, name, first && !absolute);
    out += '/';
    first = false;
  }
}

// Gives the page's folders the spelling met first for each in any letter case: a folder that a
// case-blind disk takes for one already made is written into that one, and so linked.
void spellFoldersAsMet(std::string& page, std::unordered_map<std::string, std::string>& met) {
  std::size_t end = page.find('/');
  while (end != std::string::npos) {
    const std::string folder = page.substr(0, end + 1);
    const auto [known, added] = met.try_emplace(windowsNameKey(folder), folder);
    if (!added) page.replace(0, end + 1, known->second);
    end = page.find('/', end + 1);
  }
}

}  // namespace

std::string placedName(std::string_view mainFolder, std::string_view folder,
                       std::string_view fileName) {
  std::string page;
  if (!mainFolder.empty() && folder.substr(0, mainFolder.size()) == mainFolder) {
    appendFolder(page, folder.substr(mainFolder.size()), false);
  } else {
    page = kOutsideFolder;
    page += '/';
    appendFolder(page, folder, true);
  }
  appendName(page, fileName.empty() ? std::string_view("_") : fileName, page.empty());
  page += ".html";
  return page;
}

std::string windowsNameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  std::size_t i = 0;
  while (i <= name.size()) {
    std::size_t j = name.find('/', i);
    if (j == std::string_view::npos) j = name.size();
    std::string_view part = name.substr(i, j - i);
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
    for (char c : part) key += lower(c);
    if (j < name.size()) key += '/';
    i = j + 1;
  }
  return key;
}

ScriptPlaces placeScripts(const std::vector<scan::ReadScript>& scripts, std::string_view mainFolder,
                          platform::Disk& disk) {
  ScriptPlaces places;
  const std::string main = disk.canonicalFolder(mainFolder);
  std::unordered_map<std::string, std::size_t> pageOfFile;
  std::unordered_set<std::string> taken;                 // the pages' windowsNameKey
  std::unordered_map<std::string, std::string> folders;  // by windowsNameKey
  // A project's scripts lie in a few folders: each is looked up on disk once.
  std::unordered_map<std::string, std::string> canonical;
  for (const scan::ReadScript& script : scripts) {
    const std::string file = disk.fileIdentity(script.path).value_or(script.path);
    if (const auto known = pageOfFile.find(file); known != pageOfFile.end()) {
      places.pageOfNode.emplace(script.node.id(), known->second);
      continue;
    }
    const std::string_view written = platform::folderPart(script.path);
    auto [known, added] = canonical.try_emplace(std::string(written));
    if (added) known->second = disk.canonicalFolder(written);
    const std::string& folder = known->second;
    if (folder.empty()) continue;  // gone since the scan: no page
    std::string page = placedName(main, folder, platform::fileNamePart(script.path));
    spellFoldersAsMet(page, folders);
    if (!taken.insert(windowsNameKey(page)).second) {
      const std::string stem = page.substr(0, page.size() - 5);  // less ".html"
      for (int n = 2;; ++n) {
        page = stem + "~" + std::to_string(n) + ".html";
        if (taken.insert(windowsNameKey(page)).second) break;
      }
    }
    const std::size_t index = places.pages.size();
    pageOfFile.emplace(file, index);
    places.pageOfNode.emplace(script.node.id(), index);
    std::string pageFolder(platform::folderPart(page));
    places.pages.push_back({script.node, script.path, std::move(page), std::move(pageFolder)});
  }
  return places;
}

std::string pageHref(std::string_view toRoot, std::string_view page) {
  // Letters, digits and "-._~/" mean the same in a URL and in an attribute; every other byte
  // is written as %XX, '%' itself included, so that "#", "?" and blanks stay part of the name.
  std::string href(toRoot);
  for (char ch : page) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~/").find(ch) != std::string_view::npos;
    if (plain)
      href += ch;
    else
      appendHex(href, c);
  }
  return href;
}

}  // namespace tarsel::site
