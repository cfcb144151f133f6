#pragma once
// Bill lines as small hand-computed statements, and the builder's rows as comparable texts.
#include <QDate>
#include <QStringList>

#include "common/ui/ProductTickGrid.h"
#include "ledgers/core/LedgerBuilder.h"

namespace circ::test {

inline Money m(const char* text) { return Money::parse(QString::fromLatin1(text)); }

// A bill line: sort class, kind, debit, credit, then the optional fields.
struct L {
  int type;
  QString ac;
  const char* debit = "0";
  const char* credit = "0";
  int copies = 0;
  QString pname = "Daily";
  QString recNo = {};
  QString chq = {};
  QDate date = QDate(2012, 5, 1);
  const char* ratePerCopy = "0";
  int bf = 0, sal = 0;
  const char* productRate = "0";
  QString xRecNo = {};
  QString subNo = "ZS00001";
  QString pdt = "ZAV";
  BillLine line(const QString& agent = "A1") const {
    BillLine l;
    l.agentCode = agent;
    l.type = type;
    l.acCode = ac;
    l.debit = m(debit);
    l.credit = m(credit);
    l.copies = copies;
    l.pname = pname;
    l.recNo = recNo;
    l.chqDD = chq;
    l.date = date;
    l.ratePerCopy = m(ratePerCopy);
    l.bfCopies = bf;
    l.salCopy = sal;
    l.productRate = m(productRate);
    l.xRecNo = xRecNo;
    l.subNo = subNo;
    l.pdtCode = pdt;
    return l;
  }
};

// A row as "marker|c1|...|c6": texts as they stand, numbers with a leading '#' and three
// decimals, empty cells empty.
inline QString rowText(const LedgerRow& r) {
  QStringList parts{r.marker};
  for (const LedgerCell& c : r.cells)
    parts << (c.kind == LedgerCell::Number ? "#" + c.value.toString(3) : c.text);
  while (parts.size() > 1 && parts.back().isEmpty()) parts.removeLast();
  return parts.join('|');
}
inline QStringList rowTexts(const std::vector<LedgerRow>& rows, size_t from = 0) {
  QStringList out;
  for (size_t i = from; i < rows.size(); ++i) out << rowText(rows[i]);
  return out;
}

// Agent codes of the agent rows of a build.
inline QStringList agentsOf(const std::vector<LedgerRow>& rows) {
  QStringList out;
  for (const LedgerRow& r : rows)
    if (!r.agentCode.isEmpty()) out << r.agentCode;
  return out;
}

// The marks of every grid row, "-" for a row without one.
inline QString gridMarks(const ProductTickGrid& g) {
  QString out;
  for (int r = 0; r < g.GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* mark = g.GrProduct->item(r, ProductTickGrid::kMark);
    out += mark && !mark->text().isEmpty() ? mark->text() : QStringLiteral("-");
  }
  return out;
}

inline QString accountHead(const QString& code) { return "Head " + code; }

// The daily group's bills of May 2012.
inline LedgerOptions dailyGroupOptions(bool security) {
  LedgerOptions o;
  o.variant = LedgerVariant::DailyGroup;
  o.from = QDate(2012, 5, 1);
  o.security = security;
  o.periodText = "01-May-2012 To 31-May-2012";
  o.accountHeadName = accountHead;
  return o;
}

// One agent's block built from `lines`.
inline std::vector<LedgerRow> build(const std::vector<L>& lines, LedgerOptions o = {},
                                    const LedgerAgent& agent = {"A1", "City News", "Pala", {}, {}}) {
  if (!o.accountHeadName) o.accountHeadName = accountHead;
  LedgerBuilder b(o);
  b.beginAgent(agent);
  for (const L& l : lines) b.addLine(l.line(agent.code));
  b.endAgent();
  return b.rows();
}

}  // namespace circ::test
