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
#include <string_view>
#include <utility>
#include <vector>

#include "config/script_configs.h"
#include "iscii/iscii.h"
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

  // Hands `bytes` to `stretch` (a callable taking a string_view and
  // returning false to stop) in the stretches where the script stays the
  // same: up to each ATR code, which produces nothing, and, while another
  // script than the page's is on, up to and with each line end.  Calls
  // `ending` (with no argument) before the script changes.  An ATR whose
  // code is in the next bytes waits for them.  False when `stretch` said
  // stop.
  //   split("KA ATR C KA\n KA", ...)  ->  "KA ", ending, "KA\n", ending, " KA"
  template <typename Stretch, typename Ending>
  bool split(std::string_view bytes, Stretch&& stretch, Ending&& ending);

  // Forgets an ATR that ended the last bytes: the page ended.
  void end_page() { atr_pending_ = false; }

  // The scripts the page switched to that have no table of their own,
  // whose text the page's table converted; in the order met.
  const std::vector<const Script*>& missing() const { return missing_; }

 private:
  const ScriptConfigs& configs_;
  bool atr_pending_ = false;  // an ATR ended the last bytes
  const Script* page_ = &iscii_scripts()[0];
  const Script* current_ = page_;
  std::vector<std::pair<const Config*, std::unique_ptr<RunConverter>>> runs_;
  std::vector<const Script*> missing_;
};

template <typename Stretch, typename Ending>
bool ScriptSwitch::split(std::string_view bytes, Stretch&& stretch, Ending&& ending) {
  if (atr_pending_ && !bytes.empty()) {
    atr_pending_ = false;
    ending();
    switch_to(bytes[0]);
    bytes.remove_prefix(1);
  }
  while (!bytes.empty()) {
    const size_t atr = bytes.find(static_cast<char>(iscii::kAtr));
    const size_t line_end = switched() ? bytes.substr(0, atr).find('\n') : bytes.npos;
    if (line_end != bytes.npos) {
      if (!stretch(bytes.substr(0, line_end + 1))) return false;
      ending();
      this->line_end();
      bytes.remove_prefix(line_end + 1);
      continue;
    }
    if (!stretch(bytes.substr(0, atr))) return false;
    if (atr == bytes.npos) break;
    ending();
    if (atr + 1 == bytes.size()) {
      atr_pending_ = true;
      break;
    }
    switch_to(bytes[atr + 1]);
    bytes.remove_prefix(atr + 2);
  }
  return true;
}

}  // namespace sulvaro

#endif  // SULVARO_RENDER_SCRIPT_SWITCH_H_
