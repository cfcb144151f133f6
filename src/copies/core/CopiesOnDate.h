#pragma once
// The copies of copy lines on a day and over a range of days, read from the amendment history:
// a line's copies on day D are the total of its greatest amendment code dated on or before D.
// Each reading is one parameterised query; nothing is created on the server, so any number of
// workstations read at once without DDL rights.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// One copy line of a unit and product.
struct CopyLine {
  QString agentCode;
  QString agentSerialNo;
  QString copyType;
  QString subCode;     // "DEF" + agent code for the agent's own line, else the subscriber's code
  QString schemeCode;  // empty for lines kept by amendment entry
};

// The end of a line's last span, which stays open.
inline constexpr const char* kOpenSpanEnd = "9999-12-31";

inline QString defaultSubCode(const QString& agentCode) { return QStringLiteral("DEF") + agentCode; }

// Text as the code columns hold it: trimmed, and never null (a null text would bind as NULL).
QString storedText(const QString& s);
// Orders codes and names as the server's text columns do (without regard to case), case
// variants after one another: readers sort rows here rather than on the server.
int compareCodeText(const QString& a, const QString& b);
// The same two orders of texts given as their UTF-8 bytes: without regard to case alone
// (0 for case variants), and then as written (compareCodeText). Plain ASCII is compared as bytes.
int compareFoldedBytes(std::string_view a, std::string_view b);
int compareCodeBytes(std::string_view a, std::string_view b);
// The key under which the server's text columns tell codes apart: without regard to case or
// trailing blanks. For readings that match or group codes here rather than on the server.
QString codeKey(const QString& code);
// The same key's UTF-8 bytes appended to `key`, made from a code's UTF-8 bytes as the driver
// leaves them: plain ASCII (most codes) without making a text of it.
void appendCodeKey(std::string& key, QByteArrayView code);
// The line with every part in its stored form.
CopyLine storedForm(const CopyLine& line);

// Which amendment rows a reading counts.
struct CopiesScope {
  QString schema;   // the year's circulation schema
  QString unit;
  QString product;
  bool countFlaggedRows = false;  // rows with use flag 1 count as well
  QString agentCode;              // empty: every agent of the unit and product
  // Who posts through the scope: the stamp and the use flag of the rows written (a scope that
  // only reads leaves it empty).
  WorkSession session;

  // The year's schema, unit and product; flagged rows count for a session whose user holds the flag.
  static CopiesScope of(const WorkingYear& year, const WorkSession& session);
  // The year's schema, unit and product, counting only rows with use flag 0 whoever reads
  // (status reports).
  static CopiesScope unflaggedOnly(const WorkingYear& year);
};


// The readings below read the copy spans that the posting keeps (see CopyPosting.h), through
// an index on the span's days: a day's reading touches the spans in force, not the year.

// Columns: agent_code, agent_serialno, copy_type, sub_code, scheme_code, amendment_code, copies.
// One row per line that has a row dated on or before `day` (lines set to 0 included).
SqlPart copiesOnDateSql(const CopiesScope& scope, const QDate& day);

// Columns: agent_code, agent_serialno, copy_type, sub_code, scheme_code, from_day, to_day, copies.
// Per line, the spans of days within [from, to] over which its copies stay the same; from_day
// and to_day are both in the span.
SqlPart copySpansSql(const CopiesScope& scope, const QDate& from, const QDate& to);
// The spans of every unit of `units` (the scope's unit aside) in force on some day of [from, to],
// as conditions on the table copy_span under `alias`, one for each range of its day indexes.
// A reading joins and sums each on its own and puts the results after one another (UNION
// ALL): a union of the spans' wide rows would first be copied whole into a temporary table.
// The spans' from_day and to_day (the day after the span) are as stored: cut them to the range.
std::vector<SqlPart> copySpanRangesSql(const CopiesScope& scope, const QStringList& units, const QDate& from,
                                       const QDate& to, const QString& alias);

// The same spans in force on some day of [from, to] with their days as stored (to_day is the
// day after the span), read as `columns` of copy_span (whose values `columnParams` binds), and
// meeting `also` as well when given: for readings that need fewer columns than copySpansSql.
SqlPart copySpansInForceSql(const CopiesScope& scope, const QString& columns, const QVariantList& columnParams,
                            const QDate& from, const QDate& to, const SqlPart& also = {});

// Columns: agent_code, agent_serialno, copy_type, sub_code, scheme_code, day, copies.
// One row per line and day of [from, to] on which the line has a row dated on or before the day.
SqlPart copiesByDaySql(const CopiesScope& scope, const QDate& from, const QDate& to);

// The same two readings computed from the amendment history itself, row by row of the year:
// what the spans must always agree with (repairs and checks compare against them).
SqlPart copiesOnDateFromHistorySql(const CopiesScope& scope, const QDate& day);
SqlPart copySpansFromHistorySql(const CopiesScope& scope, const QDate& from, const QDate& to);

struct LineCopies {
  CopyLine line;
  QString amendmentCode;  // the row whose total holds
  int copies = 0;
};

// Every line's copies on `day`, ordered by agent code, copy type, sub code and scheme code.
std::vector<LineCopies> copiesOnDate(Db& db, const CopiesScope& scope, const QDate& day);
// The same from the history (see copiesOnDateFromHistorySql).
std::vector<LineCopies> copiesOnDateFromHistory(Db& db, const CopiesScope& scope, const QDate& day);

struct LineDays {
  CopyLine line;
  // copies[i] holds for from + i days; 0 before the line's first row (firstDay).
  QVector<int> copies;
  int firstDay = 0;
  bool hasRowOn(int i) const { return i >= firstDay; }
};

// Every line's copies on each day of [from, to], same order as copiesOnDate.
std::vector<LineDays> copiesOverRange(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to);
// The same from the history (see copySpansFromHistorySql).
std::vector<LineDays> copiesOverRangeFromHistory(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to);

// The running copies of a line (circ_ag_copy); 0 when the line has no row.
int runningCopies(Db& db, const CopiesScope& scope, const CopyLine& line);

}  // namespace circ
