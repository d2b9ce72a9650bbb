/*
 * Makes a synthetic project in two steps: planProject decides in memory which files exist, where
 * they lie and what they include, and scriptText turns one planned file into text. writeProject
 * runs both and adds main.wdl and the pictures. The random choices come from Random, seeded from
 * the shape's seed; each text has its own generator, mixed with the file's path, so one file's
 * text does not depend on how many others were written before it. Within a text the draws follow
 * one another, so adding or dropping one changes what comes after it.
 */
#include "bench/project_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace tarsel::bench {

namespace {

// splitmix64: tiny, and its sequence is fixed by its definition, unlike the standard
// distributions, whose results differ between library versions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state moves on by a fixed step, and the mixing works on a copy that is never fed back. The
  // sums and products are meant to wrap at 64 bits, which unsigned arithmetic guarantees.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Takes one draw from the sequence. The array must not be empty, since below divides by its
  // size.
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

std::uint64_t hashOf(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  // The loop variable is unsigned so that bytes above 127 give the same value whether or not plain
  // char is signed.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}

// The length and order of these lists are part of the output: pick draws an index into them, and
// file names take their word from here by number. A word added or moved changes the projects made
// from a given seed.
constexpr std::array<std::string_view, 24> kNouns = {
    "player", "camera", "enemy",  "weapon", "bolt",  "shield", "hud",   "menu",
    "sound",  "level",  "portal", "door",   "light", "sky",    "water", "rocket",
    "wave",   "score",  "timer",  "path",   "cargo", "turret", "radar", "trail"};
constexpr std::array<std::string_view, 16> kVerbs = {
    "move", "init", "update", "hit",   "fire",  "spawn", "fade", "follow",
    "aim",  "show", "hide",   "reset", "shake", "load",  "save", "turn"};
constexpr std::array<std::string_view, 16> kComments = {"moves the entity along its path",
                                                        "called once per frame",
                                                        "set by the level script at start",
                                                        "in quants per tick",
                                                        "shown while the game is paused",
                                                        "the player's remaining shield",
                                                        "plays the sound at the entity",
                                                        "waits for the fade to end",
                                                        "keeps the camera above the ship",
                                                        "counts down to the next wave",
                                                        "resets the state after a restart",
                                                        "the picture of the radar dot",
                                                        "one of the menu's button captions",
                                                        "aims at the nearest target",
                                                        "0 off, 1 on",
                                                        "loaded from the save file"};
// Each entry closes the braces it opens, so the "}" that declaration writes at the end closes the
// function itself.
constexpr std::array<std::string_view, 12> kStatements = {
    "wait(1);",
    "my.pan += 3 * time_step;",
    "vec_set(camera.x, my.x);",
    "if (key_space) { jump = 1; }",
    "c_move(me, vector(speed, 0, 0), nullvector, GLIDE);",
    "ent_animate(me, \"walk\", walk_percent, ANM_CYCLE);",
    "walk_percent += 5 * time_step;",
    "snd_play(hit_snd, 80, 0);",
    "if (my.health <= 0) { ent_remove(me); }",
    "while (proc_status(fade_in)) { wait(1); }",
    "my.alpha = clamp(my.alpha - time_step, 0, 100);",
    "return;"};
// The order matters: the first kPicturesBesideMain entries, star.png and flash.png, are written
// beside main.c and the others into "img", among them the two that main.wdl names.
constexpr std::array<std::string_view, 8> kPictures = {"star.png", "flash.png",  "radar.png",
                                                       "logo.png", "marker.png", "bolt.png",
                                                       "sky.png",  "cursor.png"};
// Pictures in the main folder; the rest lie in "img", a path folder of the .wdl file.
constexpr std::size_t kPicturesBesideMain = 2;
constexpr std::array<std::string_view, 3> kMissingEngineHeaders = {
    "<engine_missing.h>", "<engine_audio_missing.h>", "<engine_net_missing.h>"};

// A 1 x 1 PNG picture.
constexpr std::string_view kPng(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00"
    "\x90\x77\x53\xde\x00\x00\x00\x0cIDAT\x78\x9c\x63\x30\x48\x38\x00\x00\x02\x14\x01\x51\x7a"
    "\xb3\xac\x5e\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    69);

// The number keeps names apart although the words repeat: numbered('h', 3, "weapon", ".h") gives
// "h0003_weapon.h". Four digits are the minimum, not a limit, and the buffer has room for any int.
std::string numbered(char prefix, int index, std::string_view word, std::string_view ext) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%c%04d_", prefix, index);
  return std::string(buffer) + std::string(word) + std::string(ext);
}

std::string quoted(std::string_view name) {
  std::string out;  // appended, not added: GCC 12 warns wrongly on "x" + std::string at -O3
  out += '"';
  out += name;
  out += '"';
  return out;
}

// Writes the lines of one script, counting them.
class ScriptWriter {
 public:
  // The line end is kept as a view, so its characters must outlive the writer; scriptText passes
  // literals.
  ScriptWriter(std::string_view eol, std::uint64_t seed) : eol_(eol), random_(seed) {}

  // The text must hold no line break of its own, or count() would fall behind the real number of
  // lines and the file would come out too long.
  void line(std::string_view text) {
    out_ += text;
    out_ += eol_;
    ++count_;
  }
  int count() const { return count_; }
  Random& random() { return random_; }
  // Moves the text out but leaves the count as it was, so it has to be the last call on a writer.
  std::string take() { return std::move(out_); }

  // The running number makes the names unique within one file even when the same two words are
  // drawn again, as in "door_open" style pairs followed by 4 and 9.
  std::string name() {
    return std::string(random_.pick(kNouns)) + "_" + std::string(random_.pick(kVerbs)) +
           std::to_string(++names_);
  }
  std::string comment() { return "// " + std::string(random_.pick(kComments)); }
  std::string number() { return std::to_string(random_.below(1000)); }

  // One declaration of a random kind, with its body, in at most `room` lines.
  void declaration(bool header, int room) {
    // Eight kinds with about equal chances: 0 function, 1 action, 2 panel, 3 variable, 4 text, 5
    // view, 6 bitmap and 7 string.
    const int kind = random_.below(8);
    // A block takes at least three lines: the opening one, one inside and the closing brace. With
    // less room the one-line form is used, so the file never runs past its length.
    const bool block = room >= 3;
    switch (kind) {
      case 0:
      case 1: {
        const std::string keyword = kind == 0 ? "function " : "action ";
        const std::string params = kind == 0 ? "var a, var b" : "";
        // In headers about one function or action in three is just a prototype. The draw is made
        // for headers alone, so the header flag also shifts the choices that follow.
        if ((header && random_.below(3) == 0) || !block) {
          line(keyword + name() + "(" + params + "); " + comment());
          return;
        }
        line(keyword + name() + "(" + params + ") { " + comment());
        // Two lines are kept for the head and the closing brace. The draw asks for 3 to 20 body
        // lines; with a room of 10 at most 8 are written, and 1 + 8 + 1 fills the room exactly.
        const int body = std::min(room - 2, 3 + random_.below(18));
        for (int i = 0; i < body; ++i) {
          // An indented declaration keyword is no declaration: the scan must pass over it.
          if (random_.below(12) == 0)
            line("  var local = " + number() + "; // kept for this call only");
          else
            line("  " + std::string(random_.pick(kStatements)));
        }
        line("}");
        return;
      }
      case 2:
      case 4:
      case 5: {
        const char* keyword = kind == 2 ? "PANEL* " : kind == 4 ? "TEXT* " : "VIEW* ";
        if (!block) {
          line(keyword + name() + "; " + comment());
          return;
        }
        // The block form is always three lines, which is what the check for room counts on.
        line(keyword + name() + " = { " + comment());
        line(kind == 4 ? "  string(\"" + std::string(random_.pick(kComments)) + "\");"
                       : "  pos_x = " + number() + ";");
        line("}");
        return;
      }
      case 3:
        if (random_.below(4) == 0)
          line("var " + name() + "; " + comment());
        else
          line("var " + name() + " = " + number() + "; " + comment());
        return;
      case 6:
        line("BMAP* " + name() + " = \"" + std::string(random_.pick(kPictures)) + "\"; " +
             comment());
        return;
      default:
        line("STRING* " + name() + " = \"" + std::string(random_.pick(kNouns)) + "\"; " +
             comment());
        return;
    }
  }

  // A line between declarations.
  void filler() {
    // Of 20 draws 9 give a blank line, 8 a comment and 3 a #define. Each outcome writes exactly
    // one line, so the loop in scriptText always moves on.
    const int r = random_.below(20);
    if (r < 9)
      line("");
    else if (r < 17)
      line(comment());
    else
      line("#define " + std::string(random_.pick(kNouns)) + "_MAX " + number());
  }

 private:
  std::string_view eol_;
  Random random_;
  std::string out_;
  int count_ = 0;
  int names_ = 0;
};

// An empty folder gives the relative path alone; adding a slash there would make it start at the
// root.
std::string joinPath(const std::string& folder, std::string_view relative) {
  std::string out = folder;
  if (!out.empty() && out.back() != '/') out += '/';
  out += relative;
  return out;
}

// The slash stays on the result: "inc/a.h" gives "inc/" and "main.c" gives an empty view. The view
// points into the path passed in and is good only as long as that string is unchanged.
std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

// The quoted name by which `from` includes `to`: plain beside it, "inc/name" from the main
// folder into the cycle folder, "../name" back out of it.
std::string includeName(const ScriptFile& from, const ScriptFile& to) {
  // Both paths must already be final, since the name follows from where the files lie. In an
  // across project h0040_wave.h beside main.c includes "inc/h0041_score.h", and the last of its
  // group goes back with "../h0040_wave.h".
  const std::string_view toPath = to.path;
  const std::string_view name = toPath.substr(folderOf(toPath).size());
  const std::string_view a = folderOf(from.path), b = folderOf(toPath);
  if (a == b) return quoted(name);
  if (a.empty()) return quoted(toPath);
  return quoted("../" + std::string(name));  // from the cycle folder to the main folder
}

}  // namespace

// True for groups 5, 21, 37 and so on. With 200 files there are 76 headers in ten groups, so just
// group 5 qualifies; a project with fewer than 42 headers gets no long cycle, as group 5 would
// need at least two.
bool isLongCycleGroup(int group) {
  return group % 16 == 5;
}

std::vector<ScriptFile> planProject(const ProjectShape& shape) {
  // The counts always add up to the total, because the code files take what the roundings leave.
  // For 200 files: 1 main file, 9 in the subfolder (4 headers, 5 code files), 76 headers and 114
  // code files.
  const int total = std::max(1, shape.files);
  const int rest = total - 1;
  const int sub = rest >= 20 ? rest / 20 : 0;
  const int subHeaders = sub / 2;
  const int subCode = sub - subHeaders;
  const int headers = (rest - sub) * 2 / 5;
  const int code = rest - sub - headers;
  // The plan draws just the headers that code files include; paths, groups and cycles do not
  // depend on the seed.
  Random random(shape.seed);

  auto word = [&](int i) { return kNouns[static_cast<std::size_t>(i) % kNouns.size()]; };
  std::vector<ScriptFile> files;
  files.reserve(static_cast<std::size_t>(total));
  files.push_back({"main.c", {}, false, false});
  for (int i = 0; i < headers; ++i) files.push_back({numbered('h', i, word(i), ".h"), {}, true});
  for (int i = 0; i < code; ++i) files.push_back({numbered('c', i, word(i + 5), ".c"), {}});
  for (int i = 0; i < subHeaders; ++i)
    files.push_back({"sub/" + numbered('s', i, word(i + 9), ".h"), {}, true});
  for (int i = 0; i < subCode; ++i)
    files.push_back({"sub/" + numbered('t', i, word(i + 13), ".c"), {}});

  // These accessors rely on the order of the pushes above: main.c, headers, code files, subfolder
  // headers, subfolder code files. With 200 files codeFile(0) is files[77], subHeader(0)
  // files[191] and subCodeFile(0) files[195].
  auto header = [&](int i) -> ScriptFile& { return files[static_cast<std::size_t>(1 + i)]; };
  auto codeFile = [&](int i) -> ScriptFile& {
    return files[static_cast<std::size_t>(1 + headers + i)];
  };
  auto subHeader = [&](int i) -> ScriptFile& {
    return files[static_cast<std::size_t>(1 + headers + code + i)];
  };
  auto subCodeFile = [&](int i) -> ScriptFile& {
    return files[static_cast<std::size_t>(1 + headers + code + subHeaders + i)];
  };
  auto nameOf = [](const ScriptFile& f) {
    return f.path.substr(f.path.rfind('/') == std::string::npos ? 0 : f.path.rfind('/') + 1);
  };

  // Header groups of eight: main.c includes the first, each includes the next ones.
  constexpr int kGroup = 8;
  ScriptFile& mainFile = files[0];
  const std::string cycleFolder = std::string(kCycleFolder) + "/";
  for (int g = 0; g * kGroup < headers; ++g) {
    const int first = g * kGroup;
    // The last group may be short: 76 headers leave indices 72 to 75 for group 9.
    const int last = std::min(headers, first + kGroup) - 1;
    const bool longCycle =
        shape.cycles != CycleFolders::None && isLongCycleGroup(g) && last > first;
    // The whole group moves before any directive naming it is made, because includeName reads the
    // paths.
    if (longCycle) {
      for (int i = first; i <= last; ++i)
        if (i > first || shape.cycles == CycleFolders::Within)
          header(i).path.insert(0, cycleFolder);
    }
    mainFile.includes.push_back(includeName(mainFile, header(first)));
    // Each header includes the next, so the group is reached from its first one. In group 0,
    // header 0 also includes 2 and header 3 also includes 5; header 6 has no second one after it
    // within the group.
    for (int i = first; i < last; ++i) {
      header(i).includes.push_back(includeName(header(i), header(i + 1)));
      if (i + 2 <= last && i % 3 == 0)
        header(i).includes.push_back(includeName(header(i), header(i + 2)));  // met already
    }
    // Groups 3, 13, 23 and so on close into a cycle in every project, whatever the shape's cycles.
    // A group of one is left out, as it would include itself.
    if ((g % 10 == 3 || longCycle) && last > first)
      header(last).includes.push_back(includeName(header(last), header(first)));  // a cycle
  }
  // main.c names every code file, so all are reached. The one or two headers drawn may be the same
  // one twice. The number of draws does not depend on the cycle setting, so projects that differ
  // in it alone pick the same headers.
  for (int i = 0; i < code; ++i) {
    mainFile.includes.push_back(quoted(nameOf(codeFile(i))));
    if (headers > 0) {
      const int extra = 1 + random.below(2);
      for (int k = 0; k < extra; ++k)
        codeFile(i).includes.push_back(includeName(codeFile(i), header(random.below(headers))));
    }
  }
  // The subfolder: its code files are named from main.c with one backslash; they and their
  // headers include one another by plain names, found beside them.
  for (int i = 0; i < subCode; ++i) {
    // The literal yields a single backslash, as in "sub\t0000_sky.c" between its quotes.
    mainFile.includes.push_back("\"sub\\" + nameOf(subCodeFile(i)) + "\"");
    // The check also guards the remainder below against zero: 21 to 40 files give one subfolder
    // file, which is code, and no header.
    if (subHeaders > 0)
      subCodeFile(i).includes.push_back(quoted(nameOf(subHeader(i % subHeaders))));
  }
  // A chain without a cycle: the first subfolder code file includes header 0, and from there every
  // other one is reached.
  for (int i = 0; i + 1 < subHeaders; ++i)
    subHeader(i).includes.push_back(quoted(nameOf(subHeader(i + 1))));

  // A few engine headers that lie nowhere in the project.
  mainFile.includes.insert(mainFile.includes.begin(), std::string(kMissingEngineHeaders[0]));
  // Starts after main.c, which has its missing header already and keeps CR LF line ends. The
  // indices count through the whole list, so files 17, 57 and 97 get the second header, file 50
  // the third, and files 7, 17 and 27 plain LF.
  for (std::size_t i = 1; i < files.size(); ++i) {
    if (i % 40 == 17) files[i].includes.push_back(std::string(kMissingEngineHeaders[1]));
    if (i % 97 == 50) files[i].includes.push_back(std::string(kMissingEngineHeaders[2]));
    files[i].lfOnly = i % 10 == 7;
  }
  return files;
}

std::string scriptText(const ScriptFile& file, int lines, std::uint64_t seed) {
  // A header moved into the cycle folder keeps the text it has beside main.c, so that the two
  // cycle projects differ only in their directives.
  std::string_view key = file.path;
  // The slash must follow the folder name, so that a file whose own name merely begins with the
  // same letters keeps its full key. "inc/h0041_score.h" is keyed as "h0041_score.h".
  if (key.starts_with(kCycleFolder) && key.size() > kCycleFolder.size() &&
      key[kCycleFolder.size()] == '/')
    key.remove_prefix(kCycleFolder.size() + 1);
  // Mixing in the path gives files of one project different texts under the same seed.
  ScriptWriter w(file.lfOnly ? "\n" : "\r\n", seed ^ hashOf(key));
  const std::string_view name = std::string_view(file.path).substr(
      file.path.rfind('/') == std::string::npos ? 0 : file.path.rfind('/') + 1);
  w.line("// " + std::string(name) + " - " + std::string(w.random().pick(kNouns)) + " scripts");
  w.line(w.comment() + ", " + std::string(w.random().pick(kComments)) + ".");
  w.line("");
  // Directives are written in full even when they exceed the length asked for: with 30 includes
  // the file has at least 34 lines, counting the three title lines and the blank one after the
  // directives.
  for (const std::string& include : file.includes) w.line("#include " + include);
  if (!file.includes.empty()) w.line("");

  int declarations = 0;
  while (w.count() < lines) {
    const int room = lines - w.count();
    if (declarations * 8 <= w.count()) {
      w.declaration(file.header, room);
      ++declarations;
    } else {
      w.filler();
    }
  }
  return w.take();
}

ProjectSummary writeProject(const std::string& folder, const ProjectShape& shape,
                            platform::Disk& disk) {
  ProjectSummary summary;
  // The folders are made before any file is written, "sub" even when the plan puts nothing there.
  disk.makeFolders(folder);
  disk.makeFolders(joinPath(folder, "sub"));
  disk.makeFolders(joinPath(folder, "img"));
  if (shape.cycles != CycleFolders::None) disk.makeFolders(joinPath(folder, kCycleFolder));
  auto write = [&](std::string_view relative, std::string_view bytes) {
    disk.writeFile(joinPath(folder, relative), bytes);
    // Bytes are added up here for every file, while the script and line counts below leave out
    // main.wdl and the pictures.
    summary.bytes += bytes.size();
  };

  for (const ScriptFile& file : planProject(shape)) {
    const std::string text = scriptText(file, shape.linesPerFile, shape.seed);
    write(file.path, text);
    ++summary.scriptFiles;
    // Both kinds of line end contain one '\n', so LF and CR LF files are counted alike.
    summary.lines += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  }

  // The path entry for "img" names the folder that the loop below fills with most of the pictures.
  const std::string wdl =
      "// main.wdl - engine settings\r\n"
      "// Read by the engine before main.c starts.\r\n"
      "\r\n"
      "path \"img\";\r\n"
      "path \"sounds\";\r\n"
      "\r\n"
      "video_mode 1024 768 32;\r\n"
      "BMAP* cursor_bmp = \"cursor.png\"; // mouse pointer on every screen\r\n"
      "PANEL* loading_pan = { // shown while the level loads\r\n"
      "  bmap = \"sky.png\";\r\n"
      "}\r\n";
  write("main.wdl", wdl);

  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    const std::string name(kPictures[i]);
    write(i < kPicturesBesideMain ? name : "img/" + name, kPng);
    ++summary.pictures;
  }
  return summary;
}

}  // namespace tarsel::bench
