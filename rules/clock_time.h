// Clock times as the rules hold them: days since 1899-12-30 00:00, the fraction the time of day.
#pragma once

#include <optional>
#include <string>

namespace pirunamo {

struct CivilTime {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

struct OleDate {
  double days = 0.0;
  friend bool operator==(const OleDate&, const OleDate&) = default;
};

// A valid local date and time (years 100 to 9999) as a clock time; nothing for an impossible one.
std::optional<OleDate> toOleDate(const CivilTime& t);
// The date and time a clock time stands for, to the nearest second.
CivilTime toCivil(OleDate d);
// "YYYY-MM-DD hh:mm:ss".
std::string formatCivil(const CivilTime& t);

// The elapsed-time text "h時間m分s秒" of a difference of two clock times.
std::string elapsedText(double elapsedDays);

}  // namespace pirunamo
