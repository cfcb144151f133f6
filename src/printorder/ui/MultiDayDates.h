#pragma once
// The report dates of the multi-day windows: a From-To range ("From Date") or dates picked one
// by one into a list ("Pick Date"), the two modes excluding each other. The list keeps its dates
// ascending without repeats, packed from the first row; ">>>" (or Enter in the pick date) adds
// the date, a double click removes a row after asking. Show asks for the report dates, which
// refuses an empty list, a range that ends before it starts and one over the day limit.
#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace circ {

class MultiDayDates : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    // The range pickers' names ("DtFrom" in some windows).
    QString fromName = QStringLiteral("DTFrom");
    QString toName = QStringLiteral("DTTo");
    bool enterInFromMovesToTo = true;
  };
  explicit MultiDayDates(QWidget* parent = nullptr) : MultiDayDates(parent, Options()) {}
  MultiDayDates(QWidget* parent, const Options& options);

  QCheckBox* ChkFromDate;
  QDateEdit* DTFrom;
  QDateEdit* DTTo;
  QCheckBox* ChPickDate;
  QDateEdit* DtPick;
  QPushButton* CmAdd;
  QTableWidget* GrDate;

  static constexpr int kStartRows = 7;

  // The opening state: From a week before today, To and the pick date today, range mode, the
  // list empty.
  void reset();
  // Enter in the To date moves the focus here (the window's Show).
  void setNextAfterTo(QWidget* w) { afterTo_ = w; }

  bool pickMode() const;
  // The list's dates from the first row down to the first empty one.
  QList<QDate> listedDates() const;
  // ">>>": the pick date into the list at its place; nothing when it is listed already.
  void addPickedDate();
  // Removes a row of the list; the only row left is emptied instead.
  void removeRow(int row);

  struct Checks {
    bool dayLimit = true;       // From and To at most the limit apart (in both modes)
    bool thursdaysOnly = false; // a range reports its Thursdays (the weekly product)
  };
  struct Choice {
    QList<QDate> dates;
    QDate lastDate;  // the To date of a range, the last picked date
    QDate from, to;
    bool pickMode = false;
  };
  // The dates a report runs for; nothing after the refusal's message.
  std::optional<Choice> reportDates(const Checks& checks) const;
  // The dates the sheets are laid out for: the report dates, or none where Show would refuse.
  QList<QDate> layoutDates(const Checks& checks) const;

 private:
  void fromClicked();
  void pickClicked();
  void setMode(bool range);
  void askToRemove();
  bool onKey(class QKeyEvent* e, QWidget* receiver);

  Options options_;
  QWidget* afterTo_ = nullptr;
};

}  // namespace circ
