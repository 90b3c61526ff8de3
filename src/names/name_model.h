// For tests: the rules of a name line written out plainly, with roll_die()
// and strings, to check compose_name() and compose_lines() against.

#ifndef NAMEDICE_NAMES_NAME_MODEL_H_
#define NAMEDICE_NAMES_NAME_MODEL_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dice/dice.h"
#include "names/name_table.h"
#include "names/names.h"
#include "names/plain_names.h"

// The entries of one line.
struct ModelParts {
  std::vector<std::string_view> given;
  std::vector<std::string_view> sur;
};

// The parts compose_name() picks from the current dice state, for counts of
// at least 1 (it refuses smaller ones).
inline ModelParts model_parts(char gender, std::int32_t first_count,
                              std::int32_t sur_count) {
  ModelParts parts;
  std::size_t length = 0;
  const bool male = gender == 'm' || gender == 'M';
  const bool female = gender == 'f' || gender == 'F';
  if (male || female) {
    for (std::int32_t i = 0; i < first_count && length <= 236; ++i) {
      parts.given.push_back(male ? male_first_names[roll_die(100) - 1U]
                                 : female_first_names[roll_die(100) - 1U]);
      length += parts.given.back().size() + 1;
    }
  }
  for (std::int32_t i = 0; i < sur_count && length <= 236; ++i) {
    parts.sur.push_back(sur_names[roll_die(272) - 1U]);
    length += parts.sur.back().size() + 1;
  }
  return parts;
}

// The line compose_name() makes from the current dice state.
inline std::string model_line(char gender, std::int32_t first_count,
                              std::int32_t sur_count) {
  const ModelParts parts = model_parts(gender, first_count, sur_count);
  std::string line;
  for (const auto* list : {&parts.given, &parts.sur}) {
    for (std::string_view part : *list) {
      line += std::string(part) + ' ';
    }
  }
  return line;
}

// The plain form of a listed entry.
inline std::string_view model_plain(std::string_view entry) {
  const auto* at = std::find(name_table.begin(), name_table.end(), entry);
  return plain_table.at(static_cast<std::size_t>(at - name_table.begin()));
}

// A line of `parts` in `style`, without its newline; `refused` for a line
// whose counts compose_name() refuses.
inline std::string model_styled_line(const ModelParts& parts,
                                     const LineStyle& style, bool refused) {
  if (refused && style.format != LineFormat::jsonl) {
    return "";
  }
  const auto field = [&](const std::vector<std::string_view>& list) {
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (std::string_view part : list) {
      texts.emplace_back(style.plain ? model_plain(part) : part);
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
  const std::vector<std::string> sur = field(parts.sur);
  switch (style.format) {
    case LineFormat::text:
      return joined(given, "", " ", "") + joined(sur, "", " ", "");
    case LineFormat::tsv:
      return joined(given, "", "", " ") + '\t' + joined(sur, "", "", " ");
    case LineFormat::csv:
      return csv(given) + ',' + csv(sur);
    case LineFormat::jsonl:
      // The lists hold nothing that JSON escapes.
      return "{\"given\":[" + joined(given, "\"", "\"", ",") +
             "],\"surnames\":[" + joined(sur, "\"", "\"", ",") + "]}";
  }
  return "";
}

#endif  // NAMEDICE_NAMES_NAME_MODEL_H_
