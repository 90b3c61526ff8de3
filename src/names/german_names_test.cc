// Tests of the German forms of the entries.

#include "names/german_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "names/name_table.h"
#include "names/plain_names.h"

namespace {

using namedice::german_table;
using namedice::name_table;
using namedice::plain_table;

// The German form of the `position`-th entry (from 1) of the list that
// starts at `start` in name_table.
std::string_view german_at(std::size_t start, std::size_t position) {
  return german_table.at(start + position - 1);
}

constexpr std::size_t MALE = 0;
constexpr std::size_t FEMALE = 100;
constexpr std::size_t SURNAMES = 200;

TEST(GermanNames, KnownForms) {
  struct Case {
    std::size_t start, position;
    std::string_view listed, german;
  };
  for (const Case& c : {
           // Umlauts, in given names and surnames alike.
           Case{MALE, 58, "Jurgen", "Jürgen"},
           Case{MALE, 82, "Rudiger/Rutger", "Rüdiger"},
           Case{SURNAMES, 194, "Rudiger", "Rüdiger"},
           Case{SURNAMES, 154, "Kruger", "Krüger"},
           Case{SURNAMES, 245, "von Konigswald", "von Königswald"},
           // The letters that lost their top bit, mended with an umlaut
           // where the plain form writes "ue" and "oe".
           Case{SURNAMES, 47, "B|cker", "Bücker"},
           Case{SURNAMES, 155, "K|fer", "Küfer"},
           Case{SURNAMES, 207, "Schvn", "Schön"},
           // Slips, and letters in parentheses the plain form dropped.
           Case{FEMALE, 48, "Hildagard(e)", "Hildegard"},
           Case{MALE, 49, "Hilderbrand(t)", "Hildebrand"},
           Case{FEMALE, 26, "Elisabet(h)", "Elisabeth"},
           Case{MALE, 47, "Herman(n)", "Hermann"},
           // Plain forms that already read right, and what the plain form
           // mends, stay: alternatives, real spellings, "ue" as listed.
           Case{MALE, 1, "Adam", "Adam"},
           Case{MALE, 15, "Bernhard(t)/Berthold(t)", "Bernhard"},
           Case{MALE, 28, "Farnz", "Franz"},
           Case{FEMALE, 50, "Ilsa/Ilse", "Ilsa"},
           Case{FEMALE, 100, "Withemina/Mina", "Wilhelmina"},
           Case{SURNAMES, 31, "Bohm", "Bohm"},
           Case{SURNAMES, 173, "Mueller", "Mueller"},
           Case{SURNAMES, 209, "Schroeder", "Schroeder"},
           Case{SURNAMES, 244, "von Kleist", "von Kleist"},
       }) {
    EXPECT_EQ(name_table.at(c.start + c.position - 1), c.listed);
    EXPECT_EQ(german_at(c.start, c.position), c.german) << c.listed;
  }
  // The bytes themselves: ü is 0xC3 0xBC in UTF-8.
  EXPECT_EQ(german_at(MALE, 58), "J\xC3\xBCrgen");
  EXPECT_EQ(german_at(SURNAMES, 252),
            "von Weizs\xC3\xA4"
            "cker");
}

// Each correction mends the plain form of an entry, into another text that
// is not itself corrected; every other German form is the plain form.
TEST(GermanNames, EachCorrectionMendsAPlainForm) {
  for (const auto& [plain, german] : namedice::german_corrections) {
    EXPECT_NE(std::find(plain_table.begin(), plain_table.end(), plain),
              plain_table.end())
        << plain;
    EXPECT_NE(plain, german);
    for (const auto& [other, unused] : namedice::german_corrections) {
      EXPECT_NE(german, other) << plain;
    }
  }
  std::size_t changed = 0;
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    const bool corrected = std::any_of(
        std::begin(namedice::german_corrections),
        std::end(namedice::german_corrections),
        [i](const auto& row) { return row.first == plain_table[i]; });
    if (corrected) {
      ++changed;
    } else {
      EXPECT_EQ(german_table[i], plain_table[i]) << name_table[i];
    }
  }
  // Rudiger is a given name and a surname.
  EXPECT_EQ(changed, std::size(namedice::german_corrections) + 1);
}

// What a German form may hold: letters, single spaces, and the umlauts and
// ß in UTF-8, nothing else, however near.
TEST(GermanNames, TextIsLettersSpacesUmlautsAndSharpS) {
  for (const std::string_view good : {
           "Adam",
           "von Kleist",
           "J\xC3\xBCrgen",
           "Gro\xC3\x9F",
           "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F",
           "Ab",
       }) {
    EXPECT_TRUE(namedice::is_german_text(good)) << good;
  }
  for (const std::string_view bad : {
           "", " Adam", "Adam ", "von  Kleist", "Adam\t", "Ad\"am", "Ad,am",
           "Ad\\am", "B|cker", "Ad-am", "Ad\nam",
           "J\xFCrgen",              // ü in Latin-1
           "J\xC3\x83\xC2\xBCrgen",  // UTF-8 read as Latin-1 and written again
           "J\xC3\xA9rgen",          // é: UTF-8, but not German
           "J\xC3",                  // cut off
           "J\xBCrgen",              // a continuation byte alone
       }) {
    EXPECT_FALSE(namedice::is_german_text(bad)) << bad;
  }
}

// As for the plain forms: the words of a printed line split into parts one
// way alone, so no German form is the first words of another.
TEST(GermanNames, NoEntryIsTheFirstWordsOfAnother) {
  for (std::string_view entry : german_table) {
    const std::string words = std::string(entry) + ' ';
    for (std::string_view other : german_table) {
      EXPECT_FALSE(other.starts_with(words)) << entry << " / " << other;
    }
  }
}

}  // namespace
