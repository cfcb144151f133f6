#include "printorder/core/AgentPrintOrderSheets.h"

#include "common/core/DateFormat.h"

namespace circ {

namespace {

namespace D = AgentDetailCol;
namespace A = AmendmentCol;
static_assert(D::Count == A::Count);  // one window shows either in the same sheet
constexpr int kColumns = D::Count;

}  // namespace

void layOutAgentDetail(ReportSheet& s) {
  s.clearAll();
  s.setColumnCount(kColumns);
  const QStringList headers{"Slno", "Scheme Code", "Scheme Name", "Sub Code", "Name",
                            "Copies", "Start Date", "End Date", "Status"};
  for (int c = D::Serial; c <= kColumns; ++c) s.setText(1, c, headers[c - D::Serial]);
  s.setColumnWidths(D::Serial, {1500, 3500, 5500, 3500, 7000, 3500, 3500, 3500, 3500});
  SheetFont header = arial8(true);
  header.name = QStringLiteral("ARIAL");
  s.setFont(SheetRange::row(1, D::Serial, kColumns), header);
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
    s.setText(r, D::Serial, QString::number(r - 1));
    for (int c = D::SchemeCode; c <= D::EndDate; ++c) {
      const QString& v = row.cells.value(c - D::SchemeCode);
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
  s.clearRange(SheetRange::row(1, A::Date, kColumns));
  // The agent's code and name beside their labels above the captions.
  s.setText(1, A::Date, QStringLiteral("Agent"));
  s.setText(1, A::Subscriber, agentCode);
  s.setText(2, A::Date, QStringLiteral("Name"));
  s.setText(2, A::Subscriber, agentName);
  s.setText(3, A::Date, "Amendment Report From " + shortDate(from) + " to " + shortDate(to));
  s.setColumnWidths(A::Date, {3000, 4000, 4000, 1700, 1700, 1700, 3500, 3500, 3500});
  const QStringList headers{"DATE", "SUBSCRIBER", "COPY TYPE", "PLUS", "MINUS", "TOTAL", "Scheme No", "Subscriber", "User"};
  for (int c = A::Date; c <= kColumns; ++c) s.setText(4, c, headers[c - A::Date]);
  s.setFont({1, A::Date, 4, kColumns}, arial8(true));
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
  s.setRowCount(r);
}

}  // namespace circ
