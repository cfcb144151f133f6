#pragma once
// The one place that names the accounts schemas a reading spans: the master schema, the closed
// years' accounts schemas (the setting ClosedAccountsSchemas, AccGeneralReceipt::closedSchemas),
// the previous and the current accounts year of the working context (AccPrevDb, AccDb), and the
// older circulation year of the installation (Config::olderYearSchema) with its accounts schema
// as the master ac_fin_year lists it. Every name is a checked identifier and comes once.
//
//   const AccountsSchemaList s = accountsSchemas(db, kClosedYears | kPreviousYear | kCurrentYear, table, year);
//   if (!s.missing.isEmpty()) { ... name them, or pass them over ... }
//   const SqlPart all = unionAcross(s.schemas, [&](const QString& schema) { ... }, UnionRows::Distinct);
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/core/SqlPart.h"

namespace circ {

class Db;
struct WorkingYear;

// The sources, in the order a list takes them.
enum AccountsSource : unsigned {
  kMasterSchema = 1,   // ctx().MasterDb (the general receipts written there)
  kClosedYears = 2,    // AccGeneralReceipt::closedSchemas(), in the setting's order
  kPreviousYear = 4,   // ctx().AccPrevDb
  kCurrentYear = 8,    // ctx().AccDb
};

struct AccountsSchemaList {
  QStringList schemas;  // those that hold the table, in source order, each once
  QStringList missing;  // listed, but the server holds no such table there
};

// The schemas of `sources` (a combination of AccountsSource) that hold `table`. A schema listed
// by two sources (AccPrevDb also among the closed years) counts once, at its first place; empty
// and unsafe names are left out. `year`: the year a build was handed (a build on a worker reads
// no working context).
AccountsSchemaList accountsSchemas(Db& db, unsigned sources, const QString& table, const WorkingYear& year);

// The older circulation year the installation reads beside the working one, and its accounts
// schema: the master ac_fin_year row whose year holds the older year's last day (the older year's
// dates come from the ac_fin_year of the working year's schema). Empty texts and invalid dates
// where nothing is listed. `year`: the year a build was handed.
struct OlderYear {
  QString circulation;  // Config::olderYearSchema()
  QString accounts;     // its accounts schema
  QDate from, to;       // the older circulation year
};
OlderYear olderYear(Db& db, const WorkingYear& year);

// How the branches of a multi-schema reading are joined.
enum class UnionRows {
  Distinct,  // UNION: a row standing identically in two schemas counts once
  All,       // UNION ALL: every source's rows count (sums per source kept apart)
};

// The branches joined into one query, each in brackets; empty branches are passed over.
SqlPart unionOf(const QList<SqlPart>& branches, UnionRows rows);

// The branches `branch(schema)` of every schema joined into one query (no branch: an empty part).
SqlPart unionAcross(const QStringList& schemas, const std::function<SqlPart(const QString& schema)>& branch,
                    UnionRows rows);

}  // namespace circ
