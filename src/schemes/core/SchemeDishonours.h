#pragma once
// The dishonoured cheques of a report's scheme enrolments: per enrolment number, the sum of its
// dishonours (acc_dischq) over the accounts schemas and the latest of their dates, in one grouped
// query. A dishonour standing identically in two schemas counts once.
#include <QDate>
#include <QHash>
#include <QString>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/Money.h"

namespace circ {

class Db;
class SchemeEnrolments;

struct SchemeDishonour {
  Money total;
  QDate latest;  // invalid when none has a date
};

using SchemeDishonourMap = QHash<QString, SchemeDishonour>;

// By enrolment number; `sources` are AccountsSource bits (a schema the server lacks is passed over).
SchemeDishonourMap readSchemeDishonours(Db& db, const SchemeEnrolments& enrolments,
                                        unsigned sources = kClosedYears | kPreviousYear | kCurrentYear);

}  // namespace circ
