// The generic table transfer: any table of a database on the server shown in a sheet (all of it
// or one unit's rows) and copied into a table of another database, from the edited sheet or
// straight from the source table.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "admin/core/TableTransfer.h"
#include "admin/ui/TransferRun.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

class frmTransferData : public QWidget {
 public:
  QComboBox *CbSource, *CbSourceTab, *CbTarget, *CbTargetTab;
  QLineEdit* TxUnitCode;
  QPushButton *CmShow, *CmTransfer, *CmTransferDirectly, *CmClose;
  QPushButton* CmCancel;  // stops a working transfer
  QProgressBar* PBar;     // the rows of the transfer done, as the carry-over windows show them
  QLabel* LbPercentage;
  ReportSheetView* FBTransfer;

  bool busy() const { return run_->busy(); }

  frmTransferData() {
    setObjectName("frmTransferData");
    setWindowTitle("Transfer Data");
    noMinMaxButtons(this);
    auto* outer = new QVBoxLayout(this);
    auto* choice = named(new QGroupBox(this), "Frame1");
    auto* g = new QGridLayout(choice);
    auto box = [&](const char* name, const QString& caption, int row, int col) {
      auto* b = named(new QComboBox(choice), name);
      b->setEditable(false);
      g->addWidget(new QLabel(caption, choice), row, col);
      g->addWidget(b, row, col + 1);
      return b;
    };
    CbSource = box("CbSource", "Source Databse", 0, 0);
    CbSourceTab = box("CbSourceTab", "Source Table", 0, 2);
    CbTarget = box("CbTarget", "Target Databse", 1, 0);
    CbTargetTab = box("CbTargetTab", "Target Table", 1, 2);
    TxUnitCode = named(new QLineEdit(choice), "TxUnitCode");
    selectAllOnFocus(TxUnitCode);
    g->addWidget(new QLabel("Unit", choice), 2, 0);
    g->addWidget(TxUnitCode, 2, 1);
    CmShow = named(new QPushButton("Show", choice), "CmShow");
    g->addWidget(CmShow, 2, 3);
    outer->addWidget(choice);
    auto* actions = named(new QGroupBox(this), "Frame2");
    auto* row = new QHBoxLayout(actions);
    CmTransfer = named(new QPushButton("Transfer From Grid", actions), "CmTransfer");
    CmTransferDirectly = named(new QPushButton("Transfer Directly From Database", actions), "CmTransferDirectly");
    CmClose = named(new QPushButton("Close", actions), "CmClose");
    CmCancel = TransferRun::newCancel(actions);
    for (QPushButton* b : {CmTransfer, CmTransferDirectly, CmCancel, CmClose}) row->addWidget(b);
    outer->addWidget(actions);
    PBar = TransferRun::newBar(this);
    LbPercentage = TransferRun::newPercentage(this);
    auto* progress = new QHBoxLayout;
    progress->addWidget(PBar, 1);
    progress->addWidget(LbPercentage);
    outer->addLayout(progress);
    FBTransfer = named(new ReportSheetView(this), "FBTransfer");
    FBTransfer->setEditable(true);
    FBTransfer->sheet().setFrozenRows(1);
    outer->addWidget(FBTransfer, 1);
    resize(twips(14000), twips(9000));

    run_ = new TransferRun(this, PBar, LbPercentage);
    run_->guard({CmShow, CmTransfer, CmTransferDirectly, CmClose});
    run_->cancelWith(CmCancel);
    connect(CbSource, &QComboBox::activated, this, [this] { fillTables(CbSource, CbSourceTab); });
    connect(CbTarget, &QComboBox::activated, this, [this] { fillTables(CbTarget, CbTargetTab); });
    connect(CmShow, &QPushButton::clicked, this, [this] { Show(); });
    connect(CmTransfer, &QPushButton::clicked, this, [this] { TransferFromGrid(); });
    connect(CmTransferDirectly, &QPushButton::clicked, this, [this] { TransferDirectly(); });
    connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
    new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
    try {
      const QStringList databases = serverDatabases(Db::shared());
      for (QComboBox* b : {CbSource, CbTarget}) {
        b->addItems(databases);
        b->setCurrentIndex(-1);
      }
    } catch (const DbError& e) {
      info(e.text());
    }
  }

  void Show() {
    if (busy()) return;
    CbTargetTab->clear();
    ReportSheet& s = FBTransfer->sheet();
    s.clearAll();
    int n = 0;
    try {
      if (!sourceChosen()) return;
      n = writeHeader();
    } catch (const DbError& e) {
      info(e.text());
      return;
    }
    // A unit's rows of a large table run to hundreds of thousands: they are read and laid out on
    // the worker into a copy of the sheet, which replaces the window's once whole.
    auto copy = std::make_shared<ReportSheet>();
    copy->copyFrom(s);
    run_->startHolding(
        [this](bool on) { holdChoices(on); },
        [copy, n, schema = CbSource->currentText(), table = CbSourceTab->currentText(),
         unit = TxUnitCode->text()](Db& db, const TransferProgress& progress) {
          layRows(*copy, n, tableRowsAsText(db, schema, table, unit, progress));
        },
        [this, copy] { FBTransfer->sheet().takeFrom(*copy); });
  }

  void TransferFromGrid() {
    if (busy() || !targetChosen()) return;
    const ReportSheet& s = FBTransfer->sheet();
    QStringList columns;
    for (int c = 1; c <= s.columnCount() && !s.text(1, c).trimmed().isEmpty(); ++c) columns << s.text(1, c).trimmed();
    QList<QStringList> rows;
    for (int r = 2; r <= s.rowCount() && !s.text(r, 1).isEmpty(); ++r) {
      QStringList values;
      for (int c = 1; c <= columns.size(); ++c) values << s.text(r, c);
      rows << values;
    }
    const TableTransferRequest req = request();
    auto count = std::make_shared<int>(0);
    if (rows.isEmpty()) {
      info(kCompletedText);
      return;
    }
    run_->start([req, columns, rows, count](Db& db, const TransferProgress& progress) {
      *count = transferTableFromGrid(db, req, columns, rows, progress);
    },
                [this, req, count] {
                  setWindowTitle(progressText(req, *count));
                  info(kCompletedText);
                });
  }

  void TransferDirectly() {
    if (busy()) return;
    FBTransfer->sheet().clearAll();
    const bool haveSource = !CbSource->currentText().isEmpty() && !CbSourceTab->currentText().isEmpty();
    try {
      if (haveSource) writeHeader();
    } catch (const DbError& e) {
      info(e.text());
      return;
    }
    if (!targetChosen() || !sourceChosen()) return;
    const TableTransferRequest req = request();
    auto outcome = std::make_shared<TableTransferOutcome>();
    run_->start([req, outcome](Db& db, const TransferProgress& progress) {
      *outcome = transferTableDirectly(db, req, progress);
    },
                [this, req, outcome] {
                  setWindowTitle(progressText(req, outcome->transferred));
                  QString text = kCompletedText;
                  if (outcome->alreadyThere > 0)
                    text += QString("\n%1 transferred, %2 already there").arg(outcome->transferred).arg(outcome->alreadyThere);
                  info(text);
                });
  }

 private:
  inline static const QString kCompletedText = QStringLiteral("Data Transfer Completed!   ");

  TableTransferRequest request() const {
    return {CbSource->currentText(), CbSourceTab->currentText(), CbTarget->currentText(), CbTargetTab->currentText(),
            TxUnitCode->text().trimmed(), ctx().MasterDb, WorkSession::current()};
  }

  QString progressText(const TableTransferRequest& r, int rows) const {
    return "Transferring " + r.sourceTable + " From " + r.sourceDb + " To " + r.targetTable + " of " + r.targetDb +
           "   [ " + QString::number(rows) + " Records Transferred " + "]";
  }

  bool sourceChosen() {
    if (CbSource->currentText().isEmpty() || CbSourceTab->currentText().isEmpty()) {
      critical("Please Select the Source Database and Table.   ");
      return false;
    }
    return true;
  }

  bool targetChosen() {
    if (CbTarget->currentIndex() < 0 || CbTarget->currentText().isEmpty()) {
      critical("Please Select a Target Database .   ");
      CbTarget->setFocus();
      return false;
    }
    if (CbTargetTab->currentIndex() < 0 || CbTargetTab->currentText().isEmpty()) {
      critical("Please Select a Target Table.   ");
      CbTargetTab->setFocus();
      return false;
    }
    return true;
  }

  // While Show reads, the sheet and the source it shows take no typing: the rows that come replace
  // the sheet, and a source changed meanwhile would not be theirs. The unit box and the sheet are
  // made read-only, keeping the keyboard; a box disabled with it has it back afterwards.
  void holdChoices(bool on) {
    TxUnitCode->setReadOnly(on);
    FBTransfer->setEditable(!on);
    if (on) {
      refocus_ = nullptr;
      for (QComboBox* b : {CbSource, CbSourceTab}) {
        if (b->hasFocus()) refocus_ = b;
        b->setEnabled(false);
      }
      return;
    }
    for (QComboBox* b : {CbSource, CbSourceTab}) b->setEnabled(true);
    if (refocus_) refocus_->setFocus();
    refocus_ = nullptr;
  }

  // The rows under the header of `n` columns, each column as wide as its longest text.
  static void layRows(ReportSheet& s, int n, const QList<QStringList>& rows) {
    QVector<int> longest(n, 0);
    int r = 1;
    for (const QStringList& values : rows) {
      ++r;
      for (int c = 0; c < values.size() && c < n; ++c) {
        if (!values[c].isEmpty()) s.setText(r, c + 1, values[c]);
        longest[c] = std::max(longest[c], int(values[c].size()));
      }
    }
    for (int c = 0; c < n; ++c)
      if (longest[c] > 0) s.setColumnWidth(c + 1, std::min(500 * longest[c], 10000));
    s.setRowCount(std::max(r + 1, 2));
    if (r >= 2) s.setFont({2, 1, r, n}, arial8(false));
    s.setColumnCount(n);
  }

  // The source table's column names in row 1; returns how many.
  int writeHeader() {
    const QList<TableColumn> columns = tableColumns(Db::shared(), CbSource->currentText(), CbSourceTab->currentText());
    if (!isSafeIdentifier(CbSource->currentText())) throw DbError(notIdentifierText(CbSource->currentText()));
    if (!isSafeIdentifier(CbSourceTab->currentText())) throw DbError(notIdentifierText(CbSourceTab->currentText()));
    ReportSheet& s = FBTransfer->sheet();
    const int n = int(columns.size());
    if (n == 0) throw DbError(tableMissingText(CbSource->currentText(), CbSourceTab->currentText()));
    s.setShowHeadingsAndGrid(true);
    for (int c = 0; c < n; ++c) s.setText(1, c + 1, columns[c].name);
    const SheetRange header = SheetRange::row(1, 1, n);
    s.setFont(header, arial8(true));
    s.setCellBorders(header);
    s.setFill(header, SheetColor::LightGrey);
    s.setColumnCount(n);
    s.setRowCount(std::max(s.rowCount(), 2));
    return n;
  }

  void fillTables(QComboBox* database, QComboBox* tables) {
    tables->clear();
    try {
      tables->addItems(databaseTables(Db::shared(), database->currentText()));
      tables->setCurrentIndex(-1);
    } catch (const DbError& e) {
      info(e.text());
    }
  }

  bool onKey(QKeyEvent* e, QWidget* receiver) {
    if (receiver != TxUnitCode || TxUnitCode->isReadOnly()) return false;
    if (e->key() == Qt::Key_F1) {
      try {
        const QStringList picked = frmListView::pick(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
        if (!picked.value(0).isEmpty()) TxUnitCode->setText(picked.value(0));
      } catch (const DbError& err) {
        info(err.text());
      }
      return true;
    }
    if (e->key() == Qt::Key_Delete) {
      TxUnitCode->clear();
      return true;
    }
    return false;
  }

  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (!centred_) {
      centred_ = true;
      CentreForm(this);
    }
  }

  TransferRun* run_;
  QComboBox* refocus_ = nullptr;  // the source box that had the keyboard as Show began
  bool centred_ = false;
};

CIRC_REGISTER_WINDOW(frmTransferData);

}  // namespace circ
