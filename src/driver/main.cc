// sulvaro FONTSPEC < page.html > out.html
//
// Turns the ISCII passages of a web page into the glyph codes of a display
// font, as the font specification file FONTSPEC and the glyph map table it
// names describe them.
#include "driver/cli.h"

int main(int argc, char** argv) { return sulvaro::run_command_line(argc, argv); }
