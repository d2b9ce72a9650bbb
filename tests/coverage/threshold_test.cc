/*
 * Checks that a coverage threshold is parsed strictly and compared with a tally without rounding,
 * and that the SVG badge drawn from a tally has the right colour and label and is rewritten only
 * when it changes. The threshold and colour tests run over tables of tallies. The last test writes
 * to a temp folder through a disk that can be told to fail, so that a skipped write can be told
 * from a repeated one.
 */
#include "coverage/threshold.h"

#include <gtest/gtest.h>

#include "coverage/coverage_badge.h"
#include "support/failing_disk.h"
#include "support/temp_folder.h"

namespace tarsel::coverage {
namespace {

TEST(Threshold, WhatIsAPercentage) {
  for (const char* good :
       {"0", "100", "75", "72.99", "72.995", "100.0", "100.000", "007.50", "0.5"})
    EXPECT_TRUE(Threshold::parse(good)) << good;
  // A point needs digits on both sides, and signs, blanks, exponents and a percent sign are
  // refused, as is anything above 100, even by a fraction.
  for (const char* bad : {"", "-1", "101", "100.01", "1000", "abc", "75%", "1e2", ".5", "75.",
                          "+75", " 75", "75 ", "7,5", "nan", "inf", "0x10", "--5"})
    EXPECT_FALSE(Threshold::parse(bad)) << bad;
}

TEST(Threshold, ComparedWithTheExactPercentage) {
  struct Case {
    Tally tally;
    const char* threshold;
    bool missed;
  };
  const Case cases[] = {
      {{0, 0}, "100", false},  // nothing to count is 100 %
      {{3, 4}, "75", false},   // exactly at
      {{3, 4}, "75.0001", true},
      {{200, 274}, "73", true},  // 72.99 % shown, and 72.9927... below
      {{200, 274}, "72.99", false},
      {{200, 274}, "72.9927", false},
      {{200, 274}, "72.9928", true},
      {{1, 3}, "33.33", false},
      {{1, 3}, "33.333333333333333333333334", true},  // more digits than any double holds
      {{1, 3}, "33.333333333333333333333333", false},
      {{577, 1000}, "57.7", false},  // 57.7 is not exact as a binary fraction
      {{576, 1000}, "57.7", true},
      {{0, 5}, "0", false},
      {{5, 5}, "100", false},
      {{4, 5}, "100", true},
      {{99, 100}, "99.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tally.documented) + " of " + std::to_string(c.tally.total) +
                 " against " + c.threshold);
    const auto t = Threshold::parse(c.threshold);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->isMissedBy(c.tally), c.missed);
    // The text comes back as it was typed: "99.00" keeps its zeros.
    EXPECT_EQ(t->text(), c.threshold);
  }
}

TEST(Badge, ColourStepsAndItsText) {
  struct Case {
    Tally tally;
    const char* colour;
    const char* label;
  };
  // Rows sit at or just under a colour step. 8999 of 10000 is 89.99 %, which is cut to 89 and
  // takes the colour below 90.
  const Case cases[] = {
      {{90, 100}, "#4c1", "docs: 90 %"},        {{8999, 10000}, "#a4a61d", "docs: 89 %"},
      {{75, 100}, "#a4a61d", "docs: 75 %"},     {{7499, 10000}, "#dfb317", "docs: 74 %"},
      {{60, 100}, "#dfb317", "docs: 60 %"},     {{40, 100}, "#fe7d37", "docs: 40 %"},
      {{3999, 10000}, "#e05d44", "docs: 39 %"}, {{0, 0}, "#4c1", "docs: 100 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(badgeColour(c.tally), c.colour);
    const std::string svg = badgeSvg(c.tally);
    EXPECT_NE(svg.find(std::string("fill=\"") + c.colour + "\""), std::string::npos);
    EXPECT_NE(svg.find(std::string("role=\"img\" aria-label=\"") + c.label + "\""),
              std::string::npos);
    EXPECT_NE(svg.find(std::string("<title>") + c.label + "</title>"), std::string::npos);
    // The same tally must give the same bytes, or an unchanged figure would still alter the file.
    EXPECT_EQ(svg, badgeSvg(c.tally));
  }
}

TEST(Badge, AnUnchangedBadgeIsNotWrittenAgain) {
  tarsel::testing::TempFolder t;
  tarsel::testing::FailingDisk disk;
  const std::string path = t / "docs.svg";
  EXPECT_TRUE(writeBadge(disk, path, {3, 4}));
  EXPECT_EQ(tarsel::testing::readFile(path), badgeSvg({3, 4}));
  disk.writesBeforeFull = 0;  // any write from here on fails
  // With every write failing, returning false without a throw shows that none was tried.
  EXPECT_FALSE(writeBadge(disk, path, {3, 4}));
  // 6 of 8 is 75 %, like 3 of 4, so the badge is identical though the counts differ.
  EXPECT_FALSE(writeBadge(disk, path, {6, 8}));  // the same figure
  EXPECT_THROW(writeBadge(disk, path, {2, 4}), platform::FileError);
  // The failed write must leave the earlier badge whole.
  EXPECT_EQ(tarsel::testing::readFile(path), badgeSvg({3, 4}));
  // Lifts the limit, so the 50 % badge that just failed can be written.
  disk.writesBeforeFull = -1;
  EXPECT_TRUE(writeBadge(disk, path, {2, 4}));
  EXPECT_EQ(tarsel::testing::readFile(path), badgeSvg({2, 4}));
}

}  // namespace
}  // namespace tarsel::coverage
