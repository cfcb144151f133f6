/*
 * Writes the agent's detail records and its amendment report into a ReportSheet, using the column
 * numbers that the header names. The detail sheet is laid out first, then cleared and filled from
 * row 2 as often as needed, since filling writes no captions. The amendment report does its own
 * clearing and captions in one call. After it, the detail layout has to run again, because
 * clearing the detail rows leaves row 1 as it stands.
 */
#include "printorder/core/AgentPrintOrderSheets.h"

#include "common/core/DateFormat.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"

namespace circ {

namespace {

namespace D = AgentDetailCol;
namespace A = AmendmentCol;
// Adding a column to only one of the two enums stops the build here, as kColumns sets the width
// for both layouts.
static_assert(D::Count == A::Count);  // one window shows either in the same sheet
constexpr int kColumns = D::Count;

// The list is built on the first call and shared by later ones, so callers get a reference that
// stays valid.
const QList<ReportColumn>& detailColumns() {
  static const QList<ReportColumn> columns = namedColumns({
      {D::Serial, {"Slno", 1500}},
      {D::SchemeCode, {"Scheme Code", 3500}},
      {D::SchemeName, {"Scheme Name", 5500}},
      {D::SubCode, {"Sub Code", 3500}},
      {D::Name, {"Name", 7000}},
      {D::Copies, {"Copies", 3500}},
      {D::StartDate, {"Start Date", 3500}},
      {D::EndDate, {"End Date", 3500}},
      {D::Status, {"Status", 3500}},
  });
  return columns;
}

// The captions stand in row 4, below the agent and the range.
const QList<ReportColumn>& amendmentColumns() {
  static const QList<ReportColumn> columns = namedColumns({
      {A::Date, {"DATE", 3000}},
      {A::Subscriber, {"SUBSCRIBER", 4000}},
      {A::CopyType, {"COPY TYPE", 4000}},
      {A::Plus, {"PLUS", 1700}},
      {A::Minus, {"MINUS", 1700}},
      {A::Total, {"TOTAL", 1700}},
      {A::SchemeNo, {"Scheme No", 3500}},
      {A::SubscriberCode, {"Subscriber", 3500}},
      {A::User, {"User", 3500}},
  });
  return columns;
}

}  // namespace

void layOutAgentDetail(ReportSheet& s) {
  s.clearAll();
  s.setColumnCount(kColumns);
  writeColumnHeads(s, 1, detailColumns());
  SheetFont header = arial8(true);
  header.name = QStringLiteral("ARIAL");
  s.setFont(SheetRange::row(1, D::Serial, kColumns), header);
  s.setTopRow(1);
}

void clearAgentDetail(ReportSheet& s) { s.clearFromRow(2); }

void fillAgentDetail(ReportSheet& s, const std::vector<AgentDetailRow>& rows) {
  // One row more than the records, for the captions: 12 records need 13 rows.
  s.raiseRowCount(int(rows.size()) + 1);
  SheetFont body = arial8(false);
  body.name = QStringLiteral("ARIAL");
  int r = 1;
  for (const AgentDetailRow& row : rows) {
    ++r;
    s.setText(r, D::Serial, QString::number(r - 1));
    for (int c = D::SchemeCode; c <= D::EndDate; ++c) {
      // The cells start at SchemeCode, so Copies, column 6, reads cell 6 - 2 = 4. A record with
      // too few cells gives an empty text here instead of failing.
      const QString& v = row.cells.value(c - D::SchemeCode);
      // An empty copies value stays a text, as converting it would show a 0.
      if (c == D::Copies && row.copiesAsNumber && !v.isEmpty())
        s.setNumber(r, c, v.toDouble());
      else
        s.setText(r, c, v);
    }
    s.setFont(SheetRange::row(r, D::Serial, kColumns), body);
  }
}

QString copiesAsOn(const QDate& day, int copies) {
  return "Copy As on " + shortDate(day) + " = " + QString::number(copies);
}

void fillAmendmentReport(ReportSheet& s, const AgentAmendmentReport& report, const QString& agentCode,
                         const QString& agentName, const QDate& from, const QDate& to) {
  s.clearFromRow(2);
  s.setColumnCount(kColumns);
  // Row 1 is cleared apart from the rest because it may still hold the detail captions, of which
  // only the first two columns are overwritten below.
  s.clearRange(SheetRange::row(1, A::Date, kColumns));
  // The agent's code and name beside their labels above the captions.
  s.setText(1, A::Date, QStringLiteral("Agent"));
  s.setText(1, A::Subscriber, agentCode);
  s.setText(2, A::Date, QStringLiteral("Name"));
  s.setText(2, A::Subscriber, agentName);
  s.setText(3, A::Date, "Amendment Report From " + shortDate(from) + " to " + shortDate(to));
  writeColumnHeads(s, 4, amendmentColumns());
  s.setFont({1, A::Date, 4, kColumns}, arial8(true));
  // Four heading rows, the opening and the closing make the 6.
  s.raiseRowCount(int(report.rows.size()) + 6);
  // The copies as on From and as on To stand in the subscriber column.
  s.setText(5, A::Subscriber, copiesAsOn(from, report.opening));
  s.setFont(SheetRange::row(5, A::Date, kColumns), arial8(true, kAmendmentFigureColour));
  int r = 5;
  for (const AgentAmendmentRow& row : report.rows) {
    ++r;
    s.setText(r, A::Date, shortDate(row.date));
    s.setText(r, A::Subscriber, row.subscriberName);
    s.setText(r, A::CopyType, row.copyName);
    s.setNumber(r, A::Plus, row.plus);
    s.setNumber(r, A::Minus, row.minus);
    s.setNumber(r, A::Total, row.runningTotal);
    s.setText(r, A::User, row.userName);
    s.setText(r, A::SubscriberCode, row.subscriberCode);
    s.setText(r, A::SchemeNo, row.schemeCode);
    s.setFont(SheetRange::row(r, A::Date, kColumns), arial8(false));
  }
  ++r;
  s.setText(r, A::Subscriber, copiesAsOn(to, report.closing));
  s.setFont(SheetRange::row(r, A::Date, kColumns), arial8(true, kAmendmentFigureColour));
  // Cuts off rows left from a longer sheet. With 3 changes, the opening is in row 5, the changes
  // in 6 to 8 and the closing in 9, which becomes the last row.
  s.setRowCount(r);
}

}  // namespace circ
