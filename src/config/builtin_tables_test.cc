/*
 * Checks that each script's built-in configuration matches the one loaded from its tables/ files:
 * equal faces, an Indian face equal to the script's own, and the same records in the same order.
 */
#include "config/builtin_tables.h"

#include "gtest/gtest.h"

namespace sulvaro {
namespace {

// Each built-in table is the one in tables/, loaded from its files.
TEST(BuiltinTablesTest, AreTheBundledFiles) {
  for (const Script& script : iscii_scripts()) {
    Config from_files;
    const std::string fontspec = std::string(SULVARO_SOURCE_DIR "/tables/") +
                                 std::string(script.name) + ".fontspec";
    // If the load fails, from_files would be incomplete, so the test stops here and compares
    // nothing.
    ASSERT_EQ(load_config(fontspec, from_files), std::nullopt) << fontspec;
    const Config built_in = builtin_config(script);
    EXPECT_EQ(built_in.indian_face, from_files.indian_face);
    EXPECT_EQ(built_in.roman_face, from_files.roman_face);
    EXPECT_EQ(built_in.indian_face, script.font_face);
    // The sizes must match before both tables are indexed by the same i.
    ASSERT_EQ(built_in.table.size(), from_files.table.size()) << script.name;
    for (size_t i = 0; i < built_in.table.size(); ++i) {
      EXPECT_EQ(built_in.table.key(i), from_files.table.key(i));
      EXPECT_EQ(built_in.table.glyphs(i), from_files.table.glyphs(i));
    }
  }
}

}  // namespace
}  // namespace sulvaro
