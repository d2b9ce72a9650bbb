// A project written into a temp folder and scanned with a coverage collector listening.
#pragma once

#include <string>

#include "coverage/coverage_collector.h"
#include "scan/scan_fixture.h"

namespace tarsel::coverage {

struct CoverageFixture : scan::ScanFixture {
  CoverageResult run(const std::string& mainRelative, KindSet kinds = kEveryKind) {
    CoverageCollector collector(tree, disk, kinds);
    ctx.observer = &collector;
    scan(mainRelative);
    ctx.observer = nullptr;
    return collector.result();
  }
};

}  // namespace tarsel::coverage
