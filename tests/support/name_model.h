// For tests: the rules of a name line written out plainly, with the run-time
// die, strings and the lists as listed, to check the library against.

#ifndef NAMEDICE_TESTS_SUPPORT_NAME_MODEL_H_
#define NAMEDICE_TESTS_SUPPORT_NAME_MODEL_H_

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "namedice/namedice.h"
#include "names/german_names.h"
#include "names/name_table.h"
#include "names/plain_names.h"

// The entries of one line, as listed.
struct ModelParts {
  std::vector<std::string_view> given;
  std::vector<std::string_view> surnames;
};

// The parts of one line of `shape`, rolled from `dice`: none for a shape
// with a count below 1; else given names of its gender (mixed: of the
// gender one roll of a two-faced die picks, 1 male, 2 female), then
// surnames, each followed by a space, until the line is longer than 236
// characters.
inline ModelParts model_parts(namedice::Dice& dice,
                              const namedice::Shape& shape) {
  ModelParts parts;
  if (shape.given_count < 1 || shape.surname_count < 1) {
    return parts;
  }
  std::size_t length = 0;
  namedice::Gender gender = shape.gender;
  if (gender == namedice::Gender::mixed) {
    gender =
        dice.roll(2) == 1 ? namedice::Gender::male : namedice::Gender::female;
  }
  const bool male = gender == namedice::Gender::male;
  if (male || gender == namedice::Gender::female) {
    for (std::int32_t i = 0; i < shape.given_count && length <= 236; ++i) {
      const std::size_t entry = dice.roll(100) - 1U;
      parts.given.push_back(male ? namedice::male_given_names[entry]
                                 : namedice::female_given_names[entry]);
      length += parts.given.back().size() + 1;
    }
  }
  for (std::int32_t i = 0; i < shape.surname_count && length <= 236; ++i) {
    parts.surnames.push_back(namedice::surnames[dice.roll(272) - 1U]);
    length += parts.surnames.back().size() + 1;
  }
  return parts;
}

// The text of a listed entry in `form`: the entry itself, its plain form or
// its German form.
inline std::string_view model_text(std::string_view entry,
                                   namedice::Form form) {
  const auto* at = std::find(namedice::name_table.begin(),
                             namedice::name_table.end(), entry);
  const auto place =
      static_cast<std::size_t>(at - namedice::name_table.begin());
  switch (form) {
    case namedice::Form::plain:
      return namedice::plain_table.at(place);
    case namedice::Form::german:
      return namedice::german_table.at(place);
    default:
      return entry;
  }
}

// The plain form of a listed entry.
inline std::string_view model_plain(std::string_view entry) {
  return model_text(entry, namedice::Form::plain);
}

// A line of `parts` in `style`, without its newline; `refused` for a line
// of a shape with a count below 1.
inline std::string model_styled_line(const ModelParts& parts,
                                     const namedice::Style& style,
                                     bool refused) {
  using namedice::Format;
  if (refused && style.format != Format::jsonl) {
    return "";
  }
  const auto field = [&](const std::vector<std::string_view>& list) {
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (std::string_view part : list) {
      texts.emplace_back(model_text(part, style.form));
    }
    return texts;
  };
  const auto joined = [](const std::vector<std::string>& texts,
                         std::string_view before, std::string_view after,
                         std::string_view between) {
    std::string text;
    for (const std::string& part : texts) {
      text += (text.empty() ? std::string() : std::string(between)) +
              std::string(before) + part + std::string(after);
    }
    return text;
  };
  const auto csv = [&](const std::vector<std::string>& texts) {
    std::string text = joined(texts, "", "", " ");
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
      return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
      quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + '"';
  };
  const std::vector<std::string> given = field(parts.given);
  const std::vector<std::string> surnames = field(parts.surnames);
  switch (style.format) {
    case Format::tsv:
      return joined(given, "", "", " ") + '\t' + joined(surnames, "", "", " ");
    case Format::csv:
      return csv(given) + ',' + csv(surnames);
    case Format::jsonl:
      // The lists hold nothing that JSON escapes.
      return "{\"given\":[" + joined(given, "\"", "\"", ",") +
             "],\"surnames\":[" + joined(surnames, "\"", "\"", ",") + "]}";
    case Format::text:
      break;
  }
  return joined(given, "", " ", "") + joined(surnames, "", " ", "");
}

// The lines `count` names of `shape` in `style` make from `dice`, each with
// its newline: the model of write_names().
inline std::string model_names(namedice::Dice& dice, std::uint64_t count,
                               const namedice::Shape& shape,
                               const namedice::Style& style) {
  const bool refused = shape.given_count < 1 || shape.surname_count < 1;
  std::string text;
  for (std::uint64_t i = 0; i < count; ++i) {
    text += model_styled_line(model_parts(dice, shape), style, refused) + '\n';
  }
  return text;
}

// The model of write_distinct_names(): the lines of write_names() from
// `dice`, less every line printed before, skipping the first `skip`.
// `limit` bounds the names rolled; the model stops there.
inline std::string model_distinct_names(namedice::Dice& dice,
                                        std::uint64_t skip, std::uint64_t count,
                                        const namedice::Shape& shape,
                                        const namedice::Style& style,
                                        std::uint64_t limit = 10'000'000) {
  const bool refused = shape.given_count < 1 || shape.surname_count < 1;
  std::set<std::string> seen;
  std::string text;
  for (std::uint64_t rolled = 0; seen.size() < skip + count && rolled < limit;
       ++rolled) {
    std::string line =
        model_styled_line(model_parts(dice, shape), style, refused) + '\n';
    if (seen.insert(line).second && seen.size() > skip) {
      text += line;
    }
  }
  return text;
}

#endif  // NAMEDICE_TESTS_SUPPORT_NAME_MODEL_H_
