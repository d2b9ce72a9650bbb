// Where each script's page goes when the site holds every script the scan read: in the site's
// folders as the scripts lie below the main folder ("ai/patrol.c.html"), and the scripts outside
// it below "_outside/", after their absolute folder. One page per file, however many spellings
// reached it; no two pages that a case-blind file system would take for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/project_tree.h"
#include "platform/disk.h"
#include "scan/scan_state.h"

namespace tarsel::site {

// The folder that holds the pages of the scripts outside the main folder. A project folder of
// this name (in any letter case) is given one more '_' (see placedName).
inline constexpr std::string_view kOutsideFolder = "_outside";

struct PlacedScript {
  model::ProjectNode node;  // the file's node first read; its other nodes share the page
  std::string path;         // as the scan read it
  std::string page;         // below the export folder, '/' between folders
  std::string folder;       // the page's folder part, ending in '/'; "" for the export folder
};

struct ScriptPlaces {
  std::vector<PlacedScript> pages;  // one per file, in the order first read
  std::unordered_map<std::uint32_t, std::size_t> pageOfNode;  // every node read: its page
};

// The page name of the file `fileName` in `folder`, both found on disk: `folder` absolute with
// '/' between names and ending in '/' (as Disk::canonicalFolder gives it), `mainFolder` the same
// for the main script's folder. The name stays inside the export folder whatever the names hold:
// no ".." or empty names reach it, a drive's colon is dropped, Windows' device names (CON, NUL,
// COM1 ...) and the outside folder's own name get one more leading '_', and the bytes Windows
// refuses in a name (<>:"|?* and controls, a name's last '.' or ' ') are written as %XX.
std::string placedName(std::string_view mainFolder, std::string_view folder,
                       std::string_view fileName);

// Places every script read, keyed by the file found on disk: the first path read of each file
// names its page. Two pages whose names differ only in letter case (or otherwise name one file
// on Windows) are told apart by "~2", "~3"... before ".html", in the order read.
ScriptPlaces placeScripts(const std::vector<scan::ReadScript>& scripts, std::string_view mainFolder,
                          platform::Disk& disk);

// The href of a page (named below the export folder) from a page `toRoot` away from the export
// folder: the name's bytes percent-encoded where a URL or an attribute would read them otherwise.
std::string pageHref(std::string_view toRoot, std::string_view page);

// What Windows takes two page names for one by: ASCII case folded, a name's last dots and blanks
// dropped.
std::string windowsNameKey(std::string_view name);

}  // namespace tarsel::site
