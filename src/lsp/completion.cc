// Completion: in the name of an #include, the files and folders the scan would find from there;
// elsewhere, the project's declared names that start as the word before the cursor does.
#include <algorithm>
#include <set>
#include <utility>

#include "lsp/declaration_text.h"
#include "lsp/features.h"
#include "platform/path.h"

namespace tarsel::lsp {

namespace {

// Long lists are cut: an editor shows a few dozen, and a big project declares tens of thousands.
constexpr std::size_t kMostCompletions = 1000;

bool startsWithFolded(std::string_view text, std::string_view prefix) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix,
                            [&](char a, char b) { return fold(a) == fold(b); });
}

std::vector<protocol::CompletionItem> includeCompletion(FeatureContext& c, const std::string& path,
                                                        std::string_view typed) {
  // What is typed up to its last folder separator names a folder below the includer's, as the
  // scan reads the name: after the includer's folder, backslashes and letter case as the disk
  // finds them.
  const std::size_t split = typed.find_last_of("\\/");
  const std::string_view typedFolder =
      split == std::string_view::npos ? std::string_view() : typed.substr(0, split + 1);
  const char separator = split == std::string_view::npos ? '\\' : typed[split];
  OverlayDisk& disk = c.documents.disk();
  std::vector<protocol::CompletionItem> items;
  std::set<std::string> offered;
  const auto offerFolder = [&](const std::string& folder, const std::string& written) {
    std::vector<platform::FolderEntry> entries;
    try {
      entries = disk.list(folder);
    } catch (const platform::FileError&) {
      return;  // a folder that cannot be read offers nothing
    }
    for (const auto& [name, isFolder] : entries) {
      const std::string extension(platform::extension(name));
      if (!isFolder && extension != ".h" && extension != ".c") continue;
      const std::string label = written + name + (isFolder ? std::string(1, separator) : "");
      if (!offered.insert(label).second) continue;
      protocol::CompletionItem item;
      item.label = clientText(label);
      item.kind = isFolder ? protocol::kFolderItem : protocol::kFileItem;
      item.filterText = item.label;
      item.insertText = clientText(label.substr(typedFolder.size()));
      items.push_back(std::move(item));
    }
  };
  const std::string folder(platform::folderPart(path));
  offerFolder(folder + std::string(typedFolder), std::string(typedFolder));
  // The .wdl file's search folders below the includer's folder, written as the scan would find
  // them from there.
  if (typedFolder.empty()) {
    ScannedProject& project = c.projects.projectOf(path);
    const std::string real = disk.canonicalFolder(folder);
    for (const std::string& search : project.searchFolders) {
      const std::string searchReal = disk.canonicalFolder(search);
      if (real.empty() || searchReal.size() <= real.size() || !searchReal.starts_with(real))
        continue;
      std::string written = searchReal.substr(real.size());
      std::ranges::replace(written, '/', separator);
      offerFolder(search, written);
    }
  }
  return items;
}

}  // namespace

protocol::Completion completion(FeatureContext& c, const protocol::PositionParams& params) {
  const std::optional<Asked> a = c.asked(params);
  if (!a) return std::vector<protocol::CompletionItem>();
  const std::string_view line = a->lineText();
  if (const std::optional<std::string_view> typed = includeNameBefore(line, a->byte))
    return includeCompletion(c, a->path, *typed);
  // The part of the name before the cursor.
  std::size_t start = 0;
  const bool inName = !wordAt(line, a->byte, start).empty() && start < a->byte;
  const std::string_view prefix = inName ? line.substr(start, a->byte - start) : "";
  ScannedProject& project = c.projects.projectOf(a->path);
  protocol::CompletionList list;
  std::set<std::pair<std::string_view, model::DeclarationKind>> offered;
  for (const IndexedDeclaration& d : project.index.declarations()) {
    if (!startsWithFolded(d.name, prefix) || !offered.emplace(d.name, d.kind).second) continue;
    if (list.items.size() == kMostCompletions) {
      list.isIncomplete = true;
      break;
    }
    // The label is what is inserted: the name as code writes it, an array's brackets beside it.
    protocol::CompletionItem item;
    item.label = clientText(d.name);
    item.kind = protocol::completionKind(d.kind);
    item.detail = singular(d.kind);
    item.documentation = c.declarationText(d, project);
    if (d.shown.size() > d.name.size())
      item.labelDetail = clientText(d.shown.substr(d.name.size()));
    list.items.push_back(std::move(item));
    c.documents.trimTexts();  // the items may come from a thousand files
  }
  return list;
}

}  // namespace tarsel::lsp
