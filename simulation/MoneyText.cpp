/*
 * Turns dollar and cent amounts into label texts, and dollar amounts into whole cents with
 * clamping.
 */
#include "simulation/MoneyText.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

std::string FormatDollars(double amount) {
  char buffer[512];
  // Rounds to cents first, then drops the fraction: 1234.999 prints as 1235.00 and gives "$1235".
  std::snprintf(buffer, sizeof buffer, "$%.02f", amount);
  std::string text = buffer;
  const size_t dot = text.find('.');
  if (dot != std::string::npos) text.resize(dot);
  return text;
}

std::string FormatBudget(double amount) {
  const std::string plain = FormatDollars(amount);
  size_t digitsFrom = 1;
  if (plain.size() > 1 && plain[1] == '-') digitsFrom = 2;
  const std::string digits = plain.substr(digitsFrom);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that leaves a multiple of three digits after it: for 1234567
    // that is before indexes 1 and 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return plain.substr(0, digitsFrom) + grouped;
}

std::string FormatMillions(int64_t cents) {
  // Magnitudes in unsigned arithmetic: the most negative count has no
  // positive twin.
  const bool negative = cents < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const char* sign = negative ? "-" : "";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "$%s%" PRIu64 ".%02u", sign, magnitude / 100,
                static_cast<unsigned>(magnitude % 100));
  // Texts of up to 11 characters stay in full; "$-9999999.99" has 12 and switches to millions.
  if (std::char_traits<char>::length(buffer) <= 11) return buffer;
  const uint64_t dollars = magnitude / 100;
  std::snprintf(buffer, sizeof buffer, "$%s%" PRIu64 ".%02u M", sign, dollars / 1000000,
                static_cast<unsigned>(dollars % 1000000 / 10000));
  return buffer;
}

int64_t DollarsToCents(double amount) {
  if (std::isnan(amount)) return 0;
  const double cents = std::round(amount * 100.0);
  // 2^63 is exact as a double; anything at or past it is clamped.
  constexpr double kLimit = 9223372036854775808.0;
  if (cents >= kLimit) return INT64_MAX;
  // Exactly -2^63 passes this test and converts exactly to INT64_MIN; infinities clamp like any
  // large value.
  if (cents < -kLimit) return INT64_MIN;
  return static_cast<int64_t>(cents);
}
