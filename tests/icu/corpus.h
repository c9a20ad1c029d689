// The ISCII text the Unicode tables are compared with ICU on: every key,
// combinations of letters, and words and lines shaped like real text.
#ifndef SULVARO_TESTS_ICU_CORPUS_H_
#define SULVARO_TESTS_ICU_CORPUS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sulvaro::testing {

// A glyph map table read back from its file: key bytes to glyph text.
using TableRecords = std::map<std::string, std::string>;

TableRecords read_table(const std::string& contents);

// The letters of a script that combine freely in the corpus: those ICU
// reads, by kind.
struct Alphabet {
  std::vector<std::string> consonants, vowels, signs, modifiers, digits;
  std::set<std::string> signs_with_nukta_form;
  std::string first_consonant;
  // Consonants whose nukta form is a letter; doubled with a nukta in
  // Gurmukhi, ICU writes ADDAK, the consonant and the letter.
  std::string consonants_with_nukta_letter;
  // ICU reads a nukta other than a soft halant's (halant + nukta).
  bool icu_reads_nukta = false;
  // Keys that ICU reads as their parts, and letters it has no reading
  // for: runs that hold one are left out.
  std::vector<std::string> icu_writes_parts;
  std::string unread_letters;
  bool danda = false;
  bool gurmukhi = false;
};

// `no_mapping` holds keys ICU has no reading for.
Alphabet make_alphabet(const TableRecords& table,
                       const std::vector<std::string>& no_mapping,
                       const std::vector<std::string>& icu_writes_parts,
                       bool icu_reads_nukta, bool gurmukhi);

// The corpus: each key in a context where it is one syllable or the end
// of one, combinations of letters, the patterns of real text (doubled
// consonants, soft halants before clusters, chillus, nukta consonants in
// conjuncts, Gurmukhi RRA), and random words and lines.
std::vector<std::string> make_corpus(const TableRecords& table, const Alphabet& alphabet,
                                     unsigned seed);

}  // namespace sulvaro::testing

#endif  // SULVARO_TESTS_ICU_CORPUS_H_
