#include "glyph_tables.h"

#include <map>
#include <vector>

#include "iscii/iscii.h"
#include "iscii/utf8.h"

namespace sulvaro::tables {
namespace {

using namespace iscii;  // the bytes by their code chart names

using Key = std::string;      // ISCII bytes
using Text = std::u32string;  // what they stand for

constexpr int kDevanagari = 0;
constexpr int kGurmukhi = 2;
constexpr char32_t kGurmukhiTippi = 0x0A70;
constexpr char32_t kGurmukhiAddak = 0x0A71;

const unsigned char kModifiers[] = {kCandrabindu, kAnusvara, kVisarga};
const unsigned char kNuktaForms[] = {kCandrabindu, kVowelI, kVowelII,      kVowelVocalicR,
                                     kSignI,       kSignII, kSignVocalicR, kDanda};

Key operator+(const Key& key, unsigned char b) { return key + char(b); }
Key bytes(std::initializer_list<unsigned char> list) {
  return Key(list.begin(), list.end());
}

// One script's records, ordered by key bytes as the program's binary
// search needs.
class TableBuilder {
 public:
  explicit TableBuilder(const Script& script) : chart_(script) {
    add_letters();
    if (script.number == kGurmukhi) add_gurmukhi_tippi();
    add_nukta_forms();
    add_nukta_and_halant_keys();
    if (script.number == kGurmukhi) add_gurmukhi_doubling_and_rra();
    add_signs_with_nukta();
    add_explicit_halant_then_halant();
    if (script.number == kDevanagari) add_extended_codes();
  }

  std::string table() const {
    std::string out;
    for (const auto& [key, text] : records_) {
      out += key + ":";
      for (char32_t c : text) append_utf8(out, c);
      out += "\n";
    }
    return out;
  }

 private:
  bool has(unsigned char b) const { return chart_.letter(b) != 0; }
  Text letter(unsigned char b) const { return Text(1, chart_.letter(b)); }
  // The nukta sign, or nothing in a block without one.
  Text nukta() const { return chart_.has_nukta() ? letter(kNukta) : U""; }
  Text virama() const { return letter(kHalant); }
  void add(const Key& key, const Text& text) { records_[key] = text; }

  // Every letter, sign, digit and the danda; INV is a joiner.  The bytes
  // ISCII leaves unassigned below its letters, 0x80-0xA0, are read as the
  // characters of their numbers (C1 controls, and the no-break space that
  // real text holds), as ICU reads them: no byte of text is lost.
  void add_letters() {
    for (int b = 0x80; b <= 0xA0; ++b)
      add(bytes({static_cast<unsigned char>(b)}), {char32_t(b)});
    for (int b = 0xA1; b <= 0xFF; ++b) {
      auto byte = static_cast<unsigned char>(b);
      if (byte == kInv) {
        add(bytes({byte}), {kZeroWidthJoiner});
      } else if (has(byte)) {
        add(bytes({byte}), letter(byte));
      }
    }
  }

  // The letters ISCII writes with a nukta after a vowel, vowel sign,
  // candrabindu, danda or consonant.  Where the block has no such letter
  // the byte keeps its own, followed by the nukta if the block has one.
  void add_nukta_forms() {
    auto add_form = [&](unsigned char b) {
      Text form = chart_.nukta_form(b);
      if (!form.empty()) {
        add(bytes({b, kNukta}), form);
      } else if (has(b)) {
        add(bytes({b, kNukta}), letter(b) + nukta());
      }
    };
    for (unsigned char b : kNuktaForms) add_form(b);
    for (int b = kFirstConsonant; b <= kLastConsonant; ++b)
      add_form(static_cast<unsigned char>(b));
  }

  // What may end a syllable after a consonant: a vowel sign, a modifier,
  // both, or a vowel sign with its nukta form.
  std::vector<Key> endings() const {
    std::vector<Key> out;
    for (unsigned char m : kModifiers)
      if (has(m)) out.push_back(bytes({m}));
    for (int b = kFirstVowelSign; b <= kLastVowelSign; ++b) {
      auto sign = static_cast<unsigned char>(b);
      if (!has(sign)) continue;
      out.push_back(bytes({sign}));
      for (unsigned char m : kModifiers)
        if (has(m)) out.push_back(bytes({sign, m}));
      if (records_.count(bytes({sign, kNukta}))) out.push_back(bytes({sign, kNukta}));
    }
    return out;
  }

  // The text of an ending: its own key where it has one (a vowel sign
  // with a modifier that Gurmukhi writes as tippi, a nukta form), else
  // its letters.
  Text ending_text(const Key& ending) const {
    if (auto known = records_.find(ending); known != records_.end()) return known->second;
    Text text;
    for (unsigned char b : ending) text += letter(b);
    return text;
  }

  // The nukta alone is a joiner, for the soft halant inside a syllable
  // (see glyph_tables.h).  So that a nukta after a consonant still gives
  // the nukta, it is the first byte of a tail wherever it can stand:
  // before a syllable's ending (nukta + ending), before a halant (the
  // nukta + halant pair), before a halant that ends the syllable as an
  // explicit or soft halant (with or without an ending).  After a halant
  // a nukta is the soft halant's, and the keys halant + nukta + ending
  // are longer tails than the nukta + ending ones, so they win.
  void add_nukta_and_halant_keys() {
    const Text soft_halant = virama() + kZeroWidthJoiner;
    const Text explicit_halant = virama() + kZeroWidthNonJoiner;
    const Key soft = bytes({kHalant, kNukta});
    const Key after_nukta_soft = bytes({kNukta, kHalant, kNukta});
    const Key after_nukta_explicit = bytes({kNukta, kHalant, kHalant});

    add(bytes({kNukta}), {kZeroWidthJoiner});
    add(bytes({kHalant, kHalant}), explicit_halant);
    add(soft, soft_halant);
    add(bytes({kNukta, kHalant}), nukta() + virama());
    add(after_nukta_soft, nukta() + soft_halant);
    add(after_nukta_explicit, nukta() + explicit_halant);
    for (const Key& ending : endings()) {
      Text text = ending_text(ending);
      add(bytes({kNukta}) + ending, nukta() + text);
      add(soft + ending, soft_halant + text);
      add(after_nukta_soft + ending, nukta() + soft_halant + text);
      add(after_nukta_explicit + ending, nukta() + explicit_halant + text);
    }
  }

  // The anusvara is tippi after a consonant (with its inherent vowel), the
  // vowels A and I, and the vowel signs I, U and UU; LA and LLA keep the
  // bindi, as do a nukta and a doubled consonant.
  void add_gurmukhi_tippi() {
    for (int b = kFirstConsonant; b <= kLastConsonant; ++b) {
      auto consonant = static_cast<unsigned char>(b);
      if (has(consonant) && consonant != kLa && consonant != kLla)
        add(bytes({consonant, kAnusvara}), letter(consonant) + kGurmukhiTippi);
    }
    for (unsigned char b : {kVowelA, kVowelI, kSignI, kSignU, kSignUU})
      add(bytes({b, kAnusvara}), letter(b) + kGurmukhiTippi);
  }

  // DDA and DDHA with a nukta are RRA, and RRA + subjoined HA; to Unicode
  // RRA is no DDA + nukta, so the fallback cannot build it from its
  // bytes: the syllables it starts are keys of their own.  A consonant
  // doubled by a halant is ADDAK + the consonant (but LA and LLA),
  // whatever ends its syllable.
  void add_gurmukhi_doubling_and_rra() {
    const std::vector<Key> all_endings = endings();
    auto add_with_endings = [&](const Key& key, const Text& text) {
      add(key, text);
      for (const Key& ending : all_endings) add(key + ending, text + ending_text(ending));
    };
    const Text rra = chart_.nukta_form(kDda);
    const Text rra_ha = rra + virama() + letter(kHa);
    add_with_endings(bytes({kDda, kNukta}), rra);
    add_with_endings(bytes({kDdha, kNukta}), rra_ha);
    add_with_endings(bytes({kDda, kNukta, kHalant, kHa}), rra_ha);
    // The anusvara after a subjoined HA is tippi, as after HA itself.
    add(bytes({kDda, kNukta, kHalant, kHa, kAnusvara}),
        rra + virama() + records_.at(bytes({kHa, kAnusvara})));
    add(bytes({kDda, kNukta, kHalant}), rra + virama());
    add(bytes({kDda, kNukta, kHalant, kHalant}), rra + virama() + kZeroWidthNonJoiner);
    add(bytes({kDda, kNukta, kHalant, kNukta}), rra + virama() + kZeroWidthJoiner);

    for (int b = kFirstConsonant; b <= kLastConsonant; ++b) {
      auto consonant = static_cast<unsigned char>(b);
      if (!has(consonant) || consonant == kLa || consonant == kLla) continue;
      const Key doubled = bytes({consonant, kHalant, consonant});
      const Text addak = kGurmukhiAddak + letter(consonant);
      add_with_endings(doubled, addak);
      add_with_endings(doubled + kNukta,
                       kGurmukhiAddak + records_.at(bytes({consonant, kNukta})));
      add(doubled + kHalant, addak + virama());
      add(doubled + kHalant + kHalant, addak + virama() + kZeroWidthNonJoiner);
      add(doubled + kHalant + kNukta, addak + virama() + kZeroWidthJoiner);
    }
  }

  // Every vowel sign followed by a nukta that has no letter for the pair:
  // the sign and the nukta, as ICU writes them (a typing slip of real
  // text).  The extended rules of the cut make such a syllable; the
  // fallback finds it as the tail of a consonant's.  Made last, so that no
  // consonant gets a record for each.
  void add_signs_with_nukta() {
    for (int b = kFirstVowelSign; b <= kLastVowelSign; ++b) {
      const auto sign = static_cast<unsigned char>(b);
      if (has(sign) && !records_.count(bytes({sign, kNukta})))
        add(bytes({sign, kNukta}), letter(sign) + nukta());
    }
  }

  // An explicit halant and one more halant, as at the end of a Malayalam
  // word (സംഭവങ്ങള്‌്): the explicit halant, then a virama, as ICU
  // reads them.  Without the record the fallback takes the last two halants as the
  // explicit one, and the one in front of them as another.
  void add_explicit_halant_then_halant() {
    add(bytes({kHalant, kHalant, kHalant}), virama() + kZeroWidthNonJoiner + virama());
  }

  // The extended codes (EXT and a byte) that have a Unicode letter: the
  // stress sign anudatta and the abbreviation sign.  Text that follows
  // the page's script cuts EXT and its byte as one syllable.
  void add_extended_codes() {
    add(bytes({kExt, 0xB8}), {0x0952});
    add(bytes({kExt, 0xBF}), {0x0970});
  }

  const UnicodeChart chart_;
  std::map<Key, Text> records_;
};

}  // namespace

std::string glyph_map_table(const Script& script) { return TableBuilder(script).table(); }

}  // namespace sulvaro::tables
