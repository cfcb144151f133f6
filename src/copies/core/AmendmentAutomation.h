#pragma once
// Changes of many copy lines at once: rows generated for the chosen lines by a rule, posted all
// together or not at all; lines paused to zero under a pause profile and restarted later to the
// copies generated before the pause.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

enum class AutomationRule { AddN, LessN, Exactly, Custom };

struct RuleFigures {
  int plus = 0, minus = 0, total = 0;
};
// The figures a rule gives a line of `current` copies; Custom keeps the plus and minus given.
RuleFigures applyRule(AutomationRule rule, int n, int current, int customPlus = 0, int customMinus = 0);

// One generated row: a copy line with its full key and the change meant for it.
struct AutomationRow {
  CopyLine line;
  QString text;  // what the user knows the line by
  int current = 0;  // the line's running copies when the row was generated
  int plus = 0, minus = 0, total = 0;
  int flag = 0;  // 0 posted, 1 left out
};

// `scope`: the unit, product and year the functions below act in; `posted(k, n)` follows the
// k-th of the n postings.
using PostedCount = std::function<void(int posted, int total)>;

// Rows for the lines in the given order, their current copies read in one query.
QList<AutomationRow> generateRows(Db& db, const QList<AutomationRow>& lines, AutomationRule rule, int n,
                                  const CopiesScope& scope);

struct PostingOutcome {
  bool posted = false;
  bool dateClosed = false;
  // Rows whose line no longer holds the copies they were generated on (nothing was posted).
  QList<int> staleRows;
};

// Posts every row of flag 0 on `date` in one transaction: each line locked and checked against
// its row's current copies first; a closed date or any changed line posts nothing.
PostingOutcome postRows(Db& db, const QList<AutomationRow>& rows, const QDate& date, const CopiesScope& scope,
                        const PostedCount& posted = {});

inline const QString kProfilePausedMessage = QStringLiteral("Cannot Update ");

// True when the unit holds rows paused under the profile and not yet restarted.
bool profilePaused(Db& db, const QString& profileId, const CopiesScope& scope, bool lock = false);

struct PauseOutcome {
  bool alreadyPaused = false;
  PostingOutcome posting;
};
// In one transaction: refused when the profile holds paused rows, else the rows of flag 0 are
// stored under the profile as generated and every line posted down to zero copies.
PauseOutcome pauseRows(Db& db, QList<AutomationRow>& rows, const QString& profileId, const QDate& date,
                       const CopiesScope& scope, const PostedCount& posted = {});

struct RestartOutcome {
  int restored = 0;  // 0: the profile had no paused rows
  PostingOutcome posting;
  // The rows posted, in the profile's order: the agent's name as text, the line's running
  // copies before the restart as current.
  QList<AutomationRow> rows;
};
// In one transaction: every paused row of the profile brings its line to the stored total (the
// previous copies are the line's running copies, plus or minus the difference) and the profile's
// rows are marked restarted.
RestartOutcome restartProfile(Db& db, const QString& profileId, const QDate& date, const CopiesScope& scope,
                              const PostedCount& posted = {});

}  // namespace circ
