#include "reports/core/DishonouredCheques.h"

#include <QHash>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Money.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "reports/core/ReceiptReportStyle.h"

namespace circ {

namespace {

const ReportLayout& layout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Sl No", 1100},         {"Entry Date", 3000},  {"Account Head", 7400}, {"Chq No", 3000},
                               {"Party Name", 7500},    {"Amount", 3000, true}, {"Bank Chg", 3000, true},
                               {"Total", 3000, true},   {"Cash", 3000, true},  {"Chq", 3000, true},   {"DD", 3000, true},
                               {"Tot Coll", 3000, true}, {"Balance", 3000, true}, {"Remarks", 17500}, {"Scheme No", 3500},
                               {"Status", 2000},        {"Canvassed By", 5000}});
  return l;
}

QString refusalFor(const QStringList& missing) {
  return "The accounts schema " + missing.join(", ") + (missing.size() == 1 ? " is" : " are") +
         " not on the server: the report is not built.   ";
}

}  // namespace

void setDishonouredSheet(ReportSheet& s, const QString& unitName) {
  layout().apply(s, {"ZQ", unitName, "GENERAL RECEIPTS DISHONOUR"});
  s.setRowHeight(3, 300);
  s.setRowHeight(4, 300);
  s.setAlignment({4, 14, 4, 17}, HAlign::Left, VAlign::Centre);
  s.setActiveCell(1, 1);
}

DishonouredOutcome buildDishonouredCheques(Db& db, ReportSheet& s, const DishonouredParams& p) {
  layout().clearBody(s);
  const WorkingYear y = yearOrWorking(p.year);
  const AccountsSchemaList years = accountsSchemas(db, kPreviousYear | kCurrentYear, "acc_dischq", y);
  // The master schema is read where it holds receipts; a configured year it lacks is refused.
  const AccountsSchemaList sources =
      accountsSchemas(db, kMasterSchema | kClosedYears | kPreviousYear | kCurrentYear, "acc_genreceipt", y);
  QStringList missing = years.missing;
  for (const QString& m : sources.missing)
    if (m != y.masterDb && !missing.contains(m)) missing << m;
  if (!missing.isEmpty()) return {4, refusalFor(missing)};

  // What was received again against each dishonour, by pay type: a receipt standing identically
  // in two sources counts once, two receipts of equal amounts both count.
  QHash<QString, QHash<int, Money>> again;
  {
    const SqlPart rows = unionAcross(
        sources.schemas,
        [&](const QString& schema) {
          return SqlPart{"SELECT grec_no, grec_date, grec_against_dis_code, grec_pay_type, grec_amount FROM " +
                             qualified(schema, "acc_genreceipt") +
                             " WHERE unit_code = ? AND grec_against_dis = 1 AND comp_code = 'ZQ'"
                             " AND grec_cancel_flag = 0 AND grec_against_dis_code <> ''",
                         {p.unit}};
        },
        UnionRows::Distinct);
    if (!rows.isEmpty()) {
      BulkReader q(db, "SELECT grec_against_dis_code, grec_pay_type, SUM(grec_amount) FROM (" + rows.sql +
                           ") u GROUP BY grec_against_dis_code, grec_pay_type",
                   rows.params);
      while (q.next()) again[q.text(0)][q.toInt(1)] += Money::fromVariant(q.value(2));
    }
  }

  const SqlPart cheques = unionAcross(
      years.schemas,
      [&](const QString& schema) {
        return SqlPart{"SELECT d.dis_code, d.dis_entry_date, h.ac_name, d.dis_chq_no, d.dis_party_name,"
                       " d.dis_party_add1, d.dis_party_add2, d.dis_chq_amt, d.dis_bank_chg, d.dis_total,"
                       " d.dis_narration, d.dis_scheme_slno, d.dis_scheme_code FROM " +
                           qualified(schema, "acc_dischq") + " d JOIN " + qualified(schema, "acc_accountheads") +
                           " h ON h.ac_code = d.dis_ac_head AND h.ac_comp_code = 'ZQ'"
                           " WHERE d.unit_code = ? AND d.comp_code = 'ZQ' AND d.dis_entry_date BETWEEN ? AND ?"
                           " AND h.ac_sub_no <> ''",
                       {p.unit, p.from, p.to}};
      },
      UnionRows::Distinct);
  int row = 4;
  Money totals[8];  // columns 6 to 13
  if (!cheques.isEmpty()) {
    BulkReader q(db,
                 "SELECT u.*, sd.sch_status, sd.sch_can_name, sd.sch_slno FROM (" + cheques.sql + ") u LEFT JOIN " +
                     qualified(y.finDb, "circ_schemedet") +
                     " sd ON sd.sch_slno = u.dis_scheme_slno AND sd.sch_code = u.dis_scheme_code AND sd.unit_code = ?"
                     " ORDER BY u.dis_entry_date, u.dis_code",
                 cheques.params + QVariantList{p.unit});
    while (q.next()) {
      ++row;
      s.setText(row, 1, QString::number(row - 4));
      s.setText(row, 2, shortDate(q.date(1)));
      s.setText(row, 3, q.text(2));
      s.setText(row, 4, q.text(3));
      s.setText(row, 5, q.text(4) + ", " + q.text(5) + ", " + q.text(6));
      Money values[8];
      for (int i = 0; i < 3; ++i) values[i] = Money::fromVariant(q.value(7 + i)).rounded(2);
      const QHash<int, Money> got = again.value(q.text(0));
      const bool received[3] = {got.contains(0) || got.contains(3), got.contains(1), got.contains(2)};
      values[3] = (got.value(0) + got.value(3)).rounded(2);
      values[4] = got.value(1).rounded(2);
      values[5] = got.value(2).rounded(2);
      values[6] = values[3] + values[4] + values[5];
      values[7] = values[2] - values[6];
      for (int i = 0; i < 8; ++i) {
        if (i >= 3 && i <= 5 && !received[i - 3]) continue;
        s.setNumber(row, 6 + i, values[i].toDouble());
        totals[i] += values[i];
      }
      s.setText(row, 14, q.text(10));
      s.setText(row, 15, q.text(11));
      s.setText(row, 16, !q.isNull(15) && q.toInt(13) == 1 ? "Paused" : "Live");
      s.setText(row, 17, q.text(14));
    }
  }
  if (row > 4) {
    s.setFont({5, 1, row, 16}, sheetFont(8));
    s.setNumberFormat({5, 6, row, 13}, "0.00");
    s.setAlignment({5, 6, row, 13}, HAlign::Right, VAlign::Centre);
    s.setAlignment({5, 14, row, 16}, HAlign::Left, VAlign::Centre);
  }
  row += 2;
  s.setText(row, 2, "Total");
  for (int i = 0; i < 8; ++i) s.setNumber(row, 6 + i, totals[i].toDouble());
  s.setFont({row, 2, row, 13}, sheetFont(8, true, SheetColor::Maroon));
  s.setAlignment({row, 2, row, 3}, HAlign::Left, VAlign::Centre);
  s.setAlignment({row, 6, row, 13}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({row, 6, row, 13}, "0.00");
  s.setTopRow(row > 15 ? row - 14 : 1);
  return {row, {}};
}

}  // namespace circ
