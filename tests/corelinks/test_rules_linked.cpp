// A program built on the rules libraries alone (a set-up tool, an import, a benchmark) holds the
// save rules that the folders declare for their tables: the declarations are static objects that
// nothing else refers to, and a static library's object that nothing refers to is left out of the
// program, so its tables would be written through the shared store without their rules. This
// binary links those libraries and calls nothing of the files that declare the rules.
#include <gtest/gtest.h>

#include "common/core/TableRules.h"

using namespace circ;

TEST(RulesLinked, EveryFoldersTableRulesAreInAProgramOfTheRulesLibrariesAlone) {
  const struct {
    const char* table;
    bool edited;
  } cases[] = {
      {"circ_droppingpoint", false},  // the masters
      {"productmaster", false},
      {"accountheads", true},
      {"usergroups", false},          // the users
      {"circ_sch_complaints", false},  // the schemes
  };
  for (const auto& c : cases) EXPECT_TRUE(tableHasRules(c.table, c.edited)) << c.table;
}
