#include "names/plain_names.h"

#include <gtest/gtest.h>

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
           Case{"B|cker", "B|cker"},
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

// Every entry of the lists has a plain form that is a name: not empty, no
// marks left, no space at either end or twice, and an entry without marks
// stays as it is.
TEST(PlainNames, EveryEntryHasAPlainForm) {
  ASSERT_EQ(plain_table.size(), 472U);
  for (std::size_t i = 0; i < name_table.size(); ++i) {
    const std::string_view entry = name_table[i];
    const std::string_view plain = plain_table[i];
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
  EXPECT_EQ(namedice::plain_male_first_names[14], "Bernhard");
  EXPECT_EQ(namedice::plain_female_first_names[19], "Charlotte");
  EXPECT_EQ(namedice::plain_sur_names[243], "von Kleist");
}

}  // namespace
