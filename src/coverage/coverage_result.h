// What a coverage run found: for every file in the tree's order, how many of its declarations of
// each kind are documented and which are not; files that were not found; the totals.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/declaration_kind.h"

namespace tarsel::coverage {

// Documented of total. Nothing to count is all documented.
struct Tally {
  std::int64_t documented = 0;
  std::int64_t total = 0;

  void add(bool isDocumented) {
    ++total;
    if (isDocumented) ++documented;
  }
  Tally& operator+=(const Tally& other) {
    documented += other.documented;
    total += other.total;
    return *this;
  }
  // The percentage in hundredths, cut off rather than rounded, so that a figure shown never
  // reaches a threshold that the count itself misses: 200 of 274 is 7299 (72.99 %).
  std::int64_t hundredths() const { return total == 0 ? 10000 : documented * 10000 / total; }
  friend bool operator==(const Tally&, const Tally&) = default;
};

// The percentage as shown: "72.99", "100.00".
std::string percentText(const Tally& tally);
// A count with a comma between thousands: "1,024".
std::string countText(std::int64_t count);

// The kinds a run counts; a kind left out is neither counted nor listed.
using KindSet = std::array<bool, model::kDeclarationKindCount>;
inline constexpr KindSet kEveryKind = {true, true, true, true, true, true, true, true};

using model::kindName;
// A comma-separated list of kind names; nothing, with `problem` set, when a name is unknown or
// the list names none.
std::optional<KindSet> parseKinds(std::string_view list, std::string& problem);

struct Undocumented {
  std::size_t line = 0;  // from 1
  model::DeclarationKind kind = model::DeclarationKind::Functions;
  std::string name;
  friend bool operator==(const Undocumented&, const Undocumented&) = default;
};

struct FileCoverage {
  std::string path;  // as the scan built it, with slashes
  bool found = true;
  std::array<Tally, model::kDeclarationKindCount> kinds{};
  std::vector<Undocumented> undocumented;  // in line order

  Tally total() const;
};

struct CoverageResult {
  KindSet counted = kEveryKind;
  std::vector<FileCoverage> files;  // in the order of the tree
  std::array<Tally, model::kDeclarationKindCount> kinds{};
  Tally total;
};

}  // namespace tarsel::coverage
