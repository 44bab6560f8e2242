#pragma once
// Dollar texts of the budget and land labels.
#include <cstdint>
#include <string>

// "$%.02f" cut at the first "." with the whole part grouped in threes by ","
// (a minus sign is not a digit): 1234.5 gives "$1,234", -1234567 "$-1,234,567".
std::string FormatBudget(double amount);
// "$%.02f" cut at the first ".", not grouped.
std::string FormatDollars(double amount);
// An amount in whole cents as "$%d.%02d" (dollars and cents); once that
// text is longer than 11 characters, as "$%d.%02d M": the whole millions and
// the next two digits, both cut toward zero from the same integer, so
// 1,299,999,999 cents gives "$12.99 M" and -1,234,567,800 "$-12.34 M".
std::string FormatMillions(int64_t cents);
// A dollar amount as whole cents, rounded to the nearest; amounts beyond
// the 64-bit cent range are clamped to it, and a value that is not a number
// reads as 0.
int64_t DollarsToCents(double amount);
