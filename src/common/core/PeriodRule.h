#pragma once
// How a chosen closed period sets a report's From and To dates. To is the period's closing date
// (its last day); From comes from one of four steps, each a window's own choice.
#include <QDate>
#include <QString>

namespace circ {

// A closed period as its closing row gives it: the closing date and the period's text,
// "dd-MMM-yyyy To dd-MMM-yyyy".
struct ClosedPeriod {
  QDate closing;
  QString text;
};

struct PeriodDates {
  QDate from, to;
  bool closed = false;  // the period had a closing date
};

class PeriodRule {
 public:
  enum class Step {
    EndDate,      // the closing date, the period's last day
    MonthStart,   // the first day of the closing date's month
    Week,         // seven days ending on the closing date
    ThirtyDay,    // 30 days before the closing date, 29 when the closing date is a 30th
    PeriodStart,  // the period's first day as its text gives it
  };

  // The date one step gives for a period; invalid when the step finds none (no closing date, or
  // a text that does not begin with a "dd-MMM-yyyy" date).
  static QDate stepDate(Step step, const ClosedPeriod& period);

  // To by the end-date step, From by `fromStep` (month-start unless given).
  PeriodRule() = default;
  explicit PeriodRule(Step fromStep) : from_(fromStep) {}
  // The bill periods of the daily papers run from the first of the closing month; the weekly
  // evening paper's ("BRV") from the period's own first day.
  static PeriodRule forProduct(const QString& productCode);

  Step fromStep() const { return from_; }
  // The dates of a chosen period. A period without a closing date runs from its text's first day
  // to `today`.
  PeriodDates dates(const ClosedPeriod& period, const QDate& today) const;

 private:
  Step from_ = Step::MonthStart;
};

}  // namespace circ
