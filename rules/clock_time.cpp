#include "rules/clock_time.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace pirunamo {
namespace {

using namespace std::chrono;

constexpr long long kSecondsPerDay = 86400;
const sys_days kOleEpoch = sys_days{year{1899} / December / 30};

}  // namespace

std::optional<OleDate> toOleDate(const CivilTime& t) {
  const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                           day{static_cast<unsigned>(t.day)}};
  if (t.year < 100 || t.year > 9999 || !ymd.ok()) return std::nullopt;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return std::nullopt;
  const double dayNumber = static_cast<double>((sys_days{ymd} - kOleEpoch).count());
  const double fraction = (t.hour * 3600 + t.minute * 60 + t.second) / static_cast<double>(kSecondsPerDay);
  // Before the epoch the whole part counts days back and the fraction still runs forward.
  return OleDate{dayNumber >= 0 ? dayNumber + fraction : dayNumber - fraction};
}

CivilTime toCivil(OleDate d) {
  const double whole = std::trunc(d.days);
  long long dayNumber = static_cast<long long>(whole);
  long long secs = std::llround(std::fabs(d.days - whole) * kSecondsPerDay);
  if (secs >= kSecondsPerDay) {  // rounding reached the next midnight
    secs -= kSecondsPerDay;
    ++dayNumber;  // the fraction runs forward on either side of the epoch
  }
  const year_month_day ymd{kOleEpoch + days{dayNumber}};
  return CivilTime{static_cast<int>(ymd.year()),
                   static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day())),
                   static_cast<int>(secs / 3600),
                   static_cast<int>(secs % 3600 / 60),
                   static_cast<int>(secs % 60)};
}

std::string formatCivil(const CivilTime& t) {
  // Each field as printf's %0Nd writes it: zeros after any sign, to N characters in all.
  const auto field = [](int v, size_t width) {
    std::string digits = std::to_string(std::abs(static_cast<long long>(v)));
    const size_t room = width - (v < 0);
    if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
  };
  return field(t.year, 4) + "-" + field(t.month, 2) + "-" + field(t.day, 2) + " " + field(t.hour, 2) + ":" +
         field(t.minute, 2) + ":" + field(t.second, 2);
}

std::string elapsedText(double elapsedDays) {
  // The elapsed value read as a time of day: whole days drop out.
  const long long n = std::llround(std::fabs(elapsedDays) * kSecondsPerDay) % kSecondsPerDay;
  return std::to_string(n / 3600) + "時間" + std::to_string(n % 3600 / 60) + "分" + std::to_string(n % 60) +
         "秒";
}

}  // namespace pirunamo
