#include "coverage/coverage_json.h"

#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace tarsel::coverage {

std::string formatJson(const CoverageResult& result) {
  // Ordered, so that the keys come as documented: the figures first, the files last.
  using Json = nlohmann::ordered_json;
  Json kinds = Json::object();
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    if (!result.counted[model::indexOf(kind)]) continue;
    const Tally& t = result.kinds[model::indexOf(kind)];
    kinds[std::string(kindName(kind))] = {{"documented", t.documented}, {"total", t.total}};
  }
  // Names that are not UTF-8 read as Windows-1252, as the pages, the window and the graph show
  // them.
  Json files = Json::array();
  for (const FileCoverage& file : result.files) {
    Json undocumented = Json::array();
    for (const Undocumented& u : file.undocumented)
      undocumented.push_back(
          {{"line", u.line}, {"kind", kindName(u.kind)}, {"name", platform::toUtf8(u.name)}});
    const Tally t = file.total();
    files.push_back({{"path", platform::toUtf8(file.path)},
                     {"found", file.found},
                     {"documented", t.documented},
                     {"total", t.total},
                     {"undocumented", std::move(undocumented)}});
  }
  const Json report = {{"schema", 1},
                       {"documented", result.total.documented},
                       {"total", result.total.total},
                       {"percent", static_cast<double>(result.total.hundredths()) / 100.0},
                       {"kinds", std::move(kinds)},
                       {"files", std::move(files)}};
  return report.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace tarsel::coverage
