#pragma once
// The parameter boxes report windows share: a unit box, an agent box and a billing-period box,
// each with its F1 lookup. The window makes its controls (with the names its tests and
// hand-overs use) and lays them out; a picker takes them over: F1 (and for the unit Delete) in
// the code box, the name emptied by any change of the code, the whole text selected on entry.
// Each picker's `choose` runs its lookup alone, for a window whose boxes behave otherwise.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/core/AgentsLookup.h"
#include "common/core/ClosedDates.h"
#include "common/core/Lookup.h"
#include "common/core/PeriodRule.h"
#include "common/core/UnitsOfUser.h"

class QDateEdit;
class QLineEdit;
class QWidget;

namespace circ {

// A code box with its F1 lookup and, optionally, the box that shows the code's name (a text box
// or a label). Owned by the code box.
class BoxPicker : public QObject {
  Q_OBJECT
 public:
  QLineEdit* box() const { return box_; }
  // F1: runs the lookup and fills the boxes. A database error shows its text.
  virtual void pick() = 0;
  // Delete empties the boxes only with Ctrl held (a plain Delete then does nothing in a box that
  // takes no typing).
  void setDeleteNeedsControl(bool needs) { deleteNeedsControl_ = needs; }

 protected:
  // `selectOnEntry`: the whole text is selected whenever the box gets the focus.
  BoxPicker(QLineEdit* box, QWidget* name, bool deleteEmpties, bool selectOnEntry = true);
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showName(const QString& text);

  QLineEdit* box_;
  QPointer<QWidget> name_;

 private:
  bool deleteEmpties_;
  bool deleteNeedsControl_ = false;
};

// A code box whose F1 runs a lookup of the window's own and whose Delete empties it (and the
// name box, where given), unless `deleteEmpties` is false (Delete then edits the text).
class LookupBox : public BoxPicker {
 public:
  LookupBox(QLineEdit* box, QWidget* name, std::function<void()> lookup, bool deleteEmpties = true)
      : BoxPicker(box, name, deleteEmpties), lookup_(std::move(lookup)) {}
  void pick() override { lookup_(); }

 private:
  std::function<void()> lookup_;
};

struct UnitChoice {
  QString code, name;
};

// The unit box (`TxUnitCode`, label "Unit") and its name (`TxUnitName`): F1 lists the units the
// user may work in, Delete empties both boxes; a report runs only for one of those units.
class UnitPicker : public BoxPicker {
  Q_OBJECT
 public:
  struct Options {
    // The lookup window's caption and name header, where the window's own differ.
    QString caption = QStringLiteral("Unit Help");
    QString nameHeader = QStringLiteral("Unit Name");
    // Delete in the code box empties the code and the name.
    bool deleteEmpties = true;
  };
  // Reads the user's units once: a unit typed by hand is checked against them without a query.
  UnitPicker(QLineEdit* code, QWidget* name, const Options& options);
  UnitPicker(QLineEdit* code, QWidget* name) : UnitPicker(code, name, Options()) {}

  // The working unit and its name in the boxes (a window's start).
  void showWorkingUnit();
  // The boxes take the chosen code and name, or are emptied without a choice.
  void pick() override;
  // The unit a report runs for, checked before the report reads anything: the box's code when it
  // is one of the user's units (in any letter case; the unit's own code is given). An empty box stands for all of the user's units (an empty text)
  // where `emptyMeansAll`; otherwise it is refused with `emptyMessage`. Any other code is refused
  // with kNotYourUnit. A refusal shows its message, puts the focus in the box and gives nothing.
  std::optional<QString> reportUnit(bool emptyMeansAll = false, const QString& emptyMessage = {}) const;
  // The codes of the user's units, by priority.
  const QStringList& userUnits() const { return units_; }

  // The units lookup alone; empty texts without a choice.
  static UnitChoice choose(const LookupRequest& request = unitsOfUserLookup(ctx().MasterDb, ctx().UserId));

  static inline const QString kNotYourUnit = QStringLiteral("This unit is not one of the units you may work in.   ");

 signals:
  void picked(const circ::UnitChoice& choice);

 private:
  Options options_;
  QStringList units_;
};

struct AgentChoice {
  QString code, name, location;
};

// The agent box (`TxAgentCode`) and its name (`TxAgentName` or the label `LbAgentName`): F1
// lists the agents of the window's unit and the working product whose code begins with the
// typed text (taken literally; or as the options' match says), whatever their flags, by code
// ("Agents", 5000 wide).
class AgentPicker : public BoxPicker {
  Q_OBJECT
 public:
  struct Options {
    // The unit whose agents are listed (the window's unit box); the working unit when not given.
    std::function<QString()> unit;
    // The agent's location as a fourth column (9000 wide).
    bool withLocation = false;
    // How the typed text narrows the list.
    AgentMatch match = AgentMatch::CodeBegins;
    // What the name box shows for the lookup's answer; the name as it came back when not given.
    std::function<QString(const AgentChoice&)> nameText;
    // The header of the hidden serial number column, where the window's own differs.
    QString serialHeader;
  };
  AgentPicker(QLineEdit* code, QWidget* name, Options options);
  AgentPicker(QLineEdit* code, QWidget* name) : AgentPicker(code, name, Options()) {}

  // The boxes take the answer whether or not a row was chosen (an empty code without one).
  void pick() override;
  // The lookup request F1 makes for the box's text.
  LookupRequest request() const;

  // The agents lookup alone; empty texts without a choice.
  static AgentChoice choose(const LookupRequest& request);

 signals:
  void picked(const circ::AgentChoice& choice);

 private:
  Options options_;
};

// The billing-period box (`TxPeriod`, label "Billing Period") and the window's From and To
// dates: F1 lists the closed periods ("Billing Periods"); a choice puts the period's text in the
// box and sets the dates by the window's rule. Without a choice nothing changes.
class BillingPeriodPicker : public BoxPicker {
  Q_OBJECT
 public:
  struct Options {
    // The closings listed; the working unit's and product's bill periods when not given.
    std::function<ClosedDates()> closings;
    PeriodRule rule;
    // The lookup's caption and period header, where the window's own differ.
    QString title;
  };
  // `from` and `to` may be null where the window keeps only the period (and its closing date).
  BillingPeriodPicker(QLineEdit* period, QDateEdit* from, QDateEdit* to, Options options);
  BillingPeriodPicker(QLineEdit* period, QDateEdit* from, QDateEdit* to)
      : BillingPeriodPicker(period, from, to, Options()) {}

  void pick() override;
  // Sets From, then To (so a window whose From moves To sees its own To stand), then the text.
  void apply(const ClosedPeriod& period);
  // The closing date of the period last chosen; invalid before the first choice.
  QDate closing() const { return closing_; }
  const PeriodRule& rule() const { return options_.rule; }

  // The periods lookup alone: the chosen period, nothing when none was chosen (or the chosen row
  // has no period text).
  static std::optional<ClosedPeriod> choose(const ClosedDates& closings, const QString& title = {});

 signals:
  void chosen(const circ::ClosedPeriod& period, const circ::PeriodDates& dates);
  void notChosen();

 private:
  QDateEdit *from_, *to_;
  Options options_;
  QDate closing_;
};

// A code box whose F1 lookup the window gives each time (none: F1 does nothing): the box takes
// the chosen row's first column and the name box the second, shaped by `nameText`; both are
// emptied when no row is chosen. Delete empties both, unless `deleteEmpties` is false; entering
// the box selects its text unless `selectOnEntry` is false.
class QueryPicker : public BoxPicker {
  Q_OBJECT
 public:
  QueryPicker(QLineEdit* code, QWidget* name, std::function<std::optional<LookupRequest>()> request,
              std::function<QString(const QString&)> nameText = {}, bool deleteEmpties = true,
              bool selectOnEntry = true);
  void pick() override;

 private:
  std::function<std::optional<LookupRequest>()> request_;
  std::function<QString(const QString&)> nameText_;
};

}  // namespace circ
