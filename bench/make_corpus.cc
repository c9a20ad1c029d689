// make_corpus KIND SIZE: writes a benchmark input to standard output,
// the same bytes every time.
//
//   hindi MB   an ISCII HTML page of Hindi-like text: words of syllables
//              drawn with the frequencies of Hindi text, a vocabulary used
//              as a language uses its words (a few very often, most
//              rarely), in paragraphs, headings, links and tables
//   ascii MB   the same page with every ISCII byte replaced by 'a'
//   long MB    the same text with a paragraph a line, lines of about 1 MB
//   line MB    the same text in a single line
//   run MB     a single line holding a single ISCII run: words, no blanks
//   table N    a sorted glyph map table of N records
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Weighted {
  const char* bytes;
  double weight;
};

// Consonants by their share of Hindi text (KA, RA, NA, TA, SA, MA ...).
const Weighted kConsonants[] = {
    {"\xb3", 9.0}, {"\xcf", 8.0}, {"\xc6", 7.0}, {"\xc2", 6.5}, {"\xd7", 6.0},
    {"\xcc", 5.5}, {"\xd8", 5.5}, {"\xd1", 4.5}, {"\xcd", 4.5}, {"\xc8", 4.0},
    {"\xc4", 3.5}, {"\xd4", 3.0}, {"\xca", 2.5}, {"\xba", 2.5}, {"\xb5", 2.0},
    {"\xb8", 1.5}, {"\xbd", 1.2}, {"\xcb", 1.2}, {"\xd5", 1.0}, {"\xbf", 1.0},
    {"\xb4", 0.8}, {"\xc3", 0.7}, {"\xc5", 0.6}, {"\xc1", 0.5}, {"\xd6", 0.5},
    {"\xb9", 0.4}, {"\xc9", 0.4}, {"\xb6", 0.3}, {"\xbe", 0.3}, {"\xc0", 0.3},
    {"\xbb", 0.2}, {"\xb7", 0.1}, {"\xbc", 0.1}};
// Vowel signs, the inherent vowel ("") the commonest.
const Weighted kSigns[] = {{"", 35.0},    {"\xda", 20.0}, {"\xe1", 10.0}, {"\xdb", 8.0},
                           {"\xdc", 7.0}, {"\xe5", 5.0},  {"\xdd", 4.0},  {"\xe2", 3.0},
                           {"\xde", 1.5}, {"\xe6", 1.0},  {"\xdf", 0.5}};
const Weighted kVowels[] = {{"\xa4", 5.0}, {"\xa5", 2.0}, {"\xa6", 2.0},
                            {"\xa8", 1.5}, {"\xac", 1.5}, {"\xa7", 0.5},
                            {"\xad", 0.5}, {"\xb0", 0.5}, {"\xa9", 0.3}};

class Generator {
 public:
  Generator() : random_(1991) {
    for (int i = 0; i < 20000; ++i) vocabulary_.push_back(word());
    // Zipf's law: the word of rank r comes with a weight of 1/r.
    double total = 0;
    for (size_t r = 1; r <= vocabulary_.size(); ++r) {
      total += 1.0 / r;
      cumulative_.push_back(total);
    }
  }

  enum class Shape { kPage, kLongLines, kOneLine, kOneRun };

  // A page of about `bytes` bytes.
  std::string page(size_t bytes, Shape shape) {
    if (shape == Shape::kOneLine || shape == Shape::kOneRun) {
      std::string line = "<P>";
      while (line.size() < bytes)
        line += shape == Shape::kOneRun ? common_word() : sentence() + " ";
      return line + "</P>\n";
    }
    std::string out =
        "<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
        "charset=x-iscii-de\">\n<TITLE>" +
        words(5) +
        "</TITLE>\n</HEAD>\n"
        "<BODY BGCOLOR=\"#FFFFFF\">\n";
    while (out.size() < bytes) {
      int kind = random_() % 20;
      if (shape == Shape::kLongLines) {
        std::string line = "<P>";
        while (line.size() < 1000000) line += sentence() + " ";
        out += line + "</P>\n";
      } else if (kind == 0) {
        out += "<H2>" + words(4) + "</H2>\n";
      } else if (kind == 1) {
        out += "<TABLE BORDER=1>\n";
        for (int r = 0; r < 5; ++r)
          out += "<TR><TD>" + words(2) + "</TD><TD>" +
                 std::to_string(random_() % 100000) + "</TD></TR>\n";
        out += "</TABLE>\n";
      } else if (kind == 2) {
        out += "<UL><LI><A HREF=\"/news/" + std::to_string(random_() % 9999) +
               ".html\">" + words(6) + "</A></LI></UL>\n";
      } else {
        std::string line = "<P>";
        for (int s = 1 + random_() % 6; s > 0; --s) line += sentence() + " ";
        out += line + "</P>\n";
      }
    }
    return out + "</BODY>\n</HTML>\n";
  }

 private:
  const char* pick(const Weighted* items, size_t count) {
    double total = 0;
    for (size_t i = 0; i < count; ++i) total += items[i].weight;
    double x = std::uniform_real_distribution<double>(0, total)(random_);
    for (size_t i = 0; i < count; ++i)
      if ((x -= items[i].weight) < 0) return items[i].bytes;
    return items[count - 1].bytes;
  }
  std::string consonant() {
    std::string c = pick(kConsonants, std::size(kConsonants));
    if (random_() % 100 == 0) c += "\xe9";  // a nukta
    return c;
  }
  std::string syllable(bool first) {
    if (first && random_() % 12 == 0) {
      std::string v = pick(kVowels, std::size(kVowels));
      if (random_() % 20 == 0) v += "\xa2";
      return v;
    }
    std::string s = consonant();
    if (random_() % 10 == 0) s += "\xe8" + consonant();  // a conjunct
    s += pick(kSigns, std::size(kSigns));
    int modifier = random_() % 100;
    if (modifier < 6) s += "\xa2";
    else if (modifier < 7) s += "\xa1";
    return s;
  }
  std::string word() {
    std::string w;
    int syllables = 1 + random_() % 3 + (random_() % 3 == 0);
    for (int i = 0; i < syllables; ++i) w += syllable(i == 0);
    return w;
  }
  const std::string& common_word() {
    double x = std::uniform_real_distribution<double>(0, cumulative_.back())(random_);
    size_t rank =
        std::lower_bound(cumulative_.begin(), cumulative_.end(), x) - cumulative_.begin();
    return vocabulary_[std::min(rank, vocabulary_.size() - 1)];
  }
  std::string words(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + common_word();
    return out;
  }
  std::string sentence() {
    std::string out = words(4 + random_() % 14);
    if (random_() % 8 == 0) out += ", " + words(3);
    if (random_() % 15 == 0) out += " <B>" + common_word() + "</B>";
    if (random_() % 20 == 0) out += " (" + std::to_string(1900 + random_() % 125) + ")";
    return out + " \xea";
  }

  std::mt19937 random_;
  std::vector<std::string> vocabulary_;
  std::vector<double> cumulative_;
};

std::string table(size_t records) {
  std::mt19937 random(7);
  std::set<std::string> keys;
  while (keys.size() < records) {
    std::string key;
    for (int n = 1 + random() % 12; n > 0; --n)
      key += static_cast<char>(0xA1 + random() % 0x4A);
    keys.insert(key);
  }
  std::string out;
  for (const std::string& key : keys)
    out += key + ":g" + std::to_string(random() % 100000) + "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(
        "usage: make_corpus hindi|ascii|long|line|run|syllable|ext MB | table RECORDS\n",
        stderr);
    return 2;
  }
  const std::string kind = argv[1];
  const size_t size = std::strtoul(argv[2], nullptr, 10);
  std::string out;
  if (kind == "table") {
    out = table(size);
  } else if (kind == "syllable") {  // KA, then HALANT KA without end: one syllable
    out = "\xb3";
    while (out.size() < size * 1000000) out += "\xe8\xb3";
  } else if (kind == "ext") {  // a paragraph of EXT codes
    out = "<p>" + std::string(size * 1000000, '\xf0') + "</p>\n";
  } else {
    using Shape = Generator::Shape;
    const Shape shape = kind == "long"   ? Shape::kLongLines
                        : kind == "line" ? Shape::kOneLine
                        : kind == "run"  ? Shape::kOneRun
                                         : Shape::kPage;
    if (kind != "hindi" && kind != "ascii" && shape == Shape::kPage) {
      std::fprintf(stderr, "make_corpus: unknown kind '%s'\n", kind.c_str());
      return 2;
    }
    out = Generator().page(size * 1000000, shape);
    if (kind == "ascii")
      for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = 'a';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
