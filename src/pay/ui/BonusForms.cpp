#include "pay/ui/BonusForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Onam Bonus");

ReportForm::Buttons bonusButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  return b;
}

const ReportLayout& bonusLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Code", 1750}, {"Agent Name", 10750}, {"Amount", 2000, true}, {"1 % Bonus ", 2500, true}});
  return l;
}

SheetFont arial8() {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = 8;
  return f;
}

// The printed line of a row: code 8 and name 23 left, amount and bonus 10 right.
QString bonusLine(const QString& code, const QString& name, const QString& amount, const QString& bonus) {
  return code.leftJustified(8, ' ', true) + name.leftJustified(23, ' ', true) + amount.rightJustified(10, ' ', true) +
         bonus.rightJustified(10, ' ', true);
}
QString twoDecimals(double v) { return QString::number(v, 'f', 2); }
}  // namespace

frmrptAnnualBonus::frmrptAnnualBonus() : ReportForm(kCaption, bonusButtons()) {
  setObjectName("frmrptAnnualBonus");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  TxRound = named(new AmountEdit(this), "TxRound");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel(QStringLiteral("Agent Code")), 0, 0);
  params->addWidget(TxAgentCode, 0, 1);
  params->addWidget(TxAgentName, 0, 2);
  params->addWidget(new QLabel(QStringLiteral("Round Off")), 1, 0);
  params->addWidget(TxRound, 1, 1);
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(12000), twips(8000));
  // F1 in the code box: the unit's enabled agents whose code or name holds the typed text.
  new QueryPicker(TxAgentCode, TxAgentName, [this]() -> std::optional<LookupRequest> {
    const WorkingContext& c = ctx();
    QVariantList p{c.ProductCode, c.UnitCode};
    QString sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno FROM circ_agmaster m JOIN circ_agdetails d"
                  " ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
                  " WHERE d.agent_product_code = ? AND d.unit_code = ? AND d.agent_disabled = 0";
    const QString typed = TxAgentCode->text();
    if (!typed.isEmpty()) {
      sql += " AND (INSTR(d.agent_code, ?) > 0 OR INSTR(m.agent_name, ?) > 0)";
      p << typed << typed;
    }
    LookupRequest r{sql + " ORDER BY d.agent_code", p, 2, QStringLiteral("Agents"), 5000,
                    {{1000, QStringLiteral("Agent Code")}, {4000, QStringLiteral("Agent Name")}}};
    return r;
  });
  setEnterMove(TxAgentCode, TxRound);
  setEnterMove(TxRound, CmShow);
}

void frmrptAnnualBonus::FormLoad() {
  FormatSheet();
  TxRound->setValue(Money());
}

void frmrptAnnualBonus::FormatSheet() {
  bonusLayout().apply(FBook->sheet(), standardTitles(QStringLiteral("Onam Bonus Report ")));
}

void frmrptAnnualBonus::ShowReport() {
  for (QWidget* w : {static_cast<QWidget*>(TxAgentCode), static_cast<QWidget*>(TxAgentName),
                     static_cast<QWidget*>(TxRound)})
    w->setEnabled(false);
  struct Enable {
    QList<QWidget*> boxes;
    ~Enable() {
      for (QWidget* w : boxes) w->setEnabled(true);
    }
  } enable{{TxAgentCode, TxAgentName, TxRound}};
  FormatSheet();
  ReportSheet& s = FBook->sheet();
  rowCounter_ = 4;
  bonusLayout().setTitle(s, "Onam Bonus Report  [ " + TxRound->text() + "] Rs. Round Off");
  const WorkingContext& c = ctx();
  OnamBonusRequest r;
  r.schema = c.FinDb;
  r.defaultSchema = c.FinDb2.isEmpty() ? c.FinDb : c.FinDb2;
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  r.agentCode = TxAgentCode->text();
  r.roundOff = TxRound->value();
  if (!r.agentCode.isEmpty() && r.agentCode.trimmed().isEmpty()) r.agentCode = QStringLiteral(" ");  // matches none
  const QList<OnamBonusRow> rows = OnamBonus::compute(Db::shared(), r);
  s.raiseRowCount(rows.size() + 8);
  Money amount, bonus;
  for (const OnamBonusRow& x : rows) {
    const int row = ++rowCounter_;
    s.setText(row, 1, x.agentCode);
    s.setText(row, 2, x.agentName);
    s.setNumber(row, 3, x.amount.toDouble());
    s.setNumber(row, 4, x.bonus.toDouble());
    amount += x.amount;
    bonus += x.bonus;
    setWindowTitle(kCaption + " - [" + x.agentCode + "]");
  }
  lastAgentRow_ = rowCounter_;
  rowCounter_ += 2;
  s.setNumber(rowCounter_, 3, amount.toDouble());
  s.setNumber(rowCounter_, 4, bonus.toDouble());
  s.setFont({5, 1, rowCounter_, 4}, arial8());
  s.setAlignment({5, 1, rowCounter_, 2}, HAlign::Left, VAlign::Bottom);
  s.setAlignment({5, 3, rowCounter_, 4}, HAlign::Right, VAlign::Bottom);
  s.setNumberFormat({5, 3, rowCounter_, 4}, "0.00");
  if (rowCounter_ > 15) s.setTopRow(rowCounter_ - 12);
  info(QStringLiteral("Over"));
}

void frmrptAnnualBonus::PrintReport() {
  const ReportSheet& s = FBook->sheet();
  PrnFrame f;
  f.fileName = QStringLiteral("os");
  f.header.titles[0] = {s.text(1, 1), 40, QStringLiteral("\\E\\D"), QStringLiteral("\\e\\d")};
  f.header.titles[1] = {s.text(2, 1), 40, QStringLiteral("\\E\\C"), QStringLiteral("\\e\\c")};
  f.header.titles[2] = {s.text(3, 1), 80, QStringLiteral("\\E\\D\\C"), QStringLiteral("\\e\\d\\c")};
  f.header.columnLine = "\\D\\C" + bonusLine(s.text(4, 1), s.text(4, 2), s.text(4, 3), s.text(4, 4)) + "\\d\\c";
  const int last = lastAgentRow_;
  const int totals = rowCounter_;
  f.markerOf = [=](int row) {
    if (totals <= 4) return QString();
    return row <= last ? QStringLiteral("det") : row == totals ? QStringLiteral("gtot") : row < totals ? QStringLiteral("gap") : QString();
  };
  f.breakLine = 61;  // a line counter of 62 starts a new page
  f.writeRow = [&s](PrnReport& out, PrnRow& row) {
    if (row.marker == "det") {
      out.line("\\C" + bonusLine(s.text(row.row, 1), s.text(row.row, 2), twoDecimals(s.number(row.row, 3)),
                                 twoDecimals(s.number(row.row, 4))) + "\\c");
    } else if (row.marker == "gtot") {
      out.dashLine();
      out.line("\\C" + bonusLine({}, {}, twoDecimals(s.number(row.row, 3)), twoDecimals(s.number(row.row, 4))) + "\\c");
      out.dashLine();
    }
  };
  // The last page ends with a blank line where the others have their dashes.
  f.lastFooter = [](PrnReport& out, int count) {
    out.emptyLine();
    out.emptyLine();
    out.emptyLine();
    out.line(PrnReport::kSignature.rightJustified(PrnReport::kLineWidth));
    for (int i = count + 4; i <= 71; ++i) out.emptyLine();
  };
  printSheet(s, f);
}

void frmrptAnnualBonus::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {kCaption + " " + ctx().UnitCode + " ", 4, rowCounter_, 4});
}

CIRC_REGISTER_WINDOW(frmrptAnnualBonus);

}  // namespace circ
