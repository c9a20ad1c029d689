#include "corpus.h"

#include <algorithm>
#include <random>

#include "iscii/byte_class.h"
#include "iscii/iscii.h"
#include "iscii/syllable_cutter.h"

namespace sulvaro::testing {
namespace {

const std::string H = "\xe8", N = "\xe9", D = "\xea";
const std::string kDda = "\xbf", kDdha = "\xc0", kHa = "\xd8";

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

ByteClass class_of(const std::string& key) { return byte_class(key[0]); }

// Whether `run` holds a nukta other than a soft halant's.
bool has_plain_nukta(const std::string& run) {
  for (size_t i = 0; i < run.size(); ++i)
    if (run[i] == N[0] && (i == 0 || run[i - 1] != H[0])) return true;
  return false;
}

}  // namespace

TableRecords read_table(const std::string& contents) {
  TableRecords table;
  for (size_t pos = 0; pos < contents.size();) {
    size_t colon = contents.find(':', pos), end = contents.find('\n', pos);
    table[contents.substr(pos, colon - pos)] =
        contents.substr(colon + 1, end - colon - 1);
    pos = end + 1;
  }
  return table;
}

Alphabet make_alphabet(const TableRecords& table,
                       const std::vector<std::string>& no_mapping,
                       const std::vector<std::string>& icu_writes_parts,
                       bool icu_reads_nukta, bool gurmukhi) {
  Alphabet a;
  a.icu_reads_nukta = icu_reads_nukta;
  a.icu_writes_parts = icu_writes_parts;
  a.gurmukhi = gurmukhi;
  for (const std::string& key : no_mapping)
    if (key.size() == 1 && key != N) a.unread_letters += key;
  for (const auto& [key, glyphs] : table) {
    if (contains(no_mapping, key) || contains(icu_writes_parts, key)) continue;
    if (key.size() == 2 && key[1] == N[0] && class_of(key) == ByteClass::kVowelSign)
      a.signs_with_nukta_form.insert(key.substr(0, 1));
    if (key.size() != 1) continue;
    const unsigned char c = key[0];
    switch (class_of(key)) {
      case ByteClass::kModifier: a.modifiers.push_back(key); break;
      case ByteClass::kVowel: a.vowels.push_back(key); break;
      case ByteClass::kConsonant: a.consonants.push_back(key); break;
      case ByteClass::kVowelSign: a.signs.push_back(key); break;
      default:
        if (c >= iscii::kDigitZero && c <= iscii::kDigitNine) a.digits.push_back(key);
        a.danda |= c == iscii::kDanda;
    }
  }
  a.first_consonant = a.consonants.front();
  return a;
}

std::vector<std::string> make_corpus(const TableRecords& table, const Alphabet& a,
                                     unsigned seed) {
  std::vector<std::string> corpus;
  auto doubled_nukta_letter = [&](const std::string& run) {
    for (char c : a.consonants_with_nukta_letter)
      if (run.find(std::string{c} + H + c + N) != std::string::npos) return true;
    return false;
  };
  auto add = [&](const std::string& run) {
    if (!a.icu_reads_nukta && has_plain_nukta(run)) return;
    if (a.gurmukhi && doubled_nukta_letter(run)) return;
    for (const std::string& parts : a.icu_writes_parts)
      if (run.find(parts) != std::string::npos) return;
    if (run.find_first_of(a.unread_letters) != std::string::npos) return;
    corpus.push_back(run);
  };

  // Each key where the cut makes it one syllable; else at the end of one,
  // after a consonant (keys that start with a nukta, halant or sign).
  for (const auto& [key, glyphs] : table) {
    add(syllable_length(key) == key.size() ? key : a.first_consonant + key);
  }

  // Letters in combination.
  for (const std::string& c : a.consonants) {
    if (!a.gurmukhi) add(c + H);  // ICU drops such a consonant in Gurmukhi
    add(c + H + H);
    add(c + H + N);
    add(c + N);
    for (const std::string& s : a.signs) {
      add(c + s);
      add(c + N + s);
      if (a.signs_with_nukta_form.count(s)) add(c + s + N);
      for (const std::string& m : a.modifiers) add(c + s + m);
    }
    for (const std::string& m : a.modifiers) add(c + m);
    for (const std::string& c2 : a.consonants) {
      add(c + H + c2);
      add(c + H + H + c2);
    }
  }
  for (const std::string& v : a.vowels)
    for (const std::string& m : a.modifiers) add(v + m);
  std::string digits;
  for (const std::string& d : a.digits) digits += d;
  add(digits);

  std::mt19937 random(seed);
  auto pick = [&](const std::vector<std::string>& v) { return v[random() % v.size()]; };
  auto chance = [&](unsigned in) { return random() % in == 0; };
  auto other_than = [&](const std::string& c) {
    std::string other;
    do other = pick(a.consonants);
    while (other == c);
    return other;
  };
  // DDA and DDHA with a nukta are RRA in Gurmukhi: only RRA + HA is a
  // conjunct there.
  auto rra = [&](const std::string& c) {
    return a.gurmukhi && (c == kDda || c == kDdha);
  };
  auto ending = [&] {
    std::string e;
    if (!chance(3)) e += pick(a.signs);
    if (chance(5)) e += pick(a.modifiers);
    return e;
  };
  // A consonant cluster: consonants joined by halants, some with a nukta,
  // some joined by a soft halant; the last one possibly doubled.
  auto cluster = [&](int consonants) {
    std::string s, last;
    for (int i = 0; i < consonants; ++i) {
      std::string c;
      do c = pick(a.consonants);
      while (c == last);
      if (i > 0) s += chance(6) ? H + N : H;
      s += c;
      last = c;
      if (chance(10) && !rra(c) && i + 1 < consonants) s += N;
    }
    if (chance(12) && !rra(last)) s += H + last;  // doubled
    else if (chance(10)) s += N;
    return s;
  };

  // The patterns of real text.
  for (const std::string& c : a.consonants) {
    // Doubled consonants with every sign and modifier.
    add(c + H + c);
    add(c + H + c + N);
    for (const std::string& s : a.signs) {
      add(c + H + c + s);
      for (const std::string& m : a.modifiers) add(c + H + c + s + m);
    }
    for (const std::string& m : a.modifiers) add(c + H + c + m);
    // A soft halant before one consonant, with every sign; a chillu at
    // the end of a word and inside it.
    for (const std::string& s : a.signs) add(pick(a.consonants) + H + N + c + s);
    add(pick(a.vowels) + pick(a.consonants) + pick(a.signs) + c + H + N);
    add(pick(a.consonants) + c + H + N + pick(a.consonants) + pick(a.signs));
    // Nukta consonants inside conjuncts.
    if (!rra(c)) {
      add(c + N + H + other_than(c) + ending());
      add(other_than(c) + H + c + N + ending());
      add(other_than(c) + H + c + N + H + other_than(c) + ending());
    }
  }
  for (int i = 0; i < 300; ++i) {
    // A soft halant before two- and three-consonant clusters with signs.
    add(pick(a.consonants) + H + N + cluster(2) + ending());
    add(pick(a.consonants) + H + N + cluster(3) + ending());
  }
  if (a.gurmukhi) {  // RRA, alone and with subjoined HA
    for (const std::string& base : {kDda + N, kDda + N + H + kHa}) {
      add(base);
      for (const std::string& s : a.signs) {
        add(base + s);
        for (const std::string& m : a.modifiers) add(base + s + m);
      }
      for (const std::string& m : a.modifiers) add(base + m);
    }
  }

  // Random words and lines.
  auto syllable = [&] {
    if (chance(8)) return pick(a.vowels);
    return cluster(1 + random() % 3) + ending();
  };
  auto word = [&] {
    std::string w;
    for (int i = 1 + random() % 4; i > 0; --i) w += syllable();
    if (chance(10)) w += pick(a.consonants) + H + N;  // a chillu
    return w;
  };
  for (int i = 0; i < 400; ++i) {
    add(cluster(3) + pick(a.signs));
    std::string line = word();
    for (int w = 1 + random() % 8; w > 0; --w) line += " " + word();
    if (a.danda) line += " " + D;
    add(line);
  }
  return corpus;
}

}  // namespace sulvaro::testing
