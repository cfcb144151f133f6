#pragma once
// Base of the two small switching windows: a grid of choices without headers, whose first row
// is a data row, and a "Switch" button. Switching runs on the grid's current row from the
// button, a double click or Enter in the grid; Esc closes the window.
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>

namespace circ {

class SwitchGridForm : public QWidget {
  Q_OBJECT
 public:
  QPushButton* CmSwitch;
  QTableWidget* GrUnit;

  // Switches to the grid's current row; an empty row does nothing.
  void switchCurrentRow();

 protected:
  // `widths` in twips per column (0 hides a column); `rows` the rows the grid starts with.
  SwitchGridForm(const QString& name, const QString& title, const QList<int>& widths, int rows);
  // Writes the rows that `read` gives from the top, adding grid rows when they run out.
  void fill(const std::function<QList<QStringList>()>& read);
  // Switches to `cells`, a row whose column 0 is filled.
  virtual void switchRow(const QStringList& cells) = 0;

  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace circ
