// Tests of the plain forms of the entries.

#include "names/plain_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "names/name_table.h"

namespace {

using namedice::name_table;
using namedice::plain_table;

TEST(PlainNames, KnownForms) {
  struct Case {
    std::string_view entry, plain;
  };
  for (const Case& c : {
           Case{"Adam", "Adam"},
           Case{"Bernhard(t)/Berthold(t)", "Bernhard"},
           Case{"Reinhard(t), Reinhold(wald)", "Reinhard"},
           Case{"Gunthar(er)/Gustaf(av)(avus)", "Gunthar"},
           Case{"Brunhild(e)", "Brunhild"},
           Case{"Herman(n)", "Herman"},
           Case{"Charlotte/Carolotta(a)", "Charlotte"},
           Case{"von Kleist", "von Kleist"},
           Case{"B|cker", "Buecker"},
           Case{"Withemina/Mina", "Wilhelmina"},
           Case{"Farnz", "Franz"},
           // Groups anywhere, nested or unclosed, are dropped too.
           Case{"Ber(n)hard", "Berhard"},
           Case{"A(b(c)d)e", "Ae"},
           Case{"Open(ended", "Open"},
           Case{"Stray)close", "Strayclose"},
       }) {
    const namedice::PlainName plain = namedice::plain_name(c.entry);
    EXPECT_EQ(std::string_view(plain.text.data(), plain.size), c.plain)
        << c.entry;
  }
}

// Whether the plain form of `entry` is one of the corrections.
bool corrected(std::string_view entry) {
  for (const auto& [damaged, right] : namedice::plain_corrections) {
    if (entry.starts_with(damaged) &&
        (entry.size() == damaged.size() ||
         entry.find_first_of("/(,", damaged.size()) == damaged.size())) {
      return true;
    }
  }
  return false;
}

// Each correction mends exactly one entry of the lists, into a name with no
// marks and no damaged letters left.
TEST(PlainNames, EachCorrectionMendsOneEntry) {
  for (const auto& [damaged, right] : namedice::plain_corrections) {
    std::size_t mended = 0;
    for (std::size_t i = 0; i < name_table.size(); ++i) {
      if (name_table[i].starts_with(damaged) && corrected(name_table[i])) {
        EXPECT_EQ(plain_table[i], right) << name_table[i];
        ++mended;
      }
    }
    EXPECT_EQ(mended, 1U) << damaged;
    EXPECT_EQ(right.find_first_of("/(),| "), std::string_view::npos) << right;
  }
}

// Every entry of the lists has a plain form that is a name: not empty, no
// marks or damaged letters left, no space at either end or twice, and an
// entry without marks stays as it is unless it is corrected.
TEST(PlainNames, EveryEntryHasAPlainForm) {
  ASSERT_EQ(plain_table.size(), 472U);
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    const std::string_view entry = name_table[i];
    const std::string_view plain = plain_table[i];
    EXPECT_EQ(plain.find('|'), std::string_view::npos) << entry;
    if (corrected(entry)) {
      continue;
    }
    EXPECT_FALSE(plain.empty()) << entry;
    EXPECT_EQ(plain.find_first_of("/(),"), std::string_view::npos) << entry;
    EXPECT_NE(plain.front(), ' ') << entry;
    EXPECT_NE(plain.back(), ' ') << entry;
    EXPECT_EQ(plain.find("  "), std::string_view::npos) << entry;
    EXPECT_EQ(entry.rfind(plain.substr(0, 3), 0), 0U) << entry;
    EXPECT_LE(plain.size(), entry.size()) << entry;
    if (entry.find_first_of("/(),") == std::string_view::npos) {
      EXPECT_EQ(plain, entry);
    }
  }
  EXPECT_EQ(namedice::plain_male_given_names[14], "Bernhard");
  EXPECT_EQ(namedice::plain_female_given_names[19], "Charlotte");
  EXPECT_EQ(namedice::plain_surnames[243], "von Kleist");
}

// Distinct names are told apart part by part, which is telling them apart
// as printed only if the words of a printed line split into parts one way
// alone: so no entry, listed or plain, may be the first words of another
// ("von Steinhoff" is an entry, but "von" is none).
TEST(PlainNames, NoEntryIsTheFirstWordsOfAnother) {
  for (const auto* table : {&name_table, &plain_table}) {
    for (std::string_view entry : *table) {
      const std::string words = std::string(entry) + ' ';
      for (std::string_view other : *table) {
        EXPECT_FALSE(other.starts_with(words)) << entry << " / " << other;
      }
    }
  }
}

}  // namespace
