/*
 * Lays out and fills a sheet of dishonoured cheques, setting against each one the money received
 * for it afterwards. The build first settles which accounts schemas to read and stops with a
 * refusal text when a needed one is absent. It then sums the later receipts by dishonour code and
 * pay type into a hash, and after that streams the cheques, joined to their scheme entries,
 * looking each one up in that hash. Totals gather in an array indexed by distance from the Amount
 * column. The sheet set-up and the build share one static layout, so they agree on the header and
 * body rows.
 */
#include "reports/core/DishonouredCheques.h"

#include <QHash>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Money.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "reports/core/ReceiptReportStyle.h"

namespace circ {

namespace {

namespace C = DishonouredCol;
// Amount is column 6 and Balance column 13, so this gives 8. The arrays sized by it rely on these
// columns standing next to each other, with nothing but figures between them.
constexpr int kFigures = C::Balance - C::Amount + 1;

const ReportLayout& layout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              namedColumns({{C::Serial, {"Sl No", 1100}},
                                            {C::EntryDate, {"Entry Date", 3000}},
                                            {C::AccountHead, {"Account Head", 7400}},
                                            {C::ChequeNo, {"Chq No", 3000}},
                                            {C::Party, {"Party Name", 7500}},
                                            {C::Amount, {"Amount", 3000, true}},
                                            {C::BankCharge, {"Bank Chg", 3000, true}},
                                            {C::Total, {"Total", 3000, true}},
                                            {C::Cash, {"Cash", 3000, true}},
                                            {C::Cheque, {"Chq", 3000, true}},
                                            {C::DD, {"DD", 3000, true}},
                                            {C::Collected, {"Tot Coll", 3000, true}},
                                            {C::Balance, {"Balance", 3000, true}},
                                            {C::Remarks, {"Remarks", 17500}},
                                            {C::SchemeNo, {"Scheme No", 3500}},
                                            {C::Status, {"Status", 2000}},
                                            {C::CanvassedBy, {"Canvassed By", 5000}}}),
                              // No row markers: the last column, the canvasser, is the report's own.
                              ReportLayout::kNoMarkerColumn);
  return l;
}

// The dishonoured cheques' fields, in the select list's order: the cheque's, then its scheme entry's.
namespace Field {
// BulkReader fields are read by position: the inner query's 13 columns come first through u.*,
// then status, canvasser and serial from the scheme join. A column added to either select list
// must be added here at the same place.
enum : int {
  Code, EntryDate, HeadName, ChequeNo, PartyName, PartyAddress1, PartyAddress2, ChequeAmount, BankCharge, Total,
  Narration, SchemeSerial, SchemeCode, SchemeStatus, CanvassedBy, FoundSerial
};
}  // namespace Field

QString refusalFor(const QStringList& missing) {
  return "The accounts schema " + missing.join(", ") + (missing.size() == 1 ? " is" : " are") +
         " not on the server: the report is not built.   ";
}

}  // namespace

void setDishonouredSheet(ReportSheet& s, const QString& unitName) {
  layout().apply(s, {"ZQ", unitName, "GENERAL RECEIPTS DISHONOUR"});
  s.setRowHeight(3, 300);
  s.setRowHeight(4, 300);
  const int head = layout().headerRow();
  s.setAlignment({head, C::Remarks, head, C::CanvassedBy}, HAlign::Left, VAlign::Centre);
  s.setActiveCell(1, 1);
}

DishonouredOutcome buildDishonouredCheques(Db& db, ReportSheet& s, const DishonouredParams& p) {
  layout().clearBody(s);
  const WorkingYear& y = p.year;
  // The cheques themselves come from these two years alone, while the receipts against them are
  // looked for in more sources, since money may arrive in another year than the dishonour.
  const AccountsSchemaList years = accountsSchemas(db, kPreviousYear | kCurrentYear, "acc_dischq", y);
  // The master schema is read where it holds receipts; a configured year it lacks is refused.
  const AccountsSchemaList sources =
      accountsSchemas(db, kMasterSchema | kClosedYears | kPreviousYear | kCurrentYear, "acc_genreceipt", y);
  // A schema lacking both tables is named once, and the master schema is left out when only its
  // receipts are missing.
  QStringList missing = years.missing;
  for (const QString& m : sources.missing)
    if (m != y.masterDb && !missing.contains(m)) missing << m;
  const int head = layout().headerRow(), first = layout().firstBodyRow();
  // The body is already cleared here, so a refused run leaves an empty sheet with the header as
  // its last row.
  if (!missing.isEmpty()) return {head, refusalFor(missing)};

  // What was received again against each dishonour, by pay type: a receipt standing identically
  // in two sources counts once, two receipts of equal amounts both count.
  QHash<QString, QHash<int, Money>> again;
  {
    // Receipt number and date are selected although the sum ignores them. Without them the
    // distinct union would merge two cash receipts of 500.00 against one dishonour into a single
    // row.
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
    // Without a source there is no derived table to select from; the hash then stays empty and
    // every cheque shows its full total as balance.
    if (!rows.isEmpty()) {
      enum Again { AgainstCode, PayType, Amount };
      BulkReader q(db, "SELECT grec_against_dis_code, grec_pay_type, SUM(grec_amount) FROM (" + rows.sql +
                           ") u GROUP BY grec_against_dis_code, grec_pay_type",
                   rows.params);
      while (q.next()) again[q.text(AgainstCode)][q.toInt(PayType)] += Money::fromVariant(q.value(Amount));
    }
  }

  const SqlPart cheques = unionAcross(
      years.schemas,
      [&](const QString& schema) {
        // The inner join drops a cheque whose account head is absent, belongs to another company
        // or has an empty sub number. Both dates of the range are included.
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
  int row = head;
  Money totals[kFigures];  // the figures' columns, Amount to Balance
  if (!cheques.isEmpty()) {
    // The unit test stands in the ON clause because in a WHERE clause it would drop cheques
    // without a scheme entry. Its value is bound last, as its placeholder follows those of the
    // inner query.
    BulkReader q(db,
                 "SELECT u.*, sd.sch_status, sd.sch_can_name, sd.sch_slno FROM (" + cheques.sql + ") u LEFT JOIN " +
                     qualified(y.finDb, "circ_schemedet") +
                     " sd ON sd.sch_slno = u.dis_scheme_slno AND sd.sch_code = u.dis_scheme_code AND sd.unit_code = ?"
                     " ORDER BY u.dis_entry_date, u.dis_code",
                 cheques.params + QVariantList{p.unit});
    while (q.next()) {
      ++row;
      s.setText(row, C::Serial, QString::number(row - head));
      s.setText(row, C::EntryDate, shortDate(q.date(Field::EntryDate)));
      s.setText(row, C::AccountHead, q.text(Field::HeadName));
      s.setText(row, C::ChequeNo, q.text(Field::ChequeNo));
      s.setText(row, C::Party, q.text(Field::PartyName) + ", " + q.text(Field::PartyAddress1) + ", " +
                                   q.text(Field::PartyAddress2));
      Money values[kFigures];
      const auto value = [&values](int column) -> Money& { return values[column - C::Amount]; };
      value(C::Amount) = Money::fromVariant(q.value(Field::ChequeAmount)).rounded(2);
      value(C::BankCharge) = Money::fromVariant(q.value(Field::BankCharge)).rounded(2);
      value(C::Total) = Money::fromVariant(q.value(Field::Total)).rounded(2);
      const QHash<int, Money> got = again.value(q.text(Field::Code));
      // Pay types 0 and 3 both count as cash. For a total of 1050.00 with 500.00 under type 0,
      // 100.00 under type 3 and 200.00 under type 1, Cash is 600.00, Collected 800.00 and Balance
      // 250.00.
      value(C::Cash) = (got.value(0) + got.value(3)).rounded(2);
      value(C::Cheque) = got.value(1).rounded(2);
      value(C::DD) = got.value(2).rounded(2);
      value(C::Collected) = value(C::Cash) + value(C::Cheque) + value(C::DD);
      // Starts from the stored total, not from Amount plus Bank Chg, and goes negative when more
      // was received than was due.
      value(C::Balance) = value(C::Total) - value(C::Collected);
      // A pay type nothing was received by stays empty.
      const auto received = [&got](int column) {
        switch (column) {
          case C::Cash: return got.contains(0) || got.contains(3);
          case C::Cheque: return got.contains(1);
          case C::DD: return got.contains(2);
          default: return true;
        }
      };
      // Skipping an empty pay type loses nothing from the totals, as its value is zero.
      for (int c = C::Amount; c <= C::Balance; ++c) {
        if (!received(c)) continue;
        s.setNumber(row, c, value(c).toDouble());
        totals[c - C::Amount] += value(c);
      }
      s.setText(row, C::Remarks, q.text(Field::Narration));
      s.setText(row, C::SchemeNo, q.text(Field::SchemeSerial));
      // The joined serial is null exactly when no scheme entry matched, and such a cheque reads
      // Live.
      s.setText(row, C::Status,
                !q.isNull(Field::FoundSerial) && q.toInt(Field::SchemeStatus) == 1 ? "Paused" : "Live");
      s.setText(row, C::CanvassedBy, q.text(Field::CanvassedBy));
    }
  }
  if (row > head) {
    s.setFont({first, C::Serial, row, C::Status}, sheetFont(8));
    s.setNumberFormat({first, C::Amount, row, C::Balance}, "0.00");
    s.setAlignment({first, C::Amount, row, C::Balance}, HAlign::Right, VAlign::Centre);
    s.setAlignment({first, C::Remarks, row, C::Status}, HAlign::Left, VAlign::Centre);
  }
  // With the header in row 4, three cheques end in row 7 and the total stands in row 9; without
  // cheques it stands in row 6 and shows zeros.
  row += 2;
  s.setText(row, C::EntryDate, "Total");
  for (int c = C::Amount; c <= C::Balance; ++c) s.setNumber(row, c, totals[c - C::Amount].toDouble());
  s.setFont({row, C::EntryDate, row, C::Balance}, sheetFont(8, true, SheetColor::Maroon));
  s.setAlignment({row, C::EntryDate, row, C::AccountHead}, HAlign::Left, VAlign::Centre);
  s.setAlignment({row, C::Amount, row, C::Balance}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({row, C::Amount, row, C::Balance}, "0.00");
  // Scrolls so that the total is the fifteenth visible row: a total in row 40 puts row 26 on top.
  s.setTopRow(row > 15 ? row - 14 : 1);
  return {row, {}};
}

}  // namespace circ
