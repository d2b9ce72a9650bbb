// How pages are linked: by pageLink on the search's pages and by defaultPageLink in the default
// pages' navigation, for names that a disk allows and a link does not hold as they are.
#include "export/page_link.h"

#include <gtest/gtest.h>

#include "export/export_fixture.h"
#include "support/odd_names.h"

namespace tarsel::site {
namespace {

TEST(PageLink, EveryNameLinksToTheBytesItsPageIsSavedUnder) {
  for (const tarsel::testing::OddName& odd : tarsel::testing::oddNames()) {
    EXPECT_EQ(pageLink(odd.name), odd.link) << odd.name;
    EXPECT_EQ(defaultPageLink(odd.name), odd.defaultLink) << odd.name;
  }
  const struct {
    std::string name, link, defaultLink;
  } more[] = {
      {"player_move-2.c~", "player_move-2.c~", "player_move-2.c~"},
      // UTF-8 on the disk: its own bytes, not recoded.
      {"caf\xC3\xA9.c", "caf%C3%A9.c", "caf\xC3\xA9.c"},
      // ':' would be read as a scheme, '<' '>' '\'' end markup; '\' is the disk's '/'.
      {"a:b<c>'d'.c", "a%3Ab%3Cc%3E%27d%27.c", "a:b<c>'d'.c"},
      {"ai\\patrol.c", "ai/patrol.c", "ai\\patrol.c"},
      {"%%##??\"\"", "%25%25%23%23%3F%3F%22%22", "%25%25%23%23%3F%3F%22%22"},
      {std::string("n\0l\x7F\xFF", 5), "n%00l%7F%FF", std::string("n\0l\x7F\xFF", 5)},
      {"", "", ""},
  };
  for (const auto& m : more) {
    EXPECT_EQ(pageLink(m.name), m.link) << m.name;
    EXPECT_EQ(defaultPageLink(m.name), m.defaultLink) << m.name;
    EXPECT_EQ(plainInPageLinks(m.name), pageLink(m.name) == m.name) << m.name;
  }
}

// The default pages write a name as it is but for the four bytes no link holds as they are.
TEST(PageLink, TheDefaultNavigationLinksOddNamesToTheirPages) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder holds no name with '\"' or '?', nor Boss.c beside boss.c";
#endif
  ExportFixture f;
  f.scan(tarsel::testing::writeOddProject(f.folder));
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  const std::string index = f.page("site/index.html");
  for (const tarsel::testing::OddName& odd : tarsel::testing::oddNames()) {
    EXPECT_NE(index.find("<li><a href=\"" + odd.defaultLink + ".html\">" + odd.name + "</a></li>"),
              std::string::npos)
        << odd.name;
    EXPECT_TRUE(tarsel::testing::exists(f.folder / "site/" + odd.name + ".html")) << odd.name;
  }
}

}  // namespace
}  // namespace tarsel::site
