# cmake -DSOURCE_DIR=... -DOUTPUT=... -P embed_tables.cmake
#
# Writes OUTPUT, a C++ file holding the bytes of the bundled Unicode tables
# and their font specification files (tables/NAME.table, NAME.fontspec),
# for the tables built into the program (src/config/builtin_tables.h).
set(scripts devanagari bengali gurmukhi gujarati oriya tamil telugu kannada malayalam)
set(text "// Generated from tables/ by cmake/embed_tables.cmake: do not edit.\n")
string(APPEND text "#include \"config/builtin_tables.h\"\n\nnamespace sulvaro::builtin_data {\n\n")
foreach(script ${scripts})
  foreach(kind fontspec table)
    file(READ "${SOURCE_DIR}/tables/${script}.${kind}" bytes HEX)
    string(LENGTH "${bytes}" digits)
    math(EXPR length "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
    string(APPEND text "constexpr char k_${script}_${kind}[${length} + 1] = {\n${bytes}0};\n")
  endforeach()
endforeach()
string(APPEND text "\n}  // namespace sulvaro::builtin_data\n\nnamespace sulvaro {\n\n")
string(APPEND text "const BuiltinFiles kBuiltinFiles[9] = {\n")
foreach(script ${scripts})
  string(APPEND text "    {{builtin_data::k_${script}_fontspec, sizeof builtin_data::k_${script}_fontspec - 1},\n")
  string(APPEND text "     {builtin_data::k_${script}_table, sizeof builtin_data::k_${script}_table - 1}},\n")
endforeach()
string(APPEND text "};\n\n}  // namespace sulvaro\n")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
