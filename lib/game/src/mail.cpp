#include <kelvanor/game/mail.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace kelvanor::game {
namespace {

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// The proleptic Gregorian date of a day count since 1970-01-01 (the
// civil-from-days arithmetic).
CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto day_of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned mp = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2);
  return {year, month, day};
}

}  // namespace

std::size_t MailState::page_count() const {
  return std::max<std::size_t>((mails.size() + kMailsPerPage - 1) / kMailsPerPage, 1);
}

std::size_t MailState::clamp_page() {
  const auto last = page_count() - 1;
  if (page > last) page = last;
  return last;
}

void MailState::switch_to_inbox() {
  composed.reset();
  compose_value = 0;
  attached_item.reset();
  pending_attachment.reset();
  compose_mode = false;
  send_waiting = false;
}

void MailState::clear() { *this = MailState{}; }

namespace mail {

std::string format_mail_date(std::uint32_t seconds) {
  if (seconds == 0) return {};
  const auto date = civil_from_days(seconds / 86400);
  const auto in_day = seconds % 86400;
  return fmt::format("{:02}/{:02}/{:02} {:02}:{:02}", date.day, date.month, date.year % 100,
                     in_day / 3600, in_day % 3600 / 60);
}

}  // namespace mail
}  // namespace kelvanor::game
