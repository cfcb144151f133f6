#pragma once
// The start-up sequence: record the version, connect, check the version, read the years.
#include <QString>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline const QString kAppVersion = QStringLiteral("V13.1");

// The credential pair for a server address: the loopback pair only for "127.0.0.1" exactly. The
// cluster's other listed nodes come with their own pairs, by the same rule.
ConnectParams connectParamsFor(const QString& serverAddress);

// What the start says when this workstation's settings hold no server address.
QString noServerAddressText();
// What the start says of the settings the program does not read, of the configuration and of
// this workstation's store (empty: none).
QString unknownSettingsText();

enum class StartupResult { Ready, Ended };

// Runs the start-up on `db` (not yet open) and fills `c` (the program's working context). On a
// failure or an outdated version it shows its message and returns Ended; the caller ends the
// program.
StartupResult runStartup(Db& db, WorkingContext& c);

// The default years into `c`, read again by the tests and after start-up; throws DbError.
void readFinancialYears(Db& db, WorkingContext& c);

}  // namespace circ
