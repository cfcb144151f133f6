/*
 * Works out a report's From and To from a closed period; without a closing date the period's text
 * and today's date take over.
 */
#include "common/core/PeriodRule.h"

#include "common/core/DateFormat.h"

namespace circ {

QDate PeriodRule::stepDate(Step step, const ClosedPeriod& p) {
  const QDate& c = p.closing;
  // Comes before the validity check because this step needs only the text, whose first 11
  // characters are the date.
  if (step == Step::PeriodStart) return parseShortDate(p.text.left(11));
  if (!c.isValid()) return {};
  switch (step) {
    case Step::EndDate: return c;
    case Step::MonthStart: return QDate(c.year(), c.month(), 1);
    case Step::Week: return c.addDays(-6);
    // 30 June and 31 July both give the 1st; 28 February gives 29 January.
    case Step::ThirtyDay: return c.addDays(c.day() == 30 ? -29 : -30);
    case Step::PeriodStart: break;
  }
  return {};
}

PeriodRule PeriodRule::forProduct(const QString& productCode) {
  return PeriodRule(productCode == QLatin1String("BRV") ? Step::PeriodStart : Step::MonthStart);
}

PeriodDates PeriodRule::dates(const ClosedPeriod& period, const QDate& today) const {
  PeriodDates d;
  d.closed = period.closing.isValid();
  d.from = stepDate(d.closed ? from_ : Step::PeriodStart, period);
  d.to = d.closed ? stepDate(Step::EndDate, period) : today;
  return d;
}

}  // namespace circ
