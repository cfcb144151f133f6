#pragma once
// The carry-over windows that are a row of buttons, each starting one run: a heading, the buttons
// in one frame, the progress bar and the percentage label. Each button may ask its question
// first; its run works on a worker connection and ends with its own message, if any.
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "admin/core/YearTransfer.h"
#include "common/core/Platform.h"

class QHBoxLayout;

namespace circ {

class Db;
class TransferRun;

class YearRunForm : public QWidget {
  Q_OBJECT
 public:
  QLabel* Label3;
  QFrame* Frame1;
  QProgressBar* PBar;
  QLabel* LbPercentage;
  QPushButton* CmClose;
  QPushButton* CmCancel;  // stops a working run

  bool busy() const;

 protected:
  // `heading` empty: no heading label.
  YearRunForm(const QString& caption, const QString& heading);

  // A button of the frame (before Close).
  QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> action);
  // Runs a carry-over: `question` (empty: none) asked first; at its end `ended` (when given), then
  // the outcome's report with `endMessage` when there is anything to say, `icon` on its box.
  void runTransfer(const QString& question,
                   std::function<TransferOutcome(Db&, const YearScope&, const TransferProgress&)> work,
                   const QString& endMessage, Icon icon = Icon::Information, std::function<void()> ended = {});
  // As runTransfer, no question: the run names what it has carried as it goes, `shown(item)`
  // showing it on the window.
  void runNamedTransfer(
      std::function<TransferOutcome(Db&, const YearScope&, const TransferProgress&, const TransferNamed&)> work,
      std::function<void(const QString& item)> shown, const QString& endMessage, Icon icon, std::function<void()> ended);

  void showEvent(QShowEvent* e) override;

  TransferRun* run;

 private:
  QHBoxLayout* buttons_;
  QList<QPushButton*> all_;
  bool centred_ = false;
};

}  // namespace circ
