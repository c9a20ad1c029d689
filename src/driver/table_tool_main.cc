// sulvaro-table build SOURCE > TABLE; sulvaro-table show TABLE > SOURCE
//
// The companion program for people who write glyph map tables.
#include "driver/table_tool.h"

int main(int argc, char** argv) { return sulvaro::run_table_tool(argc, argv); }
