#include "printorder/core/AgentPrintOrderSheets.h"

#include "common/core/DateFormat.h"

namespace circ {

namespace {

constexpr int kColumns = 9;

}  // namespace

void layOutAgentDetail(ReportSheet& s) {
  s.clearAll();
  s.setColumnCount(kColumns);
  const QStringList headers{"Slno", "Scheme Code", "Scheme Name", "Sub Code", "Name",
                            "Copies", "Start Date", "End Date", "Status"};
  for (int c = 1; c <= kColumns; ++c) s.setText(1, c, headers[c - 1]);
  s.setColumnWidths(1, {1500, 3500, 5500, 3500, 7000, 3500, 3500, 3500, 3500});
  SheetFont header = arial8(true);
  header.name = QStringLiteral("ARIAL");
  s.setFont(SheetRange::row(1, 1, kColumns), header);
  s.setTopRow(1);
}

void clearAgentDetail(ReportSheet& s) { s.clearFromRow(2); }

void fillAgentDetail(ReportSheet& s, const std::vector<AgentDetailRow>& rows) {
  s.raiseRowCount(int(rows.size()) + 1);
  SheetFont body = arial8(false);
  body.name = QStringLiteral("ARIAL");
  int r = 1;
  for (const AgentDetailRow& row : rows) {
    ++r;
    s.setText(r, 1, QString::number(r - 1));
    for (int c = 2; c <= 8; ++c) {
      const QString& v = row.cells.value(c - 2);
      if (c == 6 && row.copiesAsNumber && !v.isEmpty())
        s.setNumber(r, c, v.toDouble());
      else
        s.setText(r, c, v);
    }
    s.setFont(SheetRange::row(r, 1, kColumns), body);
  }
}

QString copiesAsOn(const QDate& day, int copies) {
  return "Copy As on " + shortDate(day) + " = " + QString::number(copies);
}

void fillAmendmentReport(ReportSheet& s, const AgentAmendmentReport& report, const QString& agentCode,
                         const QString& agentName, const QDate& from, const QDate& to) {
  s.clearFromRow(2);
  s.setColumnCount(kColumns);
  s.clearRange(SheetRange::row(1, 1, kColumns));
  s.setText(1, 1, QStringLiteral("Agent"));
  s.setText(1, 2, agentCode);
  s.setText(2, 1, QStringLiteral("Name"));
  s.setText(2, 2, agentName);
  s.setText(3, 1, "Amendment Report From " + shortDate(from) + " to " + shortDate(to));
  s.setColumnWidths(1, {3000, 4000, 4000, 1700, 1700, 1700, 3500, 3500, 3500});
  const QStringList headers{"DATE", "SUBSCRIBER", "COPY TYPE", "PLUS", "MINUS", "TOTAL", "Scheme No", "Subscriber", "User"};
  for (int c = 1; c <= kColumns; ++c) s.setText(4, c, headers[c - 1]);
  s.setFont({1, 1, 4, kColumns}, arial8(true));
  s.raiseRowCount(int(report.rows.size()) + 6);
  s.setText(5, 2, copiesAsOn(from, report.opening));
  s.setFont(SheetRange::row(5, 1, kColumns), arial8(true, kAmendmentFigureColour));
  int r = 5;
  for (const AgentAmendmentRow& row : report.rows) {
    ++r;
    s.setText(r, 1, shortDate(row.date));
    s.setText(r, 2, row.subscriberName);
    s.setText(r, 3, row.copyName);
    s.setNumber(r, 4, row.plus);
    s.setNumber(r, 5, row.minus);
    s.setNumber(r, 6, row.runningTotal);
    s.setText(r, 9, row.userName);
    s.setText(r, 8, row.subscriberCode);
    s.setText(r, 7, row.schemeCode);
    s.setFont(SheetRange::row(r, 1, kColumns), arial8(false));
  }
  ++r;
  s.setText(r, 2, copiesAsOn(to, report.closing));
  s.setFont(SheetRange::row(r, 1, kColumns), arial8(true, kAmendmentFigureColour));
  s.setRowCount(r);
}

}  // namespace circ
