#include "names/distinct.h"

#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "names/name_table.h"
#include "names/readings.h"

namespace namedice {
namespace {

const Readings& readings(const LinePlan& plan) {
  return plan.plain ? plain_readings : listed_readings;
}

// A line's parts, as places in name_table.
struct Entries {
  std::array<std::uint16_t, MAX_NAME_PARTS> places;
  std::size_t size;
};

Entries roll(Dice& dice, const LinePlan& plan) {
  Entries entries{};
  entries.size = roll_entries(dice, plan, entries.places);
  return entries;
}

bool read_alike(const Entries& a, const Entries& b, const Readings& reading) {
  if (a.size != b.size) {
    return false;
  }
  for (std::size_t i = 0; i < a.size; ++i) {
    if (reading[a.places[i]] != reading[b.places[i]]) {
      return false;
    }
  }
  return true;
}

std::uint64_t hash(const Entries& entries, const Readings& reading) {
  std::uint64_t h = entries.size;
  for (std::size_t i = 0; i < entries.size; ++i) {
    h = (h + reading[entries.places[i]] + 1) * 0x9E3779B97F4A7C15U;
  }
  // The mix at the end of splitmix64, so that every bit of the parts
  // reaches the low bits that pick the slot.
  h = (h ^ (h >> 30U)) * 0xBF58476D1CE4E5B9U;
  h = (h ^ (h >> 27U)) * 0x94D049BB133111EBU;
  return h ^ (h >> 31U);
}

}  // namespace

std::optional<std::uint64_t> count_distinct(const LinePlan& plan) noexcept {
  if (plan.refused) {
    return 1;  // the empty line
  }
  if (!plan.limit_free) {
    return std::nullopt;
  }
  const KeyDigits& digits = plan.plain ? plain_digits : listed_digits;
  std::uint64_t given_runs = 1;
  if (plan.given_count > 0 && !plan.mixed) {
    given_runs = saturating_power(plan.given_radix, plan.given_count);
  } else if (plan.given_count > 0) {
    // Runs of male names and runs of female names, less the runs that are
    // both: those of names that both lists hold.
    const std::uint64_t male = saturating_power(digits.male, plan.given_count);
    const std::uint64_t female =
        saturating_power(digits.female, plan.given_count);
    const std::uint64_t both = saturating_power(
        std::uint64_t{digits.male} + digits.female - digits.given,
        plan.given_count);
    given_runs = male == SATURATED || female == SATURATED
                     ? SATURATED
                     : saturating_plus(male, female - both);
  }
  return saturating_times(
      given_runs, saturating_power(digits.surnames, plan.surname_count));
}

bool add_line(SeenLines& seen, Dice& dice, const LinePlan& plan) noexcept {
  const std::uint32_t state = dice.state();
  const Entries line = roll(dice, plan);
  const Readings& reading = readings(plan);
  const std::uint64_t h = hash(line, reading);
  // The fingerprint is the hash's top half, never 0, which marks an empty
  // slot; the slot is picked by its low bits.
  const std::uint64_t print = (h >> 32U) != 0 ? (h >> 32U) : 1;
  auto* const slots = static_cast<std::uint64_t*>(seen.slots);
  for (std::uint64_t at = h & seen.mask;; at = (at + 1) & seen.mask) {
    const std::uint64_t slot = slots[at];
    if (slot == 0) {
      slots[at] = (print << 32U) | state;
      return true;
    }
    if ((slot >> 32U) == print) {
      Dice kept(static_cast<std::uint32_t>(slot));
      if (read_alike(roll(kept, plan), line, reading)) {
        return false;
      }
    }
  }
}

}  // namespace namedice
