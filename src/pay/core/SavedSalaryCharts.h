#pragma once
// The saved special commission charts: the rows of the salary periods inside a date range
// (optionally by area, or of one area group, or by bank account), their finalising, and the
// edit of one agent's additions, deductions and remarks while its row is open.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"

namespace circ {

class Db;

inline const QString kSalaryEntryFinalizedMessage = QStringLiteral("This Entry is already finalized.    ");

struct SavedChartRequest {
  QString schema, masterSchema;
  QString unit, product;
  QDate from, to;         // periods wholly inside
  bool byArea = false;    // grouped by the agent's area
  QString areaGroup;      // with byArea: only this area group (the account choice is then ignored)
  bool withAccount = false, withoutAccount = false;  // both or neither: every agent
};

struct SavedChartRow {
  QString agentCode, agentName;  // name: agent_name ", " agent_location
  QString areaCode, areaName;
  int margin = 0, billDays = 0;
  qint64 retCopies = 0, commCopies = 0;
  Money commission, additions, deductions;
  bool finalized = false;
  QString remarks, accountNo, bank;  // bank: name "," location; empty without one
  Money net() const { return commission + additions - deductions; }
};

struct SalaryEdit {
  QString schema, unit, product, agentCode;
  QDate from, to;
  Money additions, deductions, net;
  QString remarks;
};

// An edit's rule: it says why in its remarks.
FieldCheck checkSalaryEdit(const SalaryEdit& e);

// A chart as shown: its rows and, read with them in one snapshot, the rows of exactly its period
// as a set (what Finalize marks) and each agent's row of it (what an edit writes).
struct SavedChart {
  QList<SavedChartRow> rows;
  ShownRecord period;
  QHash<QString, ShownRecord> agents;  // by ShownRecords::keyOf(agent code)
};

inline const QString kNotAllowedToFinalize = QStringLiteral("You are Not allowed to Finalize Salary Chart.   ");
// The users allowed to finalise a salary chart: a rights setting, user groups 7 and 8 unless
// the installation says otherwise.
bool mayFinalizeSalaryChart(const QString& userGroup);

class SavedSalaryCharts {
 public:
  static QList<SavedChartRow> read(Db& db, const SavedChartRequest& r);
  static SavedChart readShown(Db& db, const SavedChartRequest& r);
  // Marks the rows of exactly that period finalised as `shown` (the period's rows as the chart
  // showed them; else ChangedElsewhere, nothing marked), in one transaction; the rows changed.
  // A user group without the right is refused (FieldRefused, kNotAllowedToFinalize) before anything is read.
  static int finalize(Db& db, const ShownRecord& shown, const QString& schema, const QString& unit,
                      const QString& product, const QDate& from, const QDate& to, const QString& userGroup);
  enum class EditResult { Updated, NoRow, Finalized };
  // Writes an open row's additions, deductions, net and remarks (trimmed) over the row as
  // `shown` (ChangedElsewhere when another workstation changed it since, nothing written), and
  // takes `shown` again after its own write. A row finalised in the meantime is left as it is.
  // An edit its rule refuses throws FieldRefused inside the transaction, nothing written.
  static EditResult edit(Db& db, ShownRecord& shown, const SalaryEdit& e);
};

}  // namespace circ
