#pragma once
// The cheque bounce monitor's and chart's rows as texts, and the chart's rows read plainly, as
// the tests and the benchmark compare them.
#include <optional>

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

#include "common/core/Db.h"
#include "common/core/Money.h"
#include "reports/core/BounceChart.h"
#include "reports/core/ChequeBounceMonitor.h"

namespace circ::test {

inline QString bounceLit(const QDate& d) { return "'" + d.toString(Qt::ISODate) + "'"; }
inline QString bounceShown(const std::optional<Money>& m) { return m ? m->toString(2) : QStringLiteral("-"); }

// The monitor's rows as texts: every field the sheet shows, its publishing days first.
inline QStringList monitorRowTexts(const MonitorReport& r) {
  QStringList out;
  if (!r.agents.empty()) out << QString("days %1").arg(r.publishingDays);
  for (const MonitorAgent& a : r.agents) {
    QStringList f{a.serial, a.code, a.unit, a.promoter, a.inspector, a.named ? "named" : "unnamed", a.name, a.location};
    for (const std::optional<Money>& m : a.months) f << bounceShown(m);
    f << QString::number(a.monthsWithDishonour) << bounceShown(a.cash) << bounceShown(a.cheque) << a.bill.toString(2)
      << a.security.toString(2) << (a.avgCopy ? QString::number(*a.avgCopy) : QStringLiteral("-"));
    out << f.join('|');
  }
  return out;
}

// The publishing days of the month before the monitor's end date, counted plainly.
inline int plainPublishingDays(Db& db, const MonitorParams& p) {
  const QDate prevEnd = QDate(p.end.year(), p.end.month(), 1).addDays(-1), prevFrom(prevEnd.year(), prevEnd.month(), 1);
  return prevEnd.day() - db.scalar("SELECT COUNT(DISTINCT holiday_date) FROM holiday_master WHERE unit_code = ?"
                                   " AND product_code = ? AND holiday_aff_rec = 0 AND holiday_date BETWEEN ? AND ?",
                                   {p.unit, p.product, prevFrom, prevEnd})
                              .toInt();
}

// The rows of a plain reading of the monitor as monitorRowTexts writes the program's: its 20
// columns the fields in the sheet's order, the publishing days first when there is any row.
inline QStringList plainMonitorTexts(QSqlQuery& q, int days) {
  const auto money = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : Money::fromVariant(v).toString(2); };
  QStringList out;
  while (q.next()) {
    if (out.isEmpty()) out << QString("days %1").arg(days);
    QStringList f;
    for (int c = 0; c < 5; ++c) f << q.value(c).toString();
    f << (q.value(5).toInt() ? "named" : "unnamed") << q.value(6).toString() << q.value(7).toString();
    for (int c = 8; c < 14; ++c) f << money(q.value(c));
    f << q.value(14).toString() << money(q.value(15)) << money(q.value(16))
      << Money::fromVariant(q.value(17)).rounded(0, Rounding::HalfEven).toString(2)
      << Money::fromVariant(q.value(18)).rounded(0, Rounding::HalfEven).toString(2)
      << (days > 0 ? QString::number(roundedQuotient(q.value(19).toLongLong(), days, Rounding::HalfEven))
                   : QStringLiteral("-"));
    out << f.join('|');
  }
  return out;
}

inline QStringList chartRowTexts(const BounceChartReport& r) {
  QStringList out;
  for (const ChartUnit& u : r.units) {
    QStringList f{u.code, u.name};
    for (const Money& m : u.months) f << m.toString(2);
    f << QString::number(u.cnt) << bounceShown(u.cash) << bounceShown(u.cheque) << u.collectable.toString(2) << bounceShown(u.security)
      << (u.copies ? QString::number(*u.copies) : QStringLiteral("-"));
    out << f.join('|');
  }
  return out;
}

// The chart's rows read plainly, a unit at a time: each month's live dishonours, and the figures of
// the unit's agents with any dishonour since the first month as the server matches their codes.
inline QStringList plainChartRows(Db& db, const ChartParams& p) {
  const QDate first(p.from.year(), p.from.month(), 1);
  const int count = (p.to.year() - p.from.year()) * 12 + p.to.month() - p.from.month() + 1;
  const QDate toMonth = first.addMonths(count - 1), before = first.addMonths(count - 2);
  const QDate beforeEnd = before.addMonths(1).addDays(-1);
  QStringList out;
  for (const QStringList& unit : p.units) {
    const QString u = "'" + unit.value(0) + "'";
    const QString agents = "(SELECT je_agent_code FROM circ_journalentry WHERE unit_code = " + u +
                           " AND je_journal_code = 'JE00011' AND je_date >= " + bounceLit(first) + ")";
    QStringList f{unit.value(0), unit.value(1)};
    int cnt = 0;
    for (int k = 0; k < count; ++k) {
      const Money m = Money::fromVariant(
          db.scalar("SELECT COALESCE(SUM(je_debit_amt), 0) FROM circ_journalentry WHERE unit_code = " + u +
                    " AND je_journal_code = 'JE00011' AND je_cancel_flag = 0 AND je_date BETWEEN " +
                    bounceLit(first.addMonths(k)) + " AND " + bounceLit(first.addMonths(k + 1).addDays(-1))));
      f << m.toString(2);
      if (m > Money()) ++cnt;
    }
    f << QString::number(cnt);
    const QString receipts = "FROM circ_receipt WHERE unit_code = " + u + " AND rec_cancel_flag = 0 AND rec_date BETWEEN " +
                             bounceLit(toMonth) + " AND " + bounceLit(toMonth.addMonths(1).addDays(-1)) +
                             " AND rec_agent_code IN " + agents;
    for (const char* kind : {" AND rec_pay_type = 0", " AND rec_pay_type <> 0"}) {
      const QVariant v = db.scalar(QStringLiteral("SELECT SUM(rec_total) ") + receipts + kind);
      f << (v.isNull() ? QStringLiteral("-") : Money::fromVariant(v).toString(2));
    }
    Money collectable;
    QSqlQuery q = db.query("SELECT SUM(os_curr_bill), SUM(os_oth_credit), SUM(os_total_os) FROM circ_outstanding"
                           " WHERE unit_code = " + u + " AND product_code = '" + p.product + "' AND os_from_date BETWEEN " +
                           bounceLit(before) + " AND " + bounceLit(beforeEnd) + " AND os_agent_code IN " + agents +
                           " GROUP BY os_agent_code");
    while (q.next())
      collectable += collectableOf(Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1)),
                                   Money::fromVariant(q.value(2)))
                         .rounded(0, Rounding::HalfAwayFromZero);
    f << collectable.toString(2);
    QSqlQuery b = db.query("SELECT COUNT(*), SUM(os_sec_bal), SUM(os_lastday_copy) FROM circ_outstanding WHERE unit_code = " +
                           u + " AND os_from_date >= " + bounceLit(before) + " AND os_agent_code IN " + agents);
    b.next();
    if (b.value(0).toInt() == 0) f << "-" << "-";
    else f << Money::fromVariant(b.value(1)).toString(2) << b.value(2).toString();
    out << f.join('|');
  }
  return out;
}

}  // namespace circ::test
