#pragma once
// Base of the report windows: a frame of parameter controls above the buttons Show, Print,
// Export and Close, the busy guard of Show (the hourglass while it builds; a second Show, a
// print, an export or Close do nothing meanwhile), the error trap that shows a database error's
// text, and the function keys named on the buttons. A report window adds its controls to
// `params`, places `FrParams` and its sheets in its own layout, and gives the three actions.
//
// A window builds its rows on a worker (startBuild, build): the build reads over a connection of
// its own while the window stays live, a progress bar beside the buttons shows what it has done
// and Cancel (or Esc) stops it; Show, Print and Export do nothing until it has ended, and closing
// the window stops it. The build takes the window's choices, unit, product, year and schemas as
// typed values at its start and touches no widget; the window lays its rows when it has ended.
//
// Print and Export hand their long work (writing the workbook, laying the printout out and
// writing its file: LongWork.h) to a worker of the window while their dialogs and messages stay
// here: the window keeps repainting and shows the bar, Cancel or Esc stops the work with nothing
// written or sent to the spooler, and closing the window stops it and closes once it has. Show,
// Print and Export wait meanwhile, and a build that ends meanwhile lays its rows only after the
// action has returned, so the sheet the work reads stays as it was.
#include <QHash>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "common/core/LongWork.h"

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QProgressBar;
class QPushButton;

namespace circ {

class Db;
class ReportSheet;
class RunStop;
class WorkerRun;


class ReportForm : public QWidget, private LongWorkRunner {
  Q_OBJECT
 public:
  ~ReportForm() override;
  QFrame* FrParams;
  QPushButton* CmShow;
  QPushButton* CmPrint;
  QPushButton* CmExport;
  QPushButton* CmClose;
  // Shown while a build works: what it has done, and the button that stops it.
  QProgressBar* PbBuild;
  QPushButton* CmCancel;

  void CmShow_Click();
  void CmPrint_Click();
  void CmExport_Click();
  void CmClose_Click();

  struct Buttons {
    QString show = QStringLiteral("Show - F5");
    QString print = QStringLiteral("Print - F7");
    QString exportText = QStringLiteral("Excel - F11");
    QString close = QStringLiteral("Close - F9");
    // F5, F7, F11 and F9 press the buttons whatever their captions; off, a button is pressed
    // only by the key its caption names (CaptionKeys).
    bool functionKeys = true;
    // Print while a build runs prints the sheet as it stands (else it waits, as Show does).
    bool printWhileBuilding = false;

    // The captions of the later report windows, "Export- F11" and "Close- F9".
    static Buttons exportCloseCaptions(bool functionKeys = false) {
      Buttons b;
      b.exportText = QStringLiteral("Export- F11");
      b.close = QStringLiteral("Close- F9");
      b.functionKeys = functionKeys;
      return b;
    }
    // "Display", "Excel" and "Exit", captions naming no key (the monitors' strips).
    static Buttons displayExcelExit() {
      Buttons b;
      b.show = QStringLiteral("Display");
      b.exportText = QStringLiteral("Excel");
      b.close = QStringLiteral("Exit");
      b.functionKeys = false;
      return b;
    }
  };

  // A build started by startBuild is still running (or ended during a print and has not yet
  // laid its rows).
  bool isBuilding() const;
  // Waits until the running build has ended and its outcome is on the window.
  void waitForBuild();
  // Asks the running build to stop; its outcome is dropped (Cancel, Esc). A print's or an
  // export's work stops too.
  void cancelBuild();
  // A print's or an export's long work runs on the window's worker.
  bool isPrintingOrExporting() const;

 protected:
  ReportForm(const QString& caption, const Buttons& buttons);

  // Once, when the window is first shown, after it is centred.
  virtual void FormLoad() {}
  // Show runs under the hourglass; a database error ends it with its text shown.
  virtual void ShowReport() = 0;
  virtual void PrintReport() = 0;
  virtual void ExportReport() = 0;
  // Keys of the window's own controls, seen before the control that has the focus; true
  // consumes the key.
  virtual bool onKey(QKeyEvent*, QWidget* /*receiver*/) { return false; }
  // Enter in `from` moves the focus to `to` (a parameter box to the next, the last to Show).
  void setEnterMove(QWidget* from, QWidget* to) { enterNext_.insert(from, to); }
  // Puts a control of the window's own (a button, a check box) into the button row, at `index`
  // from the left.
  void insertButton(int index, QWidget* control);

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  // Runs `work` on a worker thread over a connection of its own, opened as the shared one is and
  // made the thread's shared connection, with the window's pointer busy. Afterwards, on the
  // window's thread: `done` when the work ended well; else a database error's text is shown and
  // `failed` runs. A stopped build (cancelBuild, the window closed) hands over nothing.
  // A scripted user (the tests) waits for the build before the action that started it returns.
  using BuildWork = std::function<void(Db& db, const std::atomic_bool& stop)>;
  void startBuild(BuildWork work, std::function<void()> done, std::function<void()> failed = {});
  // A save on the worker, as startBuild. A stop that came once the save had stored (a commit of
  // its own went through, also when the save ended well just as the stop came) says so
  // (kRunStoppedAfterStoring) and `stored` shows the window as the save left it; a stop before
  // that has stored nothing and says nothing. Closing the window during a save asks the stop and
  // keeps the window open until the save has ended and its outcome was said.
  void startSave(BuildWork work, std::function<void()> done, std::function<void()> stored);

  // The usual build: `read(db)` on the worker returns the report's rows, `lay(rows)` puts them
  // on the window's sheets once the build has ended well.
  template <class Read, class Lay>
  void buildAndLay(Read read, Lay lay, std::function<void()> failed = {}) {
    using Rows = std::decay_t<std::invoke_result_t<Read&, Db&>>;
    auto rows = std::make_shared<std::optional<Rows>>();
    startBuild([read = std::move(read), rows](Db& db, const std::atomic_bool&) mutable { rows->emplace(read(db)); },
               [rows, lay = std::move(lay)]() mutable { lay(**rows); }, std::move(failed));
  }

  // The usual build of a sheet report: the window lays `sheet` out, then `write(db, copy)` on the
  // worker writes the report into a copy of it and gives the last row written; once the build
  // has ended well the copy replaces `sheet` and `laid(lastRow)` follows. A stop leaves `sheet`
  // as it was laid out; so does a failure, after its text, unless `failed` takes the copy as far
  // as it was written.
  void buildSheet(ReportSheet& sheet, std::function<int(Db& db, ReportSheet& copy)> write,
                  std::function<void(int lastRow)> laid, std::function<void(ReportSheet& written)> failed = {});

  // A build starts (on) or has ended, however it ended: a window may show its own sign of it.
  virtual void buildRunning(bool on) { Q_UNUSED(on); }
  // The step a build says it is at (BuildControl::report), as the bar shows it: a window may show
  // it elsewhere too.
  virtual void buildStep(const QString& caption) { Q_UNUSED(caption); }

  // The window's controls, in rows above the buttons.
  QGridLayout* params;

 private:
  void startWork(BuildWork work, std::function<void()> done, std::function<void()> failed,
                 std::function<void()> stored);
  bool handleKey(QKeyEvent* e, QWidget* receiver);
  void building(bool on);
  void showBusy(bool on);
  void showDone(qint64 done, qint64 total, const QString& caption, qint64 rows);
  // Print or Export: the action runs here, its long work on `act_`.
  void act(void (ReportForm::*action)());
  bool runLong(const LongWorkFn& work) override;
  void endAfterAction();
  // Sets how a close goes from the reasons it has to wait.
  void closeWaitsFor();
  WorkerRun* run_;
  WorkerRun* act_;  // the long work of Print and Export
  RunStop* stop_;
  bool acting_ = false;
  // Reasons a close waits: a save runs (until its outcome is said), a print's or an export's
  // long work runs.
  bool saving_ = false;
  bool longWork_ = false;
  // A build's end that came while a print or an export worked, for once it has ended; whether
  // it is a save's.
  std::function<void()> afterAction_;
  bool afterActionSaves_ = false;
  bool functionKeys_;
  bool printWhileBuilding_;
  bool loaded_ = false;
  QHash<QWidget*, QWidget*> enterNext_;
  QHBoxLayout* buttons_ = nullptr;
};

}  // namespace circ
