#pragma once
// The other-sales list windows: sale type, subscriber and agent boxes with their F1 lookups,
// date-range filters, a list sheet ("Report") and a summary sheet ("Summary") on two tabs,
// Search, Excel (the sheet of the tab in front) and Close. A double click on a list row hands
// the order code of its key column to the order window the list opens.
//
// How a window declares itself: the list's columns and key column, the order window, its own
// filters added to `params`, and the list and summary builds.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportForm.h"
#include "othersales/core/OtherSalesList.h"

namespace circ {

class ReportSheetView;

// The summary sheet's columns; the list's are each window's own, with the serial first and the
// rows' texts from ListFirstText.
namespace CanvassSummaryCol {
enum : int { SlNo = 1, CanvassedDate, CanvassedBy, Count };
}  // namespace CanvassSummaryCol
namespace OtherSalesListCol {
enum : int { SlNo = 1, ListFirstText };
}  // namespace OtherSalesListCol

class OtherSalesListForm : public ReportForm {
  Q_OBJECT
 public:
  QLabel* LbHeading;
  QLineEdit *TxSchemeCode, *TxSchemeName, *TxSubscriberCode, *TxSubscriberName, *TxAgentCode, *TxAgentName;
  QCheckBox *ChCanvassed, *ChCreated, *ChStart;
  QDateEdit *DTCan, *DTCanto, *DTCreatedfrom, *DtCreatedTo, *DtFrom, *DtTo;
  QTabWidget* SSTab1;
  ReportSheetView *FbScheme, *FBSummary;

  // The last sheet row the last build wrote (0 before the first).
  int CurrentRow() const { return currentRow_; }
  // Opens the order on that list row (nothing on a row without a code).
  void openRow(int row);

 protected:
  OtherSalesListForm(const QString& objectName, const QString& heading, const QList<ReportColumn>& listColumns,
                     int keyColumn, const QString& detailWindow);

  // The heading of the subscriber lookup's name column ("Subscriber Name" unless declared).
  void setSubscriberNameHeader(const QString& header) { subscriberNameHeader_ = header; }
  // A check box with its two dates on a row of the filters.
  void addRange(QCheckBox* check, QDateEdit* from, QDateEdit* to);
  // Title row 3 of the list: `lead`, then " / WORDS first To last" for each ticked range.
  QString rangesTitle(const QString& lead, const QList<std::pair<QCheckBox*, QString>>& words) const;

  // The range of a ticked check box; nothing when it is clear.
  static std::optional<othersales::DayRange> rangeOf(QCheckBox* check, QDateEdit* from, QDateEdit* to);

  const ReportLayout& listLayout() const { return list_; }
  const ReportLayout& summaryLayout() const { return summary_; }
  void setCurrentRow(int row) { currentRow_ = row; }
  // Lays the summary sheet out afresh (titles and headers, rows below cleared).
  void SummaryHeader();
  // F5 builds the list alone (the windows with a list of their own give it).
  virtual void FillList() {}
  // Writes the list rows (their texts from ListFirstText on) under a fresh title, the serial
  // first and the code (the key column) in its font where one is given; the counter ends on the
  // last row.
  void writeList(const QString& title, const QList<QStringList>& rows,
                 const QList<std::optional<SheetFont>>& codeFonts);
  // Writes the summary rows: per canvassed date (today when none) its canvassers with their
  // counts and a date total, then the grand total; row 3 becomes `title`.
  void writeSummary(const QString& title, const QList<othersales::SummaryGroup>& groups);
  // Show of a window with both sheets: `readList` and `readSummary` (each given the connection
  // and the year) run on a worker; `writeRows` and the summary under `summaryTitle` follow here
  // once read, the list first.
  template <class ReadList, class ReadSummary, class WriteRows>
  void buildListAndSummary(ReadList readList, ReadSummary readSummary, WriteRows writeRows, const QString& summaryTitle) {
    using Rows = std::decay_t<std::invoke_result_t<ReadList&, Db&, const WorkingYear&>>;
    struct Read {
      Rows rows;
      QList<othersales::SummaryGroup> summary;
    };
    buildAndLay(
        [readList = std::move(readList), readSummary = std::move(readSummary), year = WorkingYear::current()](Db& db) {
          return Read{readList(db, year), readSummary(db, year)};
        },
        [this, writeRows = std::move(writeRows), summaryTitle](const Read& read) {
          writeRows(read.rows);
          writeSummary(summaryTitle, read.summary);
        });
  }

  void ExportReport() override;
  void PrintReport() override {}
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  ReportLayout list_, summary_;
  int keyColumn_;
  QString detail_;
  int currentRow_ = 0;
  int nextRangeRow_ = 0;
  QString subscriberNameHeader_ = QStringLiteral("Subscriber Name");
};

}  // namespace circ
