// For tests: the rules of a name line written out plainly, with roll_die()
// and strings, to check compose_name() against.

#ifndef NAMEDICE_NAMES_NAME_MODEL_H_
#define NAMEDICE_NAMES_NAME_MODEL_H_

#include <cstdint>
#include <string>

#include "dice/dice.h"
#include "names/name_table.h"

// The line compose_name() makes from the current dice state, for counts of
// at least 1 (it refuses smaller ones).
inline std::string model_line(char gender, std::int32_t first_count,
                              std::int32_t sur_count) {
  std::string line;
  const bool male = gender == 'm' || gender == 'M';
  const bool female = gender == 'f' || gender == 'F';
  if (male || female) {
    for (std::int32_t i = 0; i < first_count && line.size() <= 236; ++i) {
      line += male ? male_first_names[roll_die(100) - 1U]
                   : female_first_names[roll_die(100) - 1U];
      line += ' ';
    }
  }
  for (std::int32_t i = 0; i < sur_count && line.size() <= 236; ++i) {
    line += sur_names[roll_die(272) - 1U];
    line += ' ';
  }
  return line;
}

#endif  // NAMEDICE_NAMES_NAME_MODEL_H_
