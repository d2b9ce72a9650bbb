// `tarseldoc coverage`: which declarations lack the comment their page would show, per file and
// per kind, as text or JSON, with a badge and a threshold for builds.
#include <charconv>
#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/scan_command.h"
#include "coverage/coverage_badge.h"
#include "coverage/coverage_collector.h"
#include "coverage/coverage_json.h"
#include "coverage/coverage_report.h"
#include "coverage/threshold.h"
#include "platform/path.h"

namespace tarsel::cli {

namespace {

using project::Key;

// The project file's fail_under as the decimal it was written as: the shortest text that reads
// back as the same number, in plain digits.
std::optional<coverage::Threshold> thresholdFromFile(double failUnder) {
  char text[64];
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text, failUnder, std::chars_format::fixed);
  if (ec != std::errc{}) return std::nullopt;
  return coverage::Threshold::parse(std::string_view(text, static_cast<std::size_t>(end - text)));
}

const OwnOption kOwn[] = {
    {"--format", "text|json", "the report as text (the default) or as JSON", "Coverage options"},
    {"--badge", "FILE.svg", "write a badge with the percentage", "Coverage options"},
};

}  // namespace

const std::span<const OwnOption> kCoverageOptions = kOwn;

int runCoverage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                platform::Disk& disk) {
  CommandParser parser("coverage");
  ProjectOptions& project = parser.project();
  std::string format = "text", badge;
  parser.own("--format", format);
  parser.own("--badge", badge);
  if (auto code = parser.parse(args, out, err)) return *code;
  if (format != "text" && format != "json") {
    printUsageError(err, "--format takes text or json, not '" + format + "'");
    return kUsage;
  }
  // The badge is an SVG picture: a name that says otherwise would hold what it does not say.
  if (!badge.empty() && !hasExtension(badge, ".svg")) {
    printUsageError(err, "--badge writes an SVG picture, FILE.svg, not '" + badge + "'");
    return kUsage;
  }

  if (auto code = project.settle(err, disk)) return *code;
  const project::EffectiveSettings& effective = project.settings();
  // The threshold as typed on the command line, else as the project file has it.
  std::optional<coverage::Threshold> threshold;
  if (project.given(Key::CoverageFailUnder))
    threshold = coverage::Threshold::parse(project.typed(Key::CoverageFailUnder));
  else if (project::originOf(effective.origins, Key::CoverageFailUnder).from !=
           project::Origin::From::Default)
    threshold = thresholdFromFile(effective.values.failUnder);
  coverage::KindSet kinds{};
  for (model::DeclarationKind kind : effective.values.coverageKinds)
    kinds[model::indexOf(kind)] = true;

  // The texts of the pages are not needed: a file of them that is missing stops nothing here.
  model::DocumentationSettings documentation;
  if (auto code = project.documentation(documentation, err, disk, ProjectOptions::kSkipTexts))
    return *code;
  model::ProjectTree tree;
  scan::ScanState state;
  coverage::CoverageCollector collector(tree, disk, kinds);
  if (int code =
          scanForCommand(effective.values.wdl, tree, state, documentation, err, disk, &collector))
    return code;
  const coverage::CoverageResult result = collector.result();

  out << (format == "json" ? coverage::formatJson(result) : coverage::formatText(result))
      << std::flush;
  if (!badge.empty()) {
    try {
      coverage::writeBadge(disk, badge, result.total);
    } catch (const platform::FileError& e) {
      err << e.what() << '\n';
      return kFailed;
    }
  }
  if (threshold && threshold->isMissedBy(result.total)) {
    err << "tarseldoc: documentation coverage " << coverage::percentText(result.total)
        << " % is below the threshold of " << threshold->text() << " %\n";
    return kBelowThreshold;
  }
  return kOk;
}

}  // namespace tarsel::cli
