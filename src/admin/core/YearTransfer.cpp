/*
 * Carries scheme subscriptions, free copies, orders and copy positions from the older year's
 * schema into the working year's, and holds the settings, the run and the JSON helpers behind
 * them. Each transfer builds a YearRun, which checks the year and both schemas, and then works
 * inside its transaction under a server lock. The record transfers read the older rows, set aside
 * those already there or unfit, and gather copy lines and keys; openCopyLines posts or stages the
 * lines before one INSERT ... SELECT writes the records. Key sets travel as one JSON parameter
 * read through JSON_TABLE. The two list functions only read and need no run.
 */
#include "admin/core/YearTransfer.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

#include "admin/core/YearTransferRun.h"
#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Config.h"
#include "common/core/CopyTypes.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "copies/core/SchemeCopies.h"
#include "copies/core/StagedAmendments.h"

namespace circ {

// ---- Settings and reports

namespace {

// Passed as the fallback for the SchemeSerials setting; schemeListRows limits the older year's
// list to the serials that setting yields.
const QStringList kDefaultSerials{
    "SDKTM00005262", "SDKTM00008982", "SDKTM00007743", "SDKTM00007969", "SDKTM00009292", "SDKTM00008227",
    "SDKTM00009193", "SDKTM00009138", "SDKTM00008330", "SDKTM00007741", "SDKTM00009187", "SDKTM00009189",
    "SDKTM00009190", "SDKTM00008278", "SDKTM00007763", "SDKTM00008232", "SDKTM00008234", "SDKTM00008239",
    "SDKTM00010130", "SDKTM00008711", "SDKTM00008713", "SDKTM00007970", "SDKTM00008236", "SDKTM00007561"};
const QStringList kDefaultProformaAgents{"ZT034", "ZT097", "ZT189", "ZT798", "ZT805", "ZT934",
                                         "ZT935", "ZT936", "ZT943", "ZT771", "ZT772"};

// The fallback serves the lookup only. A text that is present but unreadable, such as 01/09/2012,
// throws instead of quietly giving way to the fallback, so a typing error cannot move a whole
// carry-over to other dates.
QDate dateSetting(const QString& name, const char* fallback) {
  const QString key = "YearTransfer/" + name;
  const QString text = Config::value(key, QString::fromLatin1(fallback)).trimmed();
  const QDate d = QDate::fromString(text, Qt::ISODate);
  if (!d.isValid()) throw DbError("The setting " + key + " is not a date written yyyy-mm-dd: " + text + "   ");
  return d;
}

}  // namespace

// Reads the full set each time, so a bad date in any of these settings stops even a list or
// transfer that does not use it.
YearTransferSettings YearTransferSettings::read() {
  YearTransferSettings s;
  s.oldSchema = Config::olderYearSchema();
  s.cutOver = dateSetting("CutOverDate", "2012-09-01");
  s.schemeSerials = Config::listValue("YearTransfer/SchemeSerials", kDefaultSerials);
  s.trialBalanceFrom = dateSetting("ClosingTrialBalanceFrom", "2012-08-01");
  s.trialBalanceTo = dateSetting("ClosingTrialBalanceTo", "2012-08-31");
  s.outstandingFrom = dateSetting("OutstandingFrom", "2012-07-01");
  s.outstandingTo = dateSetting("OutstandingTo", "2012-07-31");
  s.proformaOutstandingFrom = dateSetting("ProformaOutstandingFrom", "2012-08-30");
  s.proformaOpeningFrom = dateSetting("ProformaOpeningFrom", "2012-08-01");
  s.proformaOpeningTo = dateSetting("ProformaOpeningTo", "2012-08-31");
  // These two dates are written into the new proforma opening rows, while the ProformaOpening pair
  // above selects the older rows they are made from.
  s.proformaPeriodFrom = dateSetting("ProformaPeriodFrom", "2012-08-31");
  s.proformaPeriodTo = dateSetting("ProformaPeriodTo", "2012-09-05");
  s.proformaAgents = Config::listValue("YearTransfer/ProformaOpeningAgents", kDefaultProformaAgents);
  s.promoterAnalysisStart = dateSetting("PromoterAnalysisStart", "2012-08-25");
  return s;
}

// The counts are given only when something was already there, for example "12 transferred, 3
// already there". With no end message, nothing already there and nothing left out, the result is
// an empty string.
QString transferReport(const QString& endMessage, const TransferOutcome& o) {
  QStringList parts;
  if (!endMessage.isEmpty()) parts << endMessage;
  if (o.alreadyThere > 0)
    parts << QString("%1 transferred, %2 already there").arg(o.transferred).arg(o.alreadyThere);
  if (!o.leftOut.isEmpty()) parts << "Not transferred:\n" + o.leftOut.join('\n');
  return parts.join('\n');
}

QString oldSchemaMissingText(const QString& schema) {
  return "The older year's schema " + schema + " does not exist on the server.   ";
}
QString sameSchemaText(const QString& schema) {
  return "The older year's schema " + schema + " is this year's own schema: there is nothing to carry over.   ";
}
QString seriesMissingText(const QString& key) {
  return "Error in Number Setup!!!.   \nThe number series " + key +
         " is missing: nothing was transferred.\nContact System Administrator.   ";
}
const QString kTransferBusyText =
    QStringLiteral("Another carry-over into this year is working: try again when it has ended.   ");

// ---- The run

void checkOlderSchema(Db& db, const QString& schema) {
  // The name comes from the settings and later goes into statements as an identifier, which cannot
  // be bound as a value, so its form is tested first. A name that fails is refused without asking
  // the server, with the same message as a missing schema.
  if (!isSafeIdentifier(schema) ||
      !db.scalar("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?", {schema}).isValid())
    throw DbError(oldSchemaMissingText(schema));
}

// The settings are read once here and travel with the scope, so a run works with the same dates
// and lists from start to end.
YearScope YearScope::of(const WorkingYear& year, const WorkSession& session, bool defaultYear) {
  return {year.finDb, year.seriesDb, year.unit, year.product, defaultYear, YearTransferSettings::read(), session};
}

// The constructor throws unless the scope is the default year, its schema is the one holding the
// series, the older schema is a different one, and both exist. Code that holds a YearRun can rely
// on this.
YearRun::YearRun(Db& d, const YearScope& scope) : db(d), set(scope.settings) {
  target = scope.target;
  old = set.oldSchema;
  unit = scope.unit;
  product = scope.product;
  session = scope.session;
  // Codes come from the series of the year chosen at start-up: another year would not follow them.
  if (!scope.defaultYear || scope.target != scope.seriesSchema) throw DbError(kYearClosedMessage);
  // Case is ignored because some servers treat schema names that differ only in case as one
  // schema; a run on such a pair would carry a year into itself.
  if (old.compare(target, Qt::CaseInsensitive) == 0) throw DbError(sameSchemaText(old));
  checkOlderSchema(db, old);
  if (!db.scalar("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?", {target}).isValid())
    throw DbError("This year's schema " + target + " does not exist on the server.   ");
}

// This and the next method put the schema before the table name, so that one statement can join
// the older year's table to this year's.
QString YearRun::o(const QString& table) const { return qualified(old, table); }
QString YearRun::t(const QString& table) const { return qualified(target, table); }

// Runs work between taking and releasing a named server lock, and commits when work returns. An
// exception from work leaves without the commit, and is passed on after the lock is released.
TransferOutcome YearRun::transaction(const std::function<void(TransferOutcome&)>& work) {
  // One carry-over into a year at a time: two at once would each find the other's items missing.
  const QString lockName = "circ_year_transfer." + target;
  // A wait of 0 seconds makes GET_LOCK answer at once: 1 when taken, 0 when another connection
  // holds it, NULL on an error, which toInt also turns into 0. The schema is part of the name, so
  // carry-overs into different years do not block each other.
  if (db.scalar("SELECT GET_LOCK(?, 0)", {lockName}).toInt() != 1) throw DbError(kTransferBusyText);
  TransferOutcome out;
  // A carry-over between years writes whole tables: no window showed their rows.
  const UnshownWrites carryOver(db);
  try {
    Transaction::run(db, [&](Transaction& tr) {
      // Counts start from zero each time this body is entered, so an attempt that was given up
      // cannot add to the next one. For the same reason work should gather its lists in variables
      // of its own, as the transfers below do.
      out = TransferOutcome{};
      work(out);
      tr.commit();
    });
  } catch (...) {
    // GET_LOCK belongs to the connection and does not end with a transaction. Without this release
    // a failed run would keep other connections out until this one closes.
    db.scalar("SELECT RELEASE_LOCK(?)", {lockName});
    throw;
  }
  // Released only after the commit: any earlier, a second run could start reading before this
  // one's rows are visible and take them for missing.
  db.scalar("SELECT RELEASE_LOCK(?)", {lockName});
  return out;
}

// Makes one JSON array holding an array for each row, to be bound to the placeholder of jsonTable.
// The row {0, "P1", 5} gives [[0,"P1",5]], and an empty list gives [], which JSON_TABLE reads as
// no rows.
QString jsonRows(const QList<QVariantList>& rows) {
  // Written straight out: a document of tens of thousands of arrays built as QJson values cost
  // the largest carry-overs more than the server's reading of it.
  QString out;
  // A rough guess of 64 characters a row; a longer text still fits, the string just has to grow.
  out.reserve(rows.size() * 64 + 2);
  out += QLatin1Char('[');
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i) out += QLatin1Char(',');
    out += QLatin1Char('[');
    const QVariantList& r = rows[i];
    for (qsizetype j = 0; j < r.size(); ++j) {
      if (j) out += QLatin1Char(',');
      const QVariant& v = r[j];
      // Only these two integer types are written bare. Other values go out as quoted text, and a
      // null QVariant becomes an empty string, not a JSON null.
      if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        out += QString::number(v.toLongLong());
        continue;
      }
      out += QLatin1Char('"');
      for (const QChar c : v.toString()) {
        // A quote or backslash in a code would otherwise end the string early or change what
        // follows it, and the server would refuse the document or read another value.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
          out += QLatin1Char('\\');
          out += c;
        } else if (c.unicode() < 0x20) {
          out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        } else {
          out += c;
        }
      }
      out += QLatin1Char('"');
    }
    out += QLatin1Char(']');
  }
  out += QLatin1Char(']');
  return out;
}

// Columns are tied to the row's values by position alone: {"i INT", "p VARCHAR(100)"} gives i INT
// PATH '$[0]', p VARCHAR(100) PATH '$[1]'. The order here must therefore match the lists given to
// jsonRows. The definitions go into the statement as they stand, so pass fixed text, not input.
QString jsonTable(const QStringList& columns) {
  QStringList defs;
  for (int i = 0; i < columns.size(); ++i) defs << QString("%1 PATH '$[%2]'").arg(columns[i]).arg(i);
  return "JSON_TABLE(?, '$[*]' COLUMNS (" + defs.join(", ") + "))";
}

// ---- Copy lines

namespace {

// The separator keeps neighbouring parts from running together: agent "AB" with type "C" must not
// equal agent "A" with type "BC". The agent's serial number is not part of the key, just as the
// search for existing lines in openCopyLines does not compare it.
QString lineKey(const QString& product, const CopyLine& l) {
  return product + QChar(0x1f) + l.agentCode + QChar(0x1f) + l.copyType + QChar(0x1f) + l.subCode + QChar(0x1f) +
         l.schemeCode;
}

}  // namespace

// Works in steps: drop repeats, find the lines already held, sort the rest into postings and
// staged rows, check the number series, then write product by product. It opens no transaction
// itself; the callers here run it inside YearRun::transaction, so a failure halfway leaves nothing
// behind.
OpenedLines openCopyLines(Db& db, const QString& schema, const QString& unit, const QList<LineOpening>& given,
                          const QDate& cutOver, const WorkSession& session) {
  OpenedLines out;
  if (given.isEmpty()) return out;
  // Each line once: a second opening of a line in one run finds it opened.
  QList<LineOpening> lines;
  QSet<QString> seen;
  // Taken by value because the line is changed to its stored form before its key is built;
  // comparing the raw texts could count two spellings of one stored line as two lines.
  for (LineOpening l : given) {
    l.line = storedForm(l.line);
    l.product = storedText(l.product);
    // The first opening of a line wins, with its copies and dates; a later one is only counted as
    // already there.
    if (seen.contains(lineKey(l.product, l.line))) {
      ++out.alreadyThere;
      continue;
    }
    seen.insert(lineKey(l.product, l.line));
    lines << l;
  }

  // The lines the year already holds, in one reading.
  QList<QVariantList> keys;
  for (int i = 0; i < lines.size(); ++i) {
    const LineOpening& l = lines[i];
    // The position in lines goes along as the first value and comes back as j.i, so an answer
    // points straight to its line without comparing the codes again here.
    keys << QVariantList{i, l.product, l.line.agentCode, l.line.copyType, l.line.subCode, l.line.schemeCode};
  }
  QSet<int> present;
  {
    // A line is taken as present when unit, product, agent, copy type, subscriber code and scheme
    // code all agree. The number of copies is not compared, so an existing line is never topped
    // up.
    BulkReader q(db,
        "SELECT j.i FROM " +
            jsonTable({"i INT", "p VARCHAR(100)", "a VARCHAR(100)", "t VARCHAR(100)", "s VARCHAR(100)", "c VARCHAR(100)"}) +
            " j JOIN " + qualified(schema, "circ_ag_copy") +
            " l ON l.unit_code = ? AND l.agent_product_code = j.p AND l.agent_code = j.a AND l.agent_copy_type = j.t"
            " AND l.agent_sub_code = j.s AND l.agent_scheme_code = j.c",
        {jsonRows(keys), unit}, 2048);
    while (q.next()) present.insert(q.toInt(0));
  }

  // What each product gets: openings posted at the cut-over, and staged rows. A start splits as a
  // scheme enrolment's does, the day before the cut-over standing for the last closed day.
  const QDate lastClosed = cutOver.addDays(-1);
  // Keeps the products in the order they first appear; the two hashes have no dependable order to
  // write in.
  QStringList products;
  QHash<QString, std::vector<CopyChange>> posted;
  QHash<QString, QList<StagedChange>> staged;
  for (int i = 0; i < lines.size(); ++i) {
    if (present.contains(i)) {
      ++out.alreadyThere;
      continue;
    }
    const LineOpening& l = lines[i];
    if (!products.contains(l.product)) products << l.product;
    // A missing start, or one before the cut-over, is moved to the cut-over. With a cut-over of
    // 2012-09-01, a start of 2012-03-15 becomes 2012-09-01, while 2012-10-10 stays.
    const QDate first = (!l.start.isValid() || l.start < cutOver) ? cutOver : l.start;
    if (startPostsAtOnce(first, lastClosed)) {
      CopyChange c;
      c.line = l.line;
      c.date = first;
      c.plus = l.copies;
      c.sameDay = SameDayRule::NewRow;
      posted[l.product].push_back(c);
    } else {
      // A start that cannot be posted at once waits as a staged row. For a line of 1 copy its
      // three figures are 0, 1, 0; the end below uses 1, 0, 1.
      staged[l.product] << StagedChange{l.line, first, 0, l.copies, 0};
    }
    // An end is staged whether the opening was posted or staged, so one line can give two entries.
    // An invalid end date means the line stays open.
    if (l.end.isValid()) staged[l.product] << StagedChange{l.line, l.end, l.copies, 0, l.copies};
  }

  // Every series first: a missing one refuses the run before anything is written.
  QStringList series;
  for (const QString& p : products) {
    // Postings and staged rows draw on different series, and a product is asked only for the ones
    // it will use: staged rows alone do not require the amendment series.
    if (!posted.value(p).empty()) series << amendmentSeriesKey(p, unit);
    if (!staged.value(p).isEmpty()) series << stagedSeriesKey(p, unit);
  }
  // All the needed keys are checked together, across the products; the message names the first one
  // missing.
  const QStringList missing = missingSeries(db, session.seriesSchema, series);
  if (!missing.isEmpty()) throw DbError(seriesMissingText(missing.first()));

  for (const QString& p : products) {
    CopiesScope scope;
    scope.schema = schema;
    scope.unit = unit;
    scope.product = p;
    scope.session = session;
    const std::vector<CopyChange>& changes = posted[p];
    if (!changes.empty()) {
      postCopyChangesIn(db, changes, scope);
      // Counts changes posted, while staged counts rows. A line posted now that also has an end
      // date adds one to each.
      out.opened += int(changes.size());
    }
    const QList<StagedChange>& rows = staged[p];
    if (!rows.isEmpty()) {
      stageCopyChanges(db, scope, rows);
      out.staged += int(rows.size());
    }
  }
  return out;
}

// ---- Scheme subscriptions

namespace {

QString joined(const QStringList& parts, const QString& separator) { return parts.join(separator); }

}  // namespace

// Lists running subscriptions from either the older or this year's circ_schemedet. Subscribers,
// agents and scheme names are read from this year in both cases, so an older subscription is shown
// with the agent it would have now.
QList<QVariantList> schemeListRows(Db& db, SchemeListSource source, const WorkingYear& year) {
  const YearTransferSettings set = YearTransferSettings::read();
  const QString cur = year.finDb;
  const bool older = source == SchemeListSource::OlderYearFixedSet;
  if (older) checkOlderSchema(db, set.oldSchema);
  const QString from = qualified(older ? set.oldSchema : cur, "circ_schemedet");
  // In the order of the placeholders: the units of s and a, the product of d2, the unit of d, the
  // product of the scheme's details, the cut-over, and the product of d. The serials are added
  // last because their condition closes the WHERE.
  QVariantList p{year.unit, year.unit, year.product, year.unit, year.product, set.cutOver, year.product};
  QString serials;
  if (older) {
    // With no serials set there is nothing to list, and IN () would not be valid SQL.
    if (set.schemeSerials.isEmpty()) return {};
    serials = " AND d.sch_slno IN (" + QString("?, ").repeated(int(set.schemeSerials.size())).chopped(2) + ")";
    for (const QString& s : set.schemeSerials) p << s;
  }
  // The subscriber and agent of the working unit, else (no subscriber there) those of the unit
  // written inside the serial, whose agent must hold an account for the product.
  BulkReader r(db,
               "SELECT d.sch_slno, d.sch_from_date, d.sch_to_date, d.sch_status, d.sch_remarks, d.sch_reg_no,"
               " d.sch_can_name, d.sch_sub_code, d.sch_inc_paid, m.sch_name,"
               " s.sub_code, s.sub_name, s.sub_add1, s.sub_add2, s.sub_add3, s.sub_phone, s.sub_agent_code,"
               " s.sub_agent_serialno, a.agent_name, a.agent_location,"
               " f.sub_code, f.sub_name, f.sub_add1, f.sub_add2, f.sub_add3, f.sub_phone, f.agent_code, f.agent_name"
               " FROM " + from + " d"
               " LEFT JOIN " + qualified(cur, "circ_subscribermaster") +
                   " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ?"
                   " LEFT JOIN " + qualified(cur, "circ_agmaster") +
                   " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ?"
                   " LEFT JOIN " + qualified(cur, "circ_schememaster") + " m ON m.sch_code = d.sch_code"
                   " LEFT JOIN (SELECT s2.unit_code, s2.sub_code, s2.sub_name, s2.sub_add1, s2.sub_add2, s2.sub_add3,"
                   " s2.sub_phone, d2.agent_code, a2.agent_name FROM " + qualified(cur, "circ_subscribermaster") +
                   " s2 JOIN " + qualified(cur, "circ_agmaster") +
                   " a2 ON a2.agent_slno = s2.sub_agent_serialno AND a2.unit_code = s2.unit_code JOIN " +
                   qualified(cur, "circ_agdetails") +
                   " d2 ON d2.agent_serialno = a2.agent_slno AND d2.agent_product_code = ? AND d2.unit_code = s2.unit_code)"
                   " f ON s.sub_code IS NULL AND f.unit_code = SUBSTRING(d.sch_slno, 3, 3) AND f.sub_code = d.sch_sub_code"
                   " WHERE d.unit_code = ? AND d.sch_cancel_flag = 0 AND EXISTS (SELECT 1 FROM " +
                   qualified(cur, "circ_schemedetails") +
                   " x WHERE x.sdet_sch_code = d.sch_code AND x.sdet_pdt_code = ?)"
                   " AND d.sch_to_date >= ? AND d.sch_status <> 1 AND d.sch_pdt_code = ?" + serials +
                   " ORDER BY d.sch_slno, d.sch_row_id",
               p);
  // The names stand for column positions and must follow the SELECT list one for one; a column
  // added in the middle of the query needs its name at the same place here.
  enum Field {
    Serial, FromDate, ToDate, Status, Remarks, RegNo, CanName, SubCode, IncPaid, SchemeName,
    HereSubCode, HereName, HereAdd1, HereAdd2, HereAdd3, HerePhone, HereAgentCode, HereAgentSerial, HereAgentName,
    HereAgentLocation,
    ThereSubCode, ThereName, ThereAdd1, ThereAdd2, ThereAdd3, TherePhone, ThereAgentCode, ThereAgentName
  };
  namespace C = SchemeTransferCol;
  QList<QVariantList> rows;
  int n = 0;
  auto text = [&](int col) { return r.text(col); };
  while (r.next()) {
    // The sheet's columns count from 1, hence the minus one in at(). The row is made as long as
    // the number of AgentSerial, so a column with a higher number would need a longer row.
    QVariantList row(C::AgentSerial);
    const auto at = [&row](int column) -> QVariant& { return row[column - 1]; };
    at(C::SlNo) = QString::number(++n);
    at(C::Serial) = text(Serial);
    // A date that is missing or not valid leaves its cell empty.
    if (r.date(FromDate).isValid()) at(C::FromDate) = shortDate(r.date(FromDate));
    if (r.date(ToDate).isValid()) at(C::ToDate) = shortDate(r.date(ToDate));
    // A null subscriber code means the join to the working unit found nobody. When the second join
    // finds nobody either, the subscriber and agent cells stay empty and the subscription is still
    // listed.
    if (!r.isNull(HereSubCode)) {
      at(C::Subscriber) =
          joined({text(HereName), text(HereAdd1), text(HereAdd2), text(HereAdd3), text(HerePhone)}, " ,");
      at(C::AgentCode) = text(HereAgentCode);
      at(C::AgentName) = text(HereAgentName) + ", " + text(HereAgentLocation);
      at(C::AgentSerial) = text(HereAgentSerial);
    } else if (!r.isNull(ThereSubCode)) {
      // The unit is taken from characters 3 to 5 of the serial: SDKTM00005262 gives KTM. This
      // branch fills no agent serial number, because the query does not read one for it.
      at(C::Subscriber) =
          joined({text(ThereName), text(ThereAdd1), text(ThereAdd2), text(ThereAdd3), text(TherePhone)}, " ,");
      at(C::AgentCode) = text(ThereAgentCode);
      at(C::AgentName) = text(ThereAgentName);
    }
    at(C::Scheme) = text(SchemeName);
    at(C::Status) = r.integer(Status) == 1 ? QStringLiteral("Paused") : QStringLiteral("Live");
    at(C::Remarks) = text(Remarks);
    at(C::RegNo) = text(RegNo);
    at(C::CanvassedBy) = text(CanName);
    at(C::SubCode) = text(SubCode);
    // Rounded to two decimals: 12.346 becomes 1234.6, then 1235, then 12.35. A NULL leaves the
    // cell empty, so that it can be told from a paid amount of 0.
    if (!r.isNull(IncPaid)) at(C::Incentive) = std::round(text(IncPaid).toDouble() * 100) / 100;
    rows << row;
  }
  return rows;
}

namespace {

// Serves as the INSERT's column list and, through prefixed, as its SELECT list, which keeps the
// two in step. The created and modified columns are among them, so the older row's stamps are
// carried along.
const QString kSchemeColumns = QStringLiteral(
    "unit_code, sch_slno, sch_code, sch_sub_code, sch_from_date, sch_to_date, created_by, created_date,"
    " created_time, modified_by, modified_date, modified_time, sch_can_flag, sch_can_code, sch_can_name,"
    " sch_can_date, sch_reg_no, sch_inc_amt, sch_inc_paid, sch_cancel_flag, sch_pdt_code, sch_remarks, sch_status,"
    " sch_paid_amt, sch_chq_paid_amt, sch_pay_remarks, sch_dept, sch_old_scheme, sch_renewal, sch_event_code");

// Turns "a, b" with the alias o into "o.a, o.b". It splits at each comma, so the list may hold
// plain column names but no expressions with commas.
QString prefixed(const QString& columns, const QString& alias) {
  QStringList out;
  for (const QString& c : columns.split(',')) out << alias + "." + c.trimmed();
  return out.join(", ");
}

// Each key once, trimmed, in the order given (a list may repeat a row).
QList<QVariantList> distinctKeys(const QStringList& given) {
  // Case is ignored in the comparison but the first spelling is kept: " ab1" and "AB1" give the
  // one key ab1. Blank entries are dropped. Each key becomes a row of its own, ready for jsonRows.
  QList<QVariantList> keys;
  QSet<QString> seen;
  for (const QString& g : given) {
    const QString k = g.trimmed();
    if (k.isEmpty() || seen.contains(k.toUpper())) continue;
    seen.insert(k.toUpper());
    keys << QVariantList{k};
  }
  return keys;
}

// What a record run found to carry: the records' keys and their copy lines.
struct RecordsToCarry {
  // Serves the progress total, and includes records that turn out to be present or left out. It
  // can therefore be larger than the number of keys.
  int items = 0;  // the older records read
  QList<LineOpening> lines;
  QList<QVariantList> keys;
};

// The end every record run shares: the copy lines first (a missing series refuses the run before
// any record is written), then the records named by their keys, with one statement.
void carryRecords(YearRun& run, const RecordsToCarry& c, const TransferProgress& progress,
                  const std::function<void(const QString& keys)>& insertRecords) {
  if (progress) progress(0, c.items);
  // The returned counts are not used, since these runs count records and not copy lines. A line
  // that is already open does not keep its record from being written.
  openCopyLines(run.db, run.target, run.unit, c.lines, run.set.cutOver, run.session);
  if (!c.keys.isEmpty()) insertRecords(jsonRows(c.keys));
  if (progress) progress(c.items, c.items);
}

}  // namespace

// Carries the listed subscriptions, with the agent taken from the list and the other details from
// the older year's row. A serial that the older year does not hold for the working unit and
// product simply yields no row.
TransferOutcome transferSchemes(Db& db, const QList<ListedSubscription>& listed, const TransferProgress& progress,
                                const YearScope& scope) {
  YearRun run(db, scope);
  // Each serial once, with the agent of its first sheet row.
  QStringList serials;
  for (const ListedSubscription& l : listed) serials << l.serial;
  QList<QVariantList> keys = distinctKeys(serials);
  for (QVariantList& k : keys)
    for (const ListedSubscription& l : listed)
      if (l.serial.trimmed() == k[0].toString()) {
        // Adds the agent's code and serial number as the second and third values, which the three
        // columns of jsonTable below expect. The key is the first spelling given, trimmed, so a
        // listed row that equals it is always found.
        k << storedText(l.agentCode) << storedText(l.agentSerialNo);
        break;
      }
  return run.transaction([&](TransferOutcome& out) {
    if (keys.isEmpty()) return;
    struct Sub {
      QString serial, code, copyType, sub, agent, agentSerial;
      QDate from, to;
      bool present = false;
      QStringList products;
    };
    QList<Sub> subs;
    {
      // One query brings what the decisions below need. MIN settles on one copy type when a scheme
      // has several, and the products come as one text joined by commas. The block ends the reader
      // before the statements that write.
      BulkReader r(db,
                   "SELECT o.sch_slno, o.sch_code, o.sch_sub_code, o.sch_from_date, o.sch_to_date, k.agent, k.agent_sl,"
                   " (SELECT MIN(ct.copy_code) FROM " + run.t("copytypemaster") +
                       " ct WHERE ct.copy_scheme_code = o.sch_code),"
                       " EXISTS (SELECT 1 FROM " + run.t("circ_schemedet") +
                       " n WHERE n.unit_code = o.unit_code AND n.sch_slno = o.sch_slno),"
                       " (SELECT GROUP_CONCAT(DISTINCT x.sdet_pdt_code ORDER BY x.sdet_pdt_code SEPARATOR ',') FROM " +
                       run.t("circ_schemedetails") + " x WHERE x.sdet_sch_code = o.sch_code)"
                       " FROM " + jsonTable({"serial VARCHAR(100)", "agent VARCHAR(100)", "agent_sl VARCHAR(100)"}) +
                       " k JOIN " + run.o("circ_schemedet") +
                       " o ON o.sch_slno = k.serial WHERE o.unit_code = ? AND o.sch_pdt_code = ? ORDER BY o.sch_slno",
                   {jsonRows(keys), run.unit, run.product});
      while (r.next()) {
        Sub s;
        s.serial = r.text(0);
        s.code = r.text(1);
        s.sub = r.text(2);
        s.from = r.date(3);
        s.to = r.date(4);
        s.agent = r.text(5);
        s.agentSerial = r.text(6);
        s.copyType = r.text(7);
        s.present = r.integer(8) != 0;
        // "P1,P2" gives two products; a scheme without products gives an empty list and so no copy
        // lines.
        s.products = r.text(9).split(',', Qt::SkipEmptyParts);
        subs << s;
      }
    }
    RecordsToCarry c;
    c.items = int(subs.size());
    for (const Sub& s : subs) {
      // Tested before the copy type and the agent, so a subscription carried earlier counts as
      // already there even if it would now be refused.
      if (s.present) {
        ++out.alreadyThere;
        continue;
      }
      // Without a copy type no copy line can be formed; the subscription is named in the report
      // and the others go on.
      if (s.copyType.isEmpty()) {
        out.leftOut << s.serial + ": the scheme " + s.code + " has no copy type";
        continue;
      }
      if (s.agent.isEmpty()) {
        out.leftOut << s.serial + ": the subscriber " + s.sub + " has no agent in this year";
        continue;
      }
      // One line of 1 copy for each product of the scheme, with the subscription's serial as the
      // line's scheme code. A scheme of two products gives two lines but one key, and counts once
      // as transferred.
      for (const QString& p : s.products)
        c.lines << LineOpening{p, CopyLine{s.agent, s.agentSerial, s.copyType, s.sub, s.serial}, 1, s.from, s.to};
      c.keys << QVariantList{s.serial};
      ++out.transferred;
    }
    carryRecords(run, c, progress, [&](const QString& json) {
      // The keys carry only the serial, so unit and product are asked for again; otherwise a row
      // with the same serial elsewhere in the older table could come along.
      db.exec("INSERT INTO " + run.t("circ_schemedet") + " (" + kSchemeColumns + ") SELECT " +
                  prefixed(kSchemeColumns, "o") + " FROM " + jsonTable({"serial VARCHAR(100)"}) + " k JOIN " +
                  run.o("circ_schemedet") + " o ON o.sch_slno = k.serial WHERE o.unit_code = ? AND o.sch_pdt_code = ?",
              {json, run.unit, run.product});
    });
  });
}

// ---- Free copies

QList<QVariantList> olderFreeCopyListRows(Db& db, const QString& search, const WorkingYear& year) {
  // Unlike the scheme list, this one uses inner joins: a free copy whose subscriber, agent or
  // agent's account for the product is missing in this year does not appear.
  const YearTransferSettings set = YearTransferSettings::read();
  const QString cur = year.finDb;
  checkOlderSchema(db, set.oldSchema);
  // The percent signs are added after likeLiteral has handled the text, so they stay wildcards and
  // the text is found anywhere in the name, the first two address lines, the serial or the agent
  // code.
  const QString like = "%" + likeLiteral(search) + "%";
  BulkReader r(db,
               "SELECT f.free_slno, s.sub_name, s.sub_add1, s.sub_add2, f.free_start_date, f.free_end_flag,"
               " f.free_end_date, d.agent_code, a.agent_name, a.agent_location, f.free_copies, f.free_remarks,"
               " f.free_agent_serialno, f.free_bill FROM " + qualified(set.oldSchema, "circ_freedet") +
                   " f JOIN " + qualified(cur, "circ_subscribermaster") +
                   " s ON s.sub_code = f.free_sub_code AND s.unit_code = ? JOIN " + qualified(cur, "circ_agmaster") +
                   " a ON a.agent_slno = f.free_agent_serialno AND a.unit_code = ? JOIN " +
                   qualified(cur, "circ_agdetails") +
                   " d ON d.agent_serialno = f.free_agent_serialno AND d.agent_product_code = ? AND d.unit_code = ?"
                   " WHERE f.unit_code = ? AND f.free_pdt_code = ? AND f.free_disabled = 0 AND f.free_copies <> 0"
                   " AND (s.sub_name LIKE ? OR s.sub_add1 LIKE ? OR s.sub_add2 LIKE ? OR f.free_slno LIKE ?"
                   " OR f.free_agent_code LIKE ?) ORDER BY f.free_slno",
               {year.unit, year.unit, year.product, year.unit, year.unit, year.product, like, like, like, like, like});
  // Positions in the SELECT list above, which has another order than the sheet's columns.
  enum Field {
    Serial, SubName, SubAdd1, SubAdd2, StartDate, EndFlag, EndDate, AgentCode, AgentName, AgentLocation, Copies, Remarks,
    AgentSerial, Bill
  };
  namespace C = FreeCopyTransferCol;
  QList<QVariantList> rows;
  int n = 0;
  while (r.next()) {
    QVariantList row(C::BillableFree);
    const auto at = [&row](int column) -> QVariant& { return row[column - 1]; };
    at(C::SlNo) = QString::number(++n);
    at(C::Serial) = r.text(Serial);
    at(C::Subscriber) = r.text(SubName) + "," + r.text(SubAdd1) + ", " + r.text(SubAdd2);
    if (r.date(StartDate).isValid()) at(C::FromDate) = shortDate(r.date(StartDate));
    // The flag decides, not the date: with flag 0 the cell says Open even if an end date is
    // stored. An ended copy without a valid date leaves the cell empty.
    if (r.integer(EndFlag) == 0) at(C::ToDate) = QStringLiteral("Open");
    else if (r.date(EndDate).isValid()) at(C::ToDate) = shortDate(r.date(EndDate));
    at(C::AgentCode) = r.text(AgentCode);
    at(C::AgentName) = r.text(AgentName) + ",   " + r.text(AgentLocation);
    at(C::Copies) = r.integer(Copies);
    at(C::Remarks) = r.text(Remarks);
    at(C::AgentSerial) = r.text(AgentSerial);
    at(C::BillableFree) = r.text(Bill);
    rows << row;
  }
  return rows;
}

namespace {

// Besides unit_code, which is the working unit's.
const QString kFreeCopyColumns = QStringLiteral(
    "free_slno, free_sub_code, free_copies, free_start_date, free_end_flag, free_end_date, created_by,"
    " created_date, created_time, free_agent_code, free_agent_serialno, free_reg_no, free_remarks, free_bill,"
    " free_pdt_code, free_disabled");

}  // namespace

// Takes only serials: the agent comes from the older row itself, not from the list as it does for
// schemes.
TransferOutcome transferFreeCopies(Db& db, const QStringList& serials, const TransferProgress& progress,
                                   const YearScope& scope) {
  YearRun run(db, scope);
  const QList<QVariantList> keys = distinctKeys(serials);
  return run.transaction([&](TransferOutcome& out) {
    if (keys.isEmpty()) return;
    RecordsToCarry c;
    {
      // The test for a row already there goes by the serial alone, without the unit, so a serial
      // held by another unit in this year also counts as there.
      BulkReader r(db,
                   "SELECT o.free_slno, o.free_sub_code, o.free_copies, o.free_start_date, o.free_end_flag,"
                   " o.free_end_date, o.free_agent_code, o.free_agent_serialno, o.free_bill, o.free_pdt_code,"
                   " EXISTS (SELECT 1 FROM " + run.t("circ_freedet") + " n WHERE n.free_slno = o.free_slno) FROM " +
                       jsonTable({"serial VARCHAR(100)"}) + " k JOIN " + run.o("circ_freedet") +
                       " o ON o.free_slno = k.serial WHERE o.unit_code = ? AND o.free_pdt_code = ? ORDER BY o.free_slno",
                   {jsonRows(keys), run.unit, run.product});
      while (r.next()) {
        ++c.items;
        if (r.integer(10) != 0) {
          ++out.alreadyThere;
          continue;
        }
        // Only a free_bill of 1 makes the line billed; any other value gives the unbilled type.
        const QString copyType = r.integer(8) == 1 ? CopyTypeCode::BilledFree : CopyTypeCode::UnbilledFree;
        LineOpening l;
        l.product = r.text(9);
        l.line = CopyLine{r.text(6), r.text(7), copyType, r.text(1), r.text(0)};
        l.copies = r.toInt(2);
        l.start = r.date(3);
        // The end date is used only when the flag is 1. Otherwise l.end stays invalid, and
        // openCopyLines stages no end for the line.
        if (r.integer(4) == 1) l.end = r.date(5);
        c.lines << l;
        c.keys << QVariantList{r.text(0)};
        ++out.transferred;
      }
    }
    // The row goes to the working unit and keeps the older row's own stamps.
    carryRecords(run, c, progress, [&](const QString& json) {
      // The first value fills the unit in the select list, which stands before the JSON table; the
      // same unit then comes again for the WHERE.
      db.exec("INSERT INTO " + run.t("circ_freedet") + " (unit_code, " + kFreeCopyColumns + ") SELECT ?, " +
                  prefixed(kFreeCopyColumns, "o") + " FROM " + jsonTable({"serial VARCHAR(100)"}) + " k JOIN " +
                  run.o("circ_freedet") + " o ON o.free_slno = k.serial WHERE o.unit_code = ? AND o.free_pdt_code = ?",
              {run.unit, json, run.unit, run.product});
    });
  });
}

// ---- Other-sales orders

namespace {

// Unlike the free copies' list this one holds unit_code, so it is copied from the older row; the
// WHERE of the insert has already fixed it to the working unit.
const QString kOrderColumns = QStringLiteral(
    "unit_code, jx_code, jx_reg_no, jx_pdt_code, jx_sub_code, jx_can_by, jx_wel_by, jx_can_code, jx_wel_code,"
    " jx_start_date, jx_end_flag, jx_end_date, jx_copies, jx_remarks, jx_cancel_flag, jx_status, jx_copy_type,"
    " jx_can_date, jx_can_name, created_by, created_date, created_time");

}  // namespace

// Takes no list of keys: the orders of the working unit and product whose copies are not zero are
// all considered.
TransferOutcome transferOtherSaleOrders(Db& db, const TransferProgress& progress, const YearScope& scope) {
  YearRun run(db, scope);
  return run.transaction([&](TransferOutcome& out) {
    RecordsToCarry c;
    {
      // The subscriber is joined with a LEFT JOIN so that an order without one still comes back
      // and can be named in the report; an inner join would drop it silently.
      BulkReader r(db,
                   "SELECT o.jx_code, o.jx_pdt_code, o.jx_sub_code, o.jx_start_date, o.jx_end_flag, o.jx_end_date,"
                   " o.jx_copies, o.jx_copy_type, s.sub_code, s.sub_agent_code, s.sub_agent_serialno,"
                   " EXISTS (SELECT 1 FROM " + run.t("circ_jx") + " n WHERE n.jx_code = o.jx_code) FROM " +
                       run.o("circ_jx") + " o LEFT JOIN " + run.t("circ_subscribermaster") +
                       " s ON s.sub_code = o.jx_sub_code AND s.unit_code = ?"
                       " WHERE o.unit_code = ? AND o.jx_pdt_code = ? AND o.jx_copies <> 0 ORDER BY o.jx_code",
                   {run.unit, run.unit, run.product});
      while (r.next()) {
        ++c.items;
        const QString code = r.text(0);
        if (r.integer(11) != 0) {
          ++out.alreadyThere;
          continue;
        }
        // Column 8 is the subscriber's own code, which is null only when the join found no row.
        if (r.isNull(8)) {
          out.leftOut << code + ": the subscriber " + r.text(2) + " has no row in this year";
          continue;
        }
        // The agent is the one the subscriber has in this year, not one stored with the older
        // order.
        if (r.text(9).trimmed().isEmpty()) {
          out.leftOut << code + ": the subscriber " + r.text(2) + " has no agent in this year";
          continue;
        }
        if (r.text(7).trimmed().isEmpty()) {
          out.leftOut << code + ": the order has no copy type";
          continue;
        }
        LineOpening l;
        l.product = r.text(1);
        // The order's code goes in as the line's scheme code, as the serial does for schemes and
        // free copies, so two orders of one subscriber stay separate lines.
        l.line = CopyLine{r.text(9), r.text(10), r.text(7), r.text(2), code};
        l.copies = r.toInt(6);
        l.start = r.date(3);
        if (r.integer(4) == 1) l.end = r.date(5);
        c.lines << l;
        c.keys << QVariantList{code};
        ++out.transferred;
      }
    }
    carryRecords(run, c, progress, [&](const QString& json) {
      db.exec("INSERT INTO " + run.t("circ_jx") + " (" + kOrderColumns + ") SELECT " + prefixed(kOrderColumns, "o") +
                  " FROM " + jsonTable({"code VARCHAR(100)"}) + " k JOIN " + run.o("circ_jx") +
                  " o ON o.jx_code = k.code WHERE o.unit_code = ?",
              {json, run.unit});
    });
  });
}

// ---- Copy positions

TransferOutcome transferCopyPositions(Db& db, CopyPositions kind, const TransferProgress& progress,
                                      const YearScope& scope) {
  // Carries copy lines alone, with no record behind them. The switch adds conditions to a common
  // query, and each adds its one value after the unit and product already in the list.
  YearRun run(db, scope);
  QString filter;
  QVariantList p{run.unit, run.product};
  switch (kind) {
    case CopyPositions::SubscriberFree:
      // This kind and DefaultFree share a copy type and are told apart by the subscriber code:
      // DEF01 belongs there, S0012 here. Lines with a scheme code are kept out here, as are lines
      // with a blank subscriber code.
      filter = " AND agent_copy_type = ? AND agent_sub_code <> '' AND agent_sub_code NOT LIKE 'DEF%'"
               " AND agent_scheme_code = ''";
      p << CopyTypeCode::UnbilledFree;
      break;
    case CopyPositions::Sale:
      filter = " AND agent_copy_type = ?";
      p << CopyTypeCode::OwnSale;
      break;
    case CopyPositions::DefaultFree:
      filter = " AND agent_copy_type = ? AND agent_sub_code LIKE 'DEF%'";
      p << CopyTypeCode::UnbilledFree;
      break;
  }
  return run.transaction([&](TransferOutcome& out) {
    QList<LineOpening> lines;
    {
      // Lines whose current copies are zero or less are not read, so a line that has stopped is
      // not opened again.
      BulkReader r(db,
                   "SELECT agent_product_code, agent_code, agent_serialno, agent_copy_type, agent_sub_code,"
                   " agent_scheme_code, agent_current_copy FROM " + run.o("circ_ag_copy") +
                       " WHERE unit_code = ? AND agent_product_code = ? AND agent_current_copy > 0" + filter,
                   p, 2048);
      while (r.next()) {
        // No start or end is set, so openCopyLines opens the line at the cut-over with the older
        // year's current copies and stages no end.
        LineOpening l;
        l.product = r.text(0);
        l.line = CopyLine{r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)};
        l.copies = r.toInt(6);
        lines << l;
      }
    }
    const int items = int(lines.size());
    if (progress) progress(0, items);
    const OpenedLines opened = openCopyLines(db, run.target, run.unit, lines, run.set.cutOver, run.session);
    // These figures count lines, not records as in the transfers above; alreadyThere also includes
    // a line that came up twice in the older rows.
    out.transferred = opened.opened;
    out.alreadyThere = opened.alreadyThere;
    if (progress) progress(items, items);
  });
}

}  // namespace circ
