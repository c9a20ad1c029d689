// Which table converts the ISCII text at hand, in a conversion that
// follows the page's scripts: the page's own script, switched by an ATR
// byte (0xEF) and a script code until the next ATR or the end of the line.
//
//   ScriptSwitch scripts(configs);         // config/script_configs.h
//   scripts.start_page(*script_named("devanagari"));
//   scripts.switch_to(0x43);               // ATR 'C': Bengali from here
//   scripts.runs().append(run, out);       // with the Bengali table
//   scripts.line_end();                    // Devanagari again
//
// Runs are converted with EXT and its byte as one syllable (the extended
// codes).  The renderers of the modes share one switch, which
// PageConverter starts at each page.
#ifndef SULVARO_RENDER_SCRIPT_SWITCH_H_
#define SULVARO_RENDER_SCRIPT_SWITCH_H_

#include <memory>
#include <utility>
#include <vector>

#include "config/script_configs.h"
#include "iscii/run_converter.h"
#include "iscii/unicode_chart.h"

namespace sulvaro {

class ScriptSwitch {
 public:
  // Keeps a reference to `configs`, which must outlive it.
  explicit ScriptSwitch(const ScriptConfigs& configs) : configs_(configs) {}

  // Starts a page in `script`, and forgets the scripts of the last.
  void start_page(const Script& script);

  // ATR and `code`: switches to the script the code names; a code that
  // names none changes nothing.  True when the script changed.
  bool switch_to(unsigned char code);

  // The end of a line: back to the page's script.  True when the script
  // changed.
  bool line_end();

  const Script& page_script() const { return *page_; }
  const Script& script() const { return *current_; }
  bool switched() const { return current_ != page_; }

  // The configuration of the page's script, and of the current one.
  const Config& page_config() const { return configs_.for_script(page_->number); }
  const Config& config() const { return configs_.for_script(current_->number); }

  // The run converter of the current script's table, made at first use
  // and kept for the pages to come.
  RunConverter& runs();

  // The scripts the page switched to that have no table of their own,
  // whose text the page's table converted; in the order met.
  const std::vector<const Script*>& missing() const { return missing_; }

 private:
  const ScriptConfigs& configs_;
  const Script* page_ = &iscii_scripts()[0];
  const Script* current_ = page_;
  std::vector<std::pair<const Config*, std::unique_ptr<RunConverter>>> runs_;
  std::vector<const Script*> missing_;
};

}  // namespace sulvaro

#endif  // SULVARO_RENDER_SCRIPT_SWITCH_H_
