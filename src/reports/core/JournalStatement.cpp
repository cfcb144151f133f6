/*
 * Fills a report sheet from two queries over the same journal lines and prints the finished sheet
 * as paged text. One query collects the agents' lines in a hash, the other walks the summed heads
 * in order and looks up each head's agents there, so the hash must be complete before the walk
 * starts. Printing takes no data from the database: it reads cells and row markers back from the
 * sheet, so the sheet has to be built first. All three entry points share one column layout, which
 * keeps captions, cells and printed fields in step.
 */
#include "reports/core/JournalStatement.h"

#include <QHash>
#include <functional>

#include "common/core/ColumnPrint.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Money.h"
#include "common/core/PrnText.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "reports/core/ReceiptReportStyle.h"

namespace circ {

namespace {

namespace C = JournalStatementCol;
constexpr Rgb kTotalRed = 0xC00000;

// Built on the first call and shared afterwards. The six visible columns print 12 + 10 + 23 + 8 +
// 10 + 12 = 75 characters, and the five blanks between them fill the 80-column line, so widening
// one column means narrowing another.
const ReportLayout& layout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              namedColumns({
                                  {C::Date, {.caption = "Date", .width = 2500, .printWidth = 12}},
                                  {C::Code, {.caption = "Agent Code", .width = 3500, .printWidth = 10}},
                                  {C::Description, {.caption = "Description", .width = 12750, .printWidth = 23}},
                                  {C::VoucherNo, {.caption = "Voucher No", .width = 2500, .printWidth = 8}},
                                  {C::Debit, {"Debit", 3500, true, {}, {}, false, 10, "R"}},
                                  {C::Credit, {"Credit", 3500, true, {}, {}, false, 12, "R"}},
                                  {C::Marker, {"", 0}},
                              }),
                              C::Marker);
  return l;
}

// The lines of the period the statement reads, `j` the journal lines.
QString lineConditions(const JournalStatementParams& p, QVariantList& params) {
  // Appends its four values in the order of the placeholders below. A caller whose SQL has an
  // earlier placeholder must bind that value before calling this.
  params << p.unit << p.product << p.from << p.to;
  return QStringLiteral(" j.unit_code = ? AND j.je_product_code = ? AND j.je_date BETWEEN ? AND ?"
                        " AND j.je_cancel_flag = 0") +
         (p.secondView ? QString() : QStringLiteral(" AND j.je_use_flag = 0"));
}

// Amounts stay on the side the journal has them; they change sides only when the rows are written.
struct AgentLine {
  QDate date;
  QString code, name;
  Money debit, credit;
};

}  // namespace

// The alignment and number format reach only as far as the rows the sheet has at this moment; the
// build formats each row it writes itself.
void setJournalStatementSheet(ReportSheet& s, const QString& productName, const QString& unitName) {
  layout().apply(s, {"ZQ - " + productName, unitName, "Journal Entry Statement"});
  const int head = layout().headerRow();
  s.setAlignment({head, C::Debit, s.rowCount(), C::Marker}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({head, C::Debit, s.rowCount(), C::Marker}, "0.00");
  s.setTopRow(4);
  s.setActiveCell(1, 1);
}

JournalStatementOutcome buildJournalStatement(Db& db, ReportSheet& s, const JournalStatementParams& p) {
  layout().clearBody(s);
  layout().setTitle(s, p.from == p.to ? "Journal Entry Statement on " + shortDate(p.from)
                                      : "Journal Entry Statement from " + shortDate(p.from) + " to " + shortDate(p.to));
  const QString& fin = p.schema;
  const QString journal = qualified(fin, "circ_journalentry");

  // The agent lines of every voucher and head at once, keyed by head and voucher.
  QHash<QString, QList<AgentLine>> agents;
  {
    // The product is bound first because the join's placeholder stands ahead of those in the WHERE
    // clause.
    QVariantList params{p.product};
    // Fields are read by position, so these names must keep the order of the SELECT list.
    enum Field { Head, Voucher, Date, AgentCode, AgentName, Debit, Credit };
    const QString sql = "SELECT j.je_journal_code, j.je_voucher_no, j.je_date, d.agent_code, m.agent_name,"
                        " j.je_debit_amt, j.je_credit_amt FROM " + journal + " j"
                        " JOIN " + qualified(fin, "circ_agmaster") + " m ON m.agent_slno = j.je_agent_serialno"
                        " JOIN " + qualified(fin, "circ_agdetails") +
                        " d ON d.agent_serialno = m.agent_slno AND d.agent_product_code = ?"
                        " WHERE" + lineConditions(p, params) + " ORDER BY j.je_voucher_no, j.je_journal_code, j.je_code";
    BulkReader q(db, sql, params);
    // The separator keeps keys apart: without it head "1" with voucher "23" and head "12" with
    // voucher "3" would both give "123". Lines are appended as read, so each list keeps the order
    // of je_code.
    while (q.next())
      agents[q.text(Head) + QChar(0x1F) + q.text(Voucher)]
          << AgentLine{q.date(Date), q.text(AgentCode), q.text(AgentName), Money::fromVariant(q.value(Debit)),
                       Money::fromVariant(q.value(Credit))};
  }

  JournalStatementOutcome out;
  Money debitTotal, creditTotal;
  int row = layout().headerRow();
  const auto amountCell = [&s](int r, int c, const Money& m) {
    // An amount that is not above zero leaves its cell empty; the totals are summed apart from the
    // cells.
    if (m > Money()) s.setNumber(r, c, m.rounded(2).toDouble());
  };
  const auto finish = [&s](int r) {
    markRow(s, r, C::Marker, RowKind::Detail, "det");
    s.setFont({r, C::Date, r, C::Marker}, sheetFont(8));
    s.setAlignment({r, C::Date, r, C::VoucherNo}, HAlign::Left, VAlign::Centre);
    s.setAlignment({r, C::Debit, r, C::Marker}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({r, C::Debit, r, C::Marker}, "0.00");
  };
  {
    QVariantList params;
    enum Field { Date, Head, HeadName, Nature, Voucher, Debit, Credit };
    // Grouping is by head and voucher alone, so date, name and nature are reduced with MIN. A
    // voucher with lines on the 3rd and the 5th gives one head row dated the 3rd, while its agent
    // rows keep their own dates.
    const QString sql = "SELECT MIN(j.je_date), j.je_journal_code, MIN(h.ac_name), MIN(h.ac_dr_cr), j.je_voucher_no,"
                        " SUM(j.je_debit_amt), SUM(j.je_credit_amt) FROM " + journal + " j JOIN " +
                        qualified(fin, "accountheads") + " h ON h.ac_code = j.je_journal_code WHERE" +
                        lineConditions(p, params) +
                        " GROUP BY j.je_journal_code, j.je_voucher_no"
                        " ORDER BY MIN(j.je_date), j.je_voucher_no, j.je_journal_code";
    BulkReader q(db, sql, params);
    while (q.next()) {
      const int nature = q.toInt(Nature);
      // A head of another nature is passed over whole: neither its row, its agents nor its amounts
      // reach the sheet or the totals.
      if (nature != 0 && nature != 1) continue;
      const Money debit = Money::fromVariant(q.value(Debit)), credit = Money::fromVariant(q.value(Credit));
      // Reads the query's current record, so it must run before the next call of q.next(). Being a
      // lambda, it can go before or after the agent rows.
      const auto headRow = [&] {
        ++row;
        s.setText(row, C::Date, shortDate(q.date(Date)));
        s.setText(row, C::Code, q.text(Head));
        s.setText(row, C::Description, q.text(HeadName));
        s.setText(row, C::VoucherNo, q.text(Voucher));
        amountCell(row, C::Debit, debit);
        amountCell(row, C::Credit, credit);
        finish(row);
        debitTotal += debit;
        creditTotal += credit;
      };
      // The key must be put together exactly as when the hash was filled. A head without agent
      // lines gets an empty list and stands alone.
      const QList<AgentLine> lines = agents.value(q.text(Head) + QChar(0x1F) + q.text(Voucher));
      const auto agentRows = [&] {
        for (const AgentLine& a : lines) {
          ++row;
          s.setText(row, C::Date, shortDate(a.date));
          s.setText(row, C::Code, a.code);
          s.setText(row, C::Description, a.name);
          s.setText(row, C::VoucherNo, q.text(Voucher));
          // The agent stands on the other side of the head.
          amountCell(row, C::Debit, a.credit);
          amountCell(row, C::Credit, a.debit);
          finish(row);
          // The totals follow the swapped sides. A head with debit 500 from agents of 300 and 200
          // adds 500 to the debit total and 300 + 200 to the credit total, so both sides agree.
          debitTotal += a.credit;
          creditTotal += a.debit;
        }
      };
      if (nature == 0) {
        headRow();
        agentRows();
        // The blank row closes the block only if agents followed the head; in the other branch it
        // is written regardless.
        if (!lines.isEmpty()) markRow(s, ++row, C::Marker, RowKind::Blank, "det");
      } else {
        agentRows();
        headRow();
        markRow(s, ++row, C::Marker, RowKind::Blank, "det");
      }
      // Scrolls along with the filling, keeping the newest row twelve below the top. Row 16 gives
      // top row 4, the one set at the start, so the view moves on without a jump.
      if (row > 15) s.setTopRow(row - 12);
    }
  }
  markRow(s, ++row, C::Marker, RowKind::Blank, "det");
  ++row;
  s.setText(row, C::Date, "Total");
  // Written directly and not through amountCell, so a period without lines still shows 0.00.
  s.setNumber(row, C::Debit, debitTotal.rounded(2).toDouble());
  s.setNumber(row, C::Credit, creditTotal.rounded(2).toDouble());
  // Printing recognises the total by this kind of row, not by its caption.
  markRow(s, row, C::Marker, RowKind::GrandTotal, "gtot");
  s.setFont({row, C::Date, row, C::Marker}, sheetFont(9, true, kTotalRed));
  s.setAlignment({row, C::Debit, row, C::Credit}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({row, C::Debit, row, C::Credit}, "0.00");

  // Lines whose head the account heads lack are left out; the note says how many.
  QVariantList params;
  // The head query's inner join drops these lines without a trace; the outer join under the same
  // conditions finds them by their missing head.
  out.linesWithoutHead = db.scalar("SELECT COUNT(*) FROM " + journal + " j LEFT JOIN " + qualified(fin, "accountheads") +
                                       " h ON h.ac_code = j.je_journal_code WHERE h.ac_code IS NULL AND" +
                                       lineConditions(p, params),
                                   params)
                             .toInt();
  if (out.linesWithoutHead > 0) {
    ++row;
    s.setText(row, C::Date, QString("%1 journal line(s) left out: their head is not among the account heads.")
                               .arg(out.linesWithoutHead));
    s.setFont(SheetRange::cell(row, C::Date), sheetFont(8, false, kTotalRed));
  }
  if (row > 15) s.setTopRow(row - 12);
  // The row of the note if there is one, otherwise that of the total.
  out.lastRow = row;
  return out;
}

PrnOutcome printJournalStatement(const ReportSheet& s) {
  const QString R = QStringLiteral("R");
  const QList<PrnField> printed = printFields(layout().columns());
  // The declared printed fields one blank apart, each text given by its column (others blank).
  const auto line = [printed](const std::function<QString(int column)>& text) {
    QStringList out;
    for (const PrnField& p : printed) out << PadText(text(p.column), p.width, p.align);
    return out.join(' ');
  };
  // The amounts as the plain number with two decimals; an empty cell blank, a text as it stands.
  const auto fields = [&](int r, bool amounts) {
    // Columns count from 1 and the list from 0, hence c - 1. The caption row passes false for
    // `amounts`, so its cells are taken as text.
    return line([&](int c) {
      if (!amounts || !layout().columns()[c - 1].number || !s.isNumber(r, c)) return s.isEmpty(r, c) ? QString() : s.text(r, c);
      return QString::number(s.number(r, c), 'f', 2);
    });
  };
  // Running totals: each page's "Page Total" holds every row printed so far.
  double debit = 0, credit = 0;
  // The callbacks set below hold references to this function's locals, the running totals among
  // them, so the frame must be used before the function returns.
  PrnFrame f = tablePrintout(s, layout(), {.fileName = "je", .condensed = true, .breakLine = 60, .gap = 1});
  // Captions and lines in the normal width, the captions emphasised.
  f.header.columnLine = "\\D"_prn + fields(layout().headerRow(), false) + "\\d"_prn;
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    // Returns before the sums below: the total row already contains every line, and adding it
    // would double the page totals.
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\D"_prn + fields(row.row, true) + "\\d"_prn);
      out.emptyLine();
      return;
    }
    out.line(fields(row.row, true));
    // Never reset between pages: 100 on the first page and 50 on the second print 150 at the foot
    // of the second. A blank cell counts 0.
    debit += s.isNumber(row.row, C::Debit) ? s.number(row.row, C::Debit) : 0;
    credit += s.isNumber(row.row, C::Credit) ? s.number(row.row, C::Credit) : 0;
  };
  f.footer = [&](PrnReport& out, int count) {
    out.dashLine();
    out.line("\\D"_prn + line([&](int c) {
               return c == C::Date     ? QStringLiteral("Page Total")
                      : c == C::Debit  ? QString::number(debit, 'f', 2)
                      : c == C::Credit ? QString::number(credit, 'f', 2)
                                       : QString();
             }) + "\\d"_prn);
    out.dashLine();
    out.emptyLine();
    out.line(PadText(PrnReport::kSignature, PrnReport::kLineWidth, R));
    // The 5 stands for the footer's own lines: two dashed, the page total, one empty and the
    // signature. With a count of 60 on a 72-line page, n runs from 65 to 71 and adds seven empty
    // lines. A line added to the footer must raise the 5 too, or the following pages shift.
    for (int n = count + 5; n < PrnReport::kPageLines; ++n) out.emptyLine();
  };
  return printSheet(s, f);
}

}  // namespace circ
