// sulvaro-table, the companion program for table authors:
//
//   sulvaro-table build SOURCE > TABLE    compile a table source
//   sulvaro-table show TABLE [--script NAME] [--delimiters D] > SOURCE
//
// (authoring/table_source.h describes the source).  Exit statuses: 0, 1 when
// a file cannot be read or written or the source has mistakes (each
// reported as SOURCE:LINE: what), 2 for wrong arguments.
#ifndef SULVARO_DRIVER_TABLE_TOOL_H_
#define SULVARO_DRIVER_TABLE_TOOL_H_

namespace sulvaro {

// Runs sulvaro-table with the arguments of main(); returns the status.
int run_table_tool(int argc, char** argv);

}  // namespace sulvaro

#endif  // SULVARO_DRIVER_TABLE_TOOL_H_
