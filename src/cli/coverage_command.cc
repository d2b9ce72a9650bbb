// `tarseldoc coverage`: which declarations lack the comment their page would show, per file and
// per kind, as text or JSON, with a badge and a threshold for builds.
#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include "cli/cli.h"
#include "cli/project_options.h"
#include "cli/scan_command.h"
#include "coverage/coverage_badge.h"
#include "coverage/coverage_collector.h"
#include "coverage/coverage_json.h"
#include "coverage/coverage_report.h"
#include "coverage/threshold.h"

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

}  // namespace

int runCoverage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                platform::Disk& disk) {
  CLI::App app;
  ProjectOptions project(app, ProjectOptions::kScan);
  std::string kindsText, failUnderText, format = "text", badge;
  CLI::Option* kindsOption = app.add_option("--kinds", kindsText);
  CLI::Option* failUnderOption = app.add_option("--fail-under", failUnderText);
  app.add_option("--format", format);
  app.add_option("--badge", badge);
  if (auto code = parseCommandLine(app, args, out, err)) return *code;

  std::optional<coverage::Threshold> threshold;
  if (failUnderOption->count() > 0) {
    threshold = coverage::Threshold::parse(failUnderText);
    if (!threshold) {
      printUsageError(err,
                      "--fail-under takes a percentage from 0 to 100, not '" + failUnderText + "'");
      return kUsage;
    }
  }
  coverage::KindSet kinds = coverage::kEveryKind;
  if (kindsOption->count() > 0) {
    std::string problem;
    const auto parsed = coverage::parseKinds(kindsText, problem);
    if (!parsed) {
      printUsageError(err, "--kinds: " + problem);
      return kUsage;
    }
    kinds = *parsed;
  }
  if (format != "text" && format != "json") {
    printUsageError(err, "--format takes text or json, not '" + format + "'");
    return kUsage;
  }

  if (auto code = project.settle("coverage", err, disk)) return *code;
  const project::EffectiveSettings& effective = project.settings();
  // The project file's [coverage] keys, where the command line left them open.
  if (failUnderOption->count() == 0 &&
      project::originOf(effective.origins, Key::CoverageFailUnder).from !=
          project::Origin::From::Default)
    threshold = thresholdFromFile(effective.values.failUnder);
  if (kindsOption->count() == 0) {
    kinds = {};
    for (model::DeclarationKind kind : effective.values.coverageKinds)
      kinds[model::indexOf(kind)] = true;
  }

  model::DocumentationSettings documentation;
  if (auto code = project.documentation(documentation, err, disk)) return *code;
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
