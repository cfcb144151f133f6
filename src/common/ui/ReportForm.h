#pragma once
// Base of the report windows: a frame of parameter controls above the buttons Show, Print,
// Export and Close, the busy guard of Show (the hourglass while it builds; a second Show, a
// print, an export or Close do nothing meanwhile), the error trap that shows a database error's
// text, and the function keys named on the buttons. A report window adds its controls to
// `params`, places `FrParams` and its sheets in its own layout, and gives the three actions.
#include <QHash>
#include <QWidget>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;

namespace circ {

class ReportForm : public QWidget {
  Q_OBJECT
 public:
  QFrame* FrParams;
  QPushButton* CmShow;
  QPushButton* CmPrint;
  QPushButton* CmExport;
  QPushButton* CmClose;

  void CmShow_Click();
  void CmPrint_Click();
  void CmExport_Click();
  void CmClose_Click();

  struct Buttons {
    QString show = QStringLiteral("Show - F5");
    QString print = QStringLiteral("Print - F7");
    QString exportText = QStringLiteral("Excel - F11");
    QString close = QStringLiteral("Close - F9");
    // F5, F7, F11 and F9 press the buttons; some windows leave them unbound.
    bool functionKeys = true;

    // The captions "Export- F11" and "Close- F9" many report windows carry.
    static Buttons exportClose(bool functionKeys) {
      Buttons b;
      b.exportText = QStringLiteral("Export- F11");
      b.close = QStringLiteral("Close- F9");
      b.functionKeys = functionKeys;
      return b;
    }
  };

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
  // Puts a button of the window's own into the button row, at `index` from the left.
  void insertButton(int index, QPushButton* button);

  void showEvent(QShowEvent* e) override;

  // The window's controls, in rows above the buttons.
  QGridLayout* params;

 private:
  bool handleKey(QKeyEvent* e, QWidget* receiver);
  bool functionKeys_;
  bool loaded_ = false;
  QHash<QWidget*, QWidget*> enterNext_;
  QHBoxLayout* buttons_ = nullptr;
};

}  // namespace circ
