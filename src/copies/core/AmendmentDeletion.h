#pragma once
// Taking back an amendment of an agent's own sale line: the day's own-sale amendments of the
// working unit and product, and the deletion that sets the line to its latest remaining
// amendment.
#include <QDate>
#include <QList>
#include <QVariantList>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

// The right to delete (configured list of user ids).
inline const QString kDeleteAmendmentRight = QStringLiteral("amendment_delete");
inline const QStringList kDeleteAmendmentDefaults{QStringLiteral("1")};

inline const QString kAmendmentGoneMessage =
    QStringLiteral("This amendment is no longer in the list. Please show the list again.   ");

// The deletion list's columns, in the order of a dayOwnSaleAmendments row (the value of column
// c is row[c - 1]); the amendment's code, the one Delete removes, first.
namespace OwnSaleAmendmentCol {
enum : int { Code = 1, AgentCode, AgentName, Previous, Plus, Minus, Total };
}  // namespace OwnSaleAmendmentCol
// Own-sale amendments (copy type "CP00000001", the agent's default line) of `day` in the unit and
// product of `year`, of one agent when `agentCode` is not blank, by code: code, agent code, agent
// name, previous, plus, minus, total. Rows of both use flags.
QList<QVariantList> dayOwnSaleAmendments(Db& db, const WorkingYear& year, const QDate& day, const QString& agentCode);

enum class DeleteOutcome { Deleted, NotFound, Changed };

// A row of the list (as dayOwnSaleAmendments gave it) as the deletion compares it: its code,
// agent and copies.
ShownRecord listedOwnSaleAmendment(const QVariantList& listedRow, const QDate& day, const CopiesScope& scope);

// In one transaction: the row is read again by its code under lock (a row no longer there, or no
// longer of that day and kind, deletes nothing), compared with `listed` (a row changed since it
// was listed deletes nothing: Changed), deleted, and its line set to the total of its latest
// remaining amendment (0 when none), its copy spans rebuilt.
// `scope`: the year, unit and product.
DeleteOutcome deleteOwnSaleAmendment(Db& db, const QString& code, const QDate& day, const ShownRecord& listed,
                                     const CopiesScope& scope);

}  // namespace circ
