/*
 * Follows the page's script and ATR switches to other scripts, lists per page the switched-to
 * scripts that lack a table, and keeps one run converter per configuration across pages.
 */
#include "render/script_switch.h"

#include <algorithm>

#include "iscii/script_names.h"

namespace sulvaro {

void ScriptSwitch::start_page(const Script& script) {
  page_ = current_ = &script;
  missing_.clear();
  atr_pending_ = false;
}

bool ScriptSwitch::switch_to(unsigned char code) {
  const Script* script = script_of_atr_code(code);
  if (script == nullptr || script == current_) return false;
  current_ = script;
  // A script is listed once per page, and the page's own script never is, even when it has no
  // table.
  if (!configs_.has_table(script->number) && script != page_ &&
      std::find(missing_.begin(), missing_.end(), script) == missing_.end())
    missing_.push_back(script);
  return true;
}

bool ScriptSwitch::line_end() {
  if (current_ == page_) return false;
  current_ = page_;
  return true;
}

RunConverter& ScriptSwitch::runs() {
  const Config* config = &this->config();
  // Converters are keyed by configuration, so scripts that share one also share a converter.
  for (auto& [made_for, runs] : runs_)
    if (made_for == config) return *runs;
  runs_.emplace_back(config, std::make_unique<RunConverter>(config->table, true));
  return *runs_.back().second;
}

}  // namespace sulvaro
