#pragma once
// The amendment transfers: a transfer date, the rows staged for it in GrAmend (marked 0 to
// post, 1 held back, 2 posted), "Transfer Amendments" posting the rows marked 0 through
// transferStaged, and the button disabled after a transfer that wrote. A window names its
// source, its columns and how it lists and shows its rows.
#include "common/ui/TransferForm.h"
#include "copies/core/StagedTransfer.h"

namespace circ {

class AmendTransferForm : public TransferForm {
  Q_OBJECT
 public:
  FlagGrid* GrAmend;
  QPushButton* CmUpdate;
  QProgressBar* Pbar;

 protected:
  struct DateRule {
    bool weekForWkly = false;     // "WKLY" proposes a week after the last closed day
    bool weekDayName = false;     // LbDate shows the date's week day
    bool refillOnChange = false;  // another date lists its own rows
  };
  // The columns the running-copies transfers show: Agent Code, Subscriber Code, Agent /
  // Subscriber, Copy Type, Plus and Minus after an empty first column, then `hidden` hidden ones.
  static QList<GridColumn> changeColumns(int hidden);

  AmendTransferForm(const QString& caption, const QString& heading, const QList<GridColumn>& columns, int flagColumn,
                    StagedSource source, DateRule rule);

  // The reading of the rows waiting for the date in DtAmend (run on the worker: a day of a large
  // unit holds rows for every agent), and one grid row of each.
  using PendingReader = std::function<QVector<ListedStagedRow>(Db& db)>;
  virtual PendingReader pendingRows() = 0;
  virtual QStringList gridRow(const ListedStagedRow& r) const = 0;
  // Before anything is written; shows its own refusal.
  virtual bool mayTransfer() { return true; }
  virtual void afterTransfer() {}

  ListJob listJob() override;
  Confirm confirm(const QVector<int>& chosen) override;
  TransferJob transferJob(const QVector<int>& chosen) override;
  // Only a transfer that left rows changed elsewhere lists the date's rows again.
  bool showAfterTransfer() const override { return showAgain_; }

  CopiesScope scope_;

 private:
  StagedSource source_;
  QVector<ListedStagedRow> listed_;
  bool showAgain_ = false;
};

// A count as its cell shows it: empty for 0.
inline QString countCell(int n) { return n ? QString::number(n) : QString(); }

}  // namespace circ
