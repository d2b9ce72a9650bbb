// A project and a template folder written into a temp folder, scanned, then exported.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/export_site.h"
#include "scan/scan_project.h"
#include "support/recording_prompts.h"
#include "support/temp_folder.h"

namespace tarsel::site {

// The constructor writes the templates; a test then writes its scripts, calls scan and last
// exportTo. Both calls build their context afresh from the members, so settings changed between
// them shape the export without a new scan.
struct ExportFixture {
  tarsel::testing::TempFolder folder;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  tarsel::testing::RecordingPrompts prompts;
  platform::RealDisk disk;
  std::string templates;
  std::vector<std::string> leftOut;  // what the last export noted as left out

  ExportFixture() {
    folder.write("templates/doc.css", "body { color: black; }\n.header { margin: 0; }");
    folder.write("templates/img/star.svg", "<svg/>");
    // Tests append names straight to this, as in templates + "doc.css", so the closing slash has
    // to stay.
    templates = folder / "templates/";
  }
  std::string write(const std::string& name, const std::string& text) {
    return folder.write(name, text);
  }
  // A failed ASSERT leaves only this function, not the calling test, which goes on to its next
  // line. The tree and state are kept from call to call, so a test can scan again after changing a
  // script.
  void scan(const std::string& mainRelative) {
    settings.mainFile = folder / mainRelative;
    scan::ScanContext ctx{tree, state, settings, prompts, disk};
    ASSERT_EQ(scan::scanProject(ctx), scan::ScanOutcome::Completed);
  }
  ExportOutcome exportTo(const std::string& relative, platform::Disk* through = nullptr) {
    // exportInto answers Cancelled for a folder that does not exist, so it is made first.
    folder.makeFolder(relative);
    ExportContext ctx{tree, settings, state.searchFolders, prompts, through ? *through : disk,
                      templates};
    ctx.readScripts = &state.readScripts;
    const ExportOutcome outcome = exportInto(ctx, folder / relative);
    // Replaces the notes of the export before. An exportInto that throws skips this line, and the
    // older notes stay.
    leftOut = std::move(ctx.leftOut);
    return outcome;
  }
  std::string page(const std::string& relative) const {
    return tarsel::testing::readFile(folder / relative);
  }
};

// A disk whose export folder does not tell letter case apart, as on Windows: every name written
// there lands in the file of its lower-case spelling.
class CaseFoldingDisk : public platform::RealDisk {
 public:
  // The folder is matched as plain leading text, so it is passed with its closing slash; otherwise
  // "folded" would also match a path under "folded2".
  explicit CaseFoldingDisk(std::string folder) : folder_(std::move(folder)) {}
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override {
    RealDisk::writePieces(folded(path), pieces);
  }
  bool copyFile(std::string_view from, std::string_view to) override {
    return RealDisk::copyFile(from, folded(to));
  }
  // Both spellings of a page give one identity here, which lets an export notice that they share a
  // file.
  std::optional<std::string> fileIdentity(std::string_view path) override {
    return RealDisk::fileIdentity(folded(path));
  }

 private:
  // Only the part below the export folder changes: "UTIL.h.html" becomes "util.h.html" ('U' is 85,
  // 'u' is 117). Paths elsewhere come back as they are, so the identity of a script named UTIL.h
  // is still asked under its own name.
  std::string folded(std::string_view path) const {
    std::string out(path);
    if (!out.starts_with(folder_)) return out;
    for (std::size_t i = folder_.size(); i < out.size(); ++i)
      if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
    return out;
  }
  std::string folder_;
};

// A page as the frame lays it out: every line followed by CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

// The frame's lines around `content`, with `nav` as the navigation block's own lines.
inline std::vector<std::string> framed(const std::string& title, const std::string& siteName,
                                       const std::string& slogan, const std::string& headline,
                                       const std::vector<std::string>& content,
                                       const std::vector<std::string>& nav,
                                       const std::string& footline) {
  std::vector<std::string> lines = {
      "<html>",
      "<head>",
      "<title>" + title + "</title><link rel=\"stylesheet\" href=\"doc.css\" media=\"screen\" />",
      "</head>",
      "<body>",
      "<div class=\"outer-container\">",
      "<div class=\"inner-container\">",
      "<div class=\"header\">",
      "<div class=\"title\"><span class=\"sitename\"><a href=\"index.html\">" + siteName +
          "</a></span>",
      "<div class=\"slogan\">" + slogan + "</div>",
      "</div>",
      "</div>",
      "<div class=\"path\">",
      headline + "</div>",
      "<div class=\"main\">",
      "<div class=\"content\">"};
  lines.insert(lines.end(), content.begin(), content.end());
  // Closes the content block, so the navigation lines stand beside it and not inside it.
  lines.push_back("</div>");
  lines.insert(lines.end(), nav.begin(), nav.end());
  for (const char* line :
       {"<div class=\"clearer\">&nbsp;</div>", "</div>", "<div class=\"footer\">",
        "<span class=\"left\">"})
    lines.push_back(line);
  lines.push_back(footline);
  lines.push_back("</span>");
  lines.push_back(
      "<span class=\"right\">Made with <a href=\"https://tarseldoc.org/\">Tarsel "
      "Documentation</a></span>");
  for (const char* line :
       {"<div class=\"clearer\"></div>", "</div>", "</div>", "</div>", "</body>", "</html>"})
    lines.push_back(line);
  return lines;
}

}  // namespace tarsel::site
