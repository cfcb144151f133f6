#include "schemes/core/SchemeLists.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "common/core/ListBlock.h"
#include "common/core/LongWork.h"
#include "common/core/ParallelReads.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "schemes/core/SchemeEnrolments.h"

namespace circ {

namespace {

QString contains(const QString& text) { return "%" + likeLiteral(text) + "%"; }

}  // namespace

QString SchemeListRow::nameAndAddress() const {
  return QStringList{subName, add1, add2, add3, phone}.join(" ,");
}

namespace {

// The list's statement without the stretch of serials it reads, and how each row reads back.
struct ListStatement {
  QString sql;  // ends before the stretch's condition and the order
  QVariantList params;
  QString serials;  // the listed unit's enrolments, for the stretches' bounds
  QString unit;
  bool callCentre = false;
  // The subscriber's agent serial in place of the agent's name and place, which are then found
  // here (agentsOfUnit): joined per row they cost the server a look-up an enrolment.
  bool agentsHere = false;
  // The scheme's code and the event code's weights in place of the scheme's names and the
  // event's name, and no join to the product's schemes: all found here (ListNames).
  bool namesHere = false;
  int agentWeightsAt = -1;  // with the agents found here, the server's weights of the agent serial
};

ListStatement listStatement(const SchemeListFilter& f, bool agentsHere, bool namesHere) {
  const WorkingYear& w = f.year;
  const QString y = w.finDb;
  const QString unit = f.unit.isEmpty() ? w.unit : f.unit;
  // The subscriber missing from the listed unit is looked for in the serial's unit, with its
  // agent's row for the working product; only a full match counts, as one row per enrolment.
  // The fields are read as columns bound to arrays (BulkReader), each text as the driver's UTF-8
  // bytes: a value fetched one call at a time costs more than the query itself on a unit of
  // 200,000 enrolments. What NULL means is decided here.
  QStringList fields{
      "d.sch_slno", "d.sch_sub_code", namesHere ? "d.sch_code" : "m.sch_name",
      namesHere ? weighedUnlessAscii("d.sch_code") : "m.sch_tmp_name", "d.sch_remarks", "d.sch_reg_no",
      "d.sch_can_name", "d.sch_event_code",
      namesHere ? weighedUnlessAscii("d.sch_event_code")
                : "(SELECT IFNULL(ev.event_name, '0') FROM " + qualified(y, "circ_event") +
                      " ev WHERE ev.event_code = d.sch_event_code LIMIT 1)",
      "d.sch_from_date", "d.sch_to_date", "d.sch_status = 1", "d.sch_renewal <> ''",
      "CAST(ROUND(d.sch_inc_paid, 2) AS CHAR)",
      "CASE WHEN s.sub_name IS NOT NULL THEN 1 WHEN s2.sub_code IS NOT NULL THEN 2 ELSE 0 END",
      "IFNULL(s.sub_name, s2.sub_name)", "IFNULL(s.sub_add1, s2.sub_add1)", "IFNULL(s.sub_add2, s2.sub_add2)",
      "IFNULL(s.sub_add3, s2.sub_add3)", "IFNULL(s.sub_phone, s2.sub_phone)",
      "IF(s.sub_name IS NOT NULL, s.sub_agent_code, g2.agent_code)",
      agentsHere ? "a2.agent_name" : "IF(s.sub_name IS NOT NULL, a.agent_name, a2.agent_name)",
      agentsHere ? "s.sub_agent_serialno" : "a.agent_location"};
  if (f.callCentre)
    fields << "cm.crm_scheme_slno" << "ist.status_name" << "fst.status_name" << "cm.crm_level IS NOT NULL AND cm.crm_level <> 1"
           << "irs.res_desc" << "frs.res_desc" << "cm.token_no";
  const int agentWeightsAt = agentsHere ? int(fields.size()) : -1;
  if (agentsHere) fields << weighedUnlessAscii("s.sub_agent_serialno");
  QString sql = "SELECT " + fields.join(", ");
  sql += " FROM " + qualified(y, "circ_schemedet") + " d";
  QVariantList p;
  const bool productJoined = f.byProductOfScheme && !namesHere;
  if (productJoined) sql += " JOIN " + qualified(y, "circ_schemedetails") + " sd ON sd.sdet_sch_code = d.sch_code";
  sql += " LEFT JOIN " + qualified(y, "circ_subscribermaster") + " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ?";
  p << unit;
  if (!agentsHere) {
    sql += " LEFT JOIN " + qualified(y, "circ_agmaster") + " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ?";
    p << unit;
  }
  if (!namesHere) sql += " LEFT JOIN " + qualified(y, "circ_schememaster") + " m ON m.sch_code = d.sch_code";
  sql += " LEFT JOIN (" + qualified(y, "circ_subscribermaster") + " s2 JOIN " + qualified(y, "circ_agmaster") +
         " a2 ON a2.agent_slno = s2.sub_agent_serialno AND a2.unit_code = s2.unit_code JOIN " +
         qualified(y, "circ_agdetails") +
         " g2 ON g2.agent_serialno = a2.agent_slno AND g2.unit_code = s2.unit_code AND g2.agent_product_code = ?)"
         " ON s.sub_name IS NULL AND s2.unit_code = SUBSTRING(d.sch_slno, 3, 3) AND s2.sub_code = d.sch_sub_code";
  p << w.product;
  if (f.callCentre) {
    const QString crm = Config::crmSchema();
    sql += " LEFT JOIN " + qualified(crm, "crm_master") +
           " cm ON cm.crm_scheme_slno = d.sch_slno AND cm.crm_scheme_code = d.sch_code AND d.unit_code = ?"
           " AND cm.crm_init_entry_status IN ('S00000020', 'S00000021', 'S00000014')"
           " LEFT JOIN " +
           qualified(crm, "crm_trans") +
           " ct ON ct.trans_token_no = cm.token_no AND ct.unit_code = ? AND ct.trans_level = 1"
           " AND ct.trans_entry_status IN ('S00000020', 'S00000021')"
           " LEFT JOIN " +
           qualified(crm, "crm_response") + " irs ON irs.res_code = cm.crm_init_res_code LEFT JOIN " +
           qualified(crm, "crm_response") + " frs ON frs.res_code = cm.crm_res_code LEFT JOIN " +
           qualified(crm, "crm_status") + " ist ON ist.status_code = ct.trans_entry_status LEFT JOIN " +
           qualified(crm, "crm_status") + " fst ON fst.status_code = cm.crm_entry_status";
    // The level-1 transactions are those of the user's own unit, whichever unit is listed.
    p << unit << w.unit;
  }
  sql += " WHERE d.unit_code = ? AND d.sch_cancel_flag = 0";
  p << unit;
  if (productJoined) {
    sql += " AND sd.sdet_pdt_code = ?";
    p << w.product;
  } else if (!f.byProductOfScheme) {
    sql += " AND d.sch_pdt_code = ?";
    p << w.product;
  }
  if (f.slipsOnly) sql += " AND d.sch_slip = 1";
  auto where = [&](const QString& cond, const QVariant& v) {
    sql += " AND " + cond;
    p << v;
  };
  if (!f.subCode.isEmpty()) where("s.sub_code LIKE ?", contains(f.subCode));
  if (!f.subName.isEmpty()) where("s.sub_name LIKE ?", contains(f.subName));
  if (!f.schemeCode.trimmed().isEmpty()) where("d.sch_code LIKE ?", contains(f.schemeCode.trimmed()));
  if (!f.serial.trimmed().isEmpty()) where("d.sch_slno LIKE ?", contains(f.serial.trimmed()));
  if (!f.agentCode.trimmed().isEmpty()) where("s.sub_agent_code = ?", f.agentCode.trimmed());
  if (!f.eventCode.trimmed().isEmpty()) where("d.sch_event_code = ?", f.eventCode.trimmed());
  if (!f.canvasCode.trimmed().isEmpty()) where("d.sch_can_code = ?", f.canvasCode.trimmed());
  if (f.avoidPaused) sql += " AND d.sch_status <> 1";
  if (f.pausedAlone) sql += " AND d.sch_status = 1";
  if (f.byStart) {
    where("d.sch_from_date >= ?", sqlDate(f.startFrom));
    where("d.sch_from_date <= ?", sqlDate(f.startTo));
  }
  if (f.byEnd) {
    where("d.sch_to_date >= ?", sqlDate(f.endFrom));
    where("d.sch_to_date <= ?", sqlDate(f.endTo));
  }
  return {sql, p, qualified(y, "circ_schemedet"), unit, f.callCentre, agentsHere, namesHere, agentWeightsAt};
}

// The small tables' names of the list, read once for all its stretches and found by the codes
// as the server's joins found them: joined per row they cost the server a look-up each an
// enrolment.
struct ListNames {
  struct Scheme {
    QString name, tmpName;
  };
  QHash<QByteArray, Scheme> schemes;
  // How many rows of the product's schemes (circ_schemedetails) name each scheme: the join to
  // them listed an enrolment once for each, and not at all without one.
  QHash<QByteArray, int> productRows;
  QHash<QByteArray, QString> events;  // "0" for an event without a name
};

QString textOf(QByteArrayView v) { return v.isEmpty() ? QString() : QString::fromUtf8(v); }

// Null where a plain ASCII code is not weighed as serverCodeKey weighs it (another collation):
// the list then joins the tables.
std::shared_ptr<const ListNames> listNames(Db& db, const SchemeListFilter& f) {
  const WorkingYear& w = f.year;
  auto names = std::make_shared<ListNames>();
  SmallTableKeys keyOf;
  {
    BulkReader q(db, "SELECT " + codeWithWeights("sch_code") + ", sch_name, sch_tmp_name FROM " +
                         qualified(w.finDb, "circ_schememaster"));
    while (q.next()) names->schemes.insert(keyOf(q, 0), {textOf(q.bytes(2)), textOf(q.bytes(3))});
  }
  if (f.byProductOfScheme) {
    // Grouped as the server compares the codes: each group the rows one enrolment's code meets.
    BulkReader q(db, "SELECT " + codeWithWeights("sdet_sch_code") + ", COUNT(*) FROM " +
                         qualified(w.finDb, "circ_schemedetails") + " WHERE sdet_pdt_code = ? GROUP BY sdet_sch_code",
                 {w.product});
    while (q.next()) names->productRows.insert(keyOf(q, 0), int(q.integer(2)));
  }
  {
    BulkReader q(db, "SELECT " + codeWithWeights("event_code") + ", IFNULL(event_name, '0') FROM " +
                         qualified(w.finDb, "circ_event"));
    while (q.next()) names->events.insert(keyOf(q, 0), textOf(q.bytes(2)));
  }
  if (!keyOf.alike()) return nullptr;
  return names;
}

// The texts many rows repeat (scheme, agent, place, event) are kept once: a list of a whole unit
// holds them in every row. Looked up by the driver's bytes, so a text met again costs neither a
// conversion nor a copy.
class SharedTexts {
 public:
  QString operator()(QByteArrayView v) {
    if (v.isEmpty()) return {};
    // The look-up key borrows the driver's bytes; a text kept owns its own.
    const auto it = texts_.constFind(QByteArray::fromRawData(v.data(), v.size()));
    if (it != texts_.cend()) return it.value();
    QString t = QString::fromUtf8(v);
    texts_.insert(v.toByteArray(), t);
    return t;
  }

 private:
  QHash<QByteArray, QString> texts_;
};

// The rows of one stretch of serials: `range` (with its values) narrows the statement.
// `agentSerials`: with the agents found here, each row's subscriber's agent serial as the server
// compares it (serverCodeKey).
// `emptySerials`: the stretch holds the enrolments without a serial.
// `names`: the small tables' names, where the statement leaves them to be found here.
QList<SchemeListRow> readStretch(Db& db, const ListStatement& s, const QString& range, const QVariantList& bounds,
                                 QList<QByteArray>& agentSerials, bool emptySerials, const ListNames* names,
                                 bool byProductOfScheme) {
  // A stretch is ordered by the serial's key, which orders as the serial does (the empty
  // serials first, in the order entered, as the index keeps them): its index reads the stretch
  // in order, without sorting the whole unit. The stretch of the empty serials names the row as
  // well: the server may sort it rather than read it along the index, and a sort keeps no order
  // among equal keys (the other stretches' keys are all different). One reading puts its empty
  // serials in that order too.
  BulkReader q(db,
               s.sql + range +
                   (range.isEmpty()  ? " ORDER BY d.sch_slno, d.sch_row_id"
                    : emptySerials ? " ORDER BY d.sch_serial_key, d.sch_row_id"
                                   : " ORDER BY d.sch_serial_key"),
               s.params + bounds);
  QList<SchemeListRow> out;
  SharedTexts shared;
  // Field positions of the texts; the shared ones repeat over many rows.
  struct Field {
    QString SchemeListRow::*member;
    int at;
    bool shared;
  };
  static constexpr Field kHead[] = {{&SchemeListRow::serial, 0, false},  {&SchemeListRow::subCode, 1, false},
                                    {&SchemeListRow::remarks, 4, true},  {&SchemeListRow::regNo, 5, false},
                                    {&SchemeListRow::canName, 6, true},  {&SchemeListRow::eventCode, 7, true}};
  static constexpr Field kFound[] = {{&SchemeListRow::subName, 15, false},  {&SchemeListRow::add1, 16, true},
                                     {&SchemeListRow::add2, 17, true},      {&SchemeListRow::add3, 18, true},
                                     {&SchemeListRow::phone, 19, false},    {&SchemeListRow::agentCode, 20, true},
                                     {&SchemeListRow::agentName, 21, true}};
  auto text = [&q](int i) { return QString::fromUtf8(q.bytes(i)); };
  std::optional<FoundByCode<ListNames::Scheme>> schemeOf;
  std::optional<FoundByCode<int>> productRowsOf;
  std::optional<FoundByCode<QString>> eventOf;
  if (names) {
    schemeOf.emplace(names->schemes);
    productRowsOf.emplace(names->productRows);
    eventOf.emplace(names->events);
  }
  const auto weighed = [&q](int c) { return q.isNull(c) ? QByteArrayView() : q.bytes(c); };
  while (q.next()) {
    int copies = 1;
    if (names && byProductOfScheme) {
      const int* n = (*productRowsOf)(q.bytes(2), weighed(3));
      if (!n) continue;
      copies = *n;
    }
    SchemeListRow r;
    auto put = [&](const Field& f) { r.*f.member = f.shared ? shared(q.bytes(f.at)) : text(f.at); };
    for (const Field& f : kHead) put(f);
    if (names) {
      if (const ListNames::Scheme* m = (*schemeOf)(q.bytes(2), weighed(3))) {
        r.schemeName = m->name;
        r.tmpName = m->tmpName;
      }
      if (!r.eventCode.isEmpty())
        if (const QString* e = (*eventOf)(q.bytes(7), weighed(8))) r.eventName = *e;
    } else {
      r.schemeName = shared(q.bytes(2));
      r.tmpName = shared(q.bytes(3));
      if (!r.eventCode.isEmpty()) r.eventName = shared(q.bytes(8));
    }
    r.from = q.date(9);
    r.to = q.date(10);
    r.paused = q.integer(11) == 1;
    r.renewed = q.integer(12) == 1;
    if (const QByteArrayView paid = q.bytes(13); !paid.isEmpty()) r.incPaid = paid.toDouble();
    const qint64 found = q.integer(14);
    r.found = found == 1 ? SchemeListRow::Found::Here
              : found == 2 ? SchemeListRow::Found::SerialUnit
                           : SchemeListRow::Found::None;
    if (r.found != SchemeListRow::Found::None) {
      for (const Field& f : kFound) put(f);
      if (r.found == SchemeListRow::Found::Here && !s.agentsHere) r.agentLocation = shared(q.bytes(22));
    }
    if (s.agentsHere)
      agentSerials << (r.found == SchemeListRow::Found::Here ? serverCodeKey(q.bytes(22), weighed(s.agentWeightsAt))
                                                             : QByteArray());
    if (s.callCentre && !q.bytes(23).isEmpty()) {
      r.crm = true;
      r.initialStatus = shared(q.bytes(24));
      if (q.integer(26) == 1) r.finalStatus = shared(q.bytes(25));
      r.initialResponse = shared(q.bytes(27));
      r.finalResponse = shared(q.bytes(28));
      r.token = text(29);
    }
    // One row for each of the product's scheme rows its scheme meets, as the join gave them.
    for (int i = 1; i < copies; ++i) {
      out << r;
      if (s.agentsHere) agentSerials << agentSerials.back();
    }
    out << std::move(r);
  }
  return out;
}

// The listed unit's agents (name and place) by their serial as the server compares serials
// (serverCodeKey; the list finds its agents here only where the small tables' codes showed the
// collation serverCodeKey weighs plain ASCII by).
using AgentsOfUnit = QHash<QByteArray, std::pair<QString, QString>>;
AgentsOfUnit agentsOfUnit(Db& db, const SchemeListFilter& f, const QString& unit) {
  AgentsOfUnit out;
  SharedTexts shared;
  SmallTableKeys keyOf;
  BulkReader q(db, "SELECT " + codeWithWeights("agent_slno") + ", agent_name, agent_location FROM " +
                       qualified(f.year.finDb, "circ_agmaster") + " WHERE unit_code = ?",
               {unit});
  while (q.next()) out.insert(keyOf(q, 0), {shared(q.bytes(2)), shared(q.bytes(3))});
  return out;
}

// The unit's serials the stretches' bounds are taken from, in the server's order, and how many
// serials the unit holds.
struct SerialSample {
  std::vector<char> bytes;
  std::vector<qsizetype> at{0};  // where each serial starts in `bytes`, and where the last ends
  qint64 serials = 0;
  qsizetype size() const { return qsizetype(at.size()) - 1; }
  QString key(qsizetype i) const {
    return QString::fromUtf8(bytes.data() + at[size_t(i)], at[size_t(i) + 1] - at[size_t(i)]);
  }
};

// The serials of the rows at `sampled` row ids spread evenly over the table, ordered by the
// server: reading every serial of a large unit along its index (its bounds taken at their places)
// held the stretches back a fifth of their time. A table of few row ids, or a unit of few of the
// sampled rows, has all its serials read along the index, and the bounds are the serials' own
// places.
SerialSample unitSerials(Db& db, const ListStatement& whole, int sampled) {
  SerialSample out;
  const auto read = [&out](BulkReader& q) {
    out.bytes.clear();
    out.at.assign(1, 0);
    while (q.next()) {
      const QByteArrayView k = q.bytes(0);
      out.bytes.insert(out.bytes.end(), k.begin(), k.end());
      out.at.push_back(qsizetype(out.bytes.size()));
    }
  };
  sampled = std::max(sampled, 1);
  qint64 first = 0, last = -1;
  {
    BulkReader q(db, "SELECT MIN(sch_row_id), MAX(sch_row_id) FROM " + whole.serials);
    if (q.next() && !q.isNull(0)) {
      first = q.integer(0);
      last = q.integer(1);
    }
  }
  const qint64 span = last - first + 1;
  if (span > 4 * qint64(sampled)) {
    // A row at a scattered place within each stretch of row ids: rows at even steps could all
    // fall on one kind of enrolment that the table holds at such steps (one in ten of another unit's).
    QStringList ids;
    quint64 scatter = 0x9E3779B97F4A7C15ull;
    for (qint64 j = 0; j < sampled; ++j) {
      scatter = scatter * 6364136223846793005ull + 1442695040888963407ull;
      const qint64 from = first + span * j / sampled, to = first + span * (j + 1) / sampled;
      ids << QString::number(from + qint64((scatter >> 33) % quint64(to - from)));
    }
    BulkReader q(db,
                 "SELECT sch_serial_key FROM " + whole.serials + " FORCE INDEX (PRIMARY) WHERE sch_row_id IN (" +
                     ids.join(',') + ") AND unit_code = ? AND sch_serial_key IS NOT NULL ORDER BY sch_serial_key",
                 {whole.unit});
    read(q);
    if (out.size() >= std::max(sampled / 20, 1)) {
      out.serials = out.size() * span / sampled;
      return out;
    }
  }
  BulkReader q(db, "SELECT sch_serial_key FROM " + whole.serials +
                       " WHERE unit_code = ? AND sch_serial_key IS NOT NULL ORDER BY sch_serial_key",
               {whole.unit});
  read(q);
  out.serials = out.size();
  return out;
}

}  // namespace

QList<SchemeListRow> schemeListRows(Db& db, const SchemeListFilter& f) {
  const std::shared_ptr<const ListNames> names = listNames(db, f);
  const ListStatement whole = listStatement(f, false, names != nullptr);
  const int perStretch = std::max(f.rowsPerStretch, 1);
  // A large unit is read in stretches of serials at once, each on a connection of its own: the
  // server's joins for 200,000 enrolments take seconds on one connection. The bounds split the
  // unit's serials about evenly (unitSerials); a stretch starts at its bound and ends before the
  // next one, so every enrolment is in exactly one. A range of dates reads its few enrolments through the dates'
  // index, in one reading.
  const bool narrow = f.byStart || f.byEnd;
  const SerialSample sample = narrow ? SerialSample{} : unitSerials(db, whole, f.serialsSampled);
  const int stretches = int(std::clamp<qint64>(std::min<qint64>(sample.serials / perStretch, sample.size()), 1,
                                               kPooledReadConnections + 1));
  // A unit read in stretches finds its agents here, read beside the stretches.
  const ListStatement s = stretches > 1 && names ? listStatement(f, true, true) : whole;
  QStringList bounds;  // rising, as the server orders them
  for (int i = 1; i < stretches; ++i) bounds << sample.key(sample.size() * i / stretches);
  std::vector<QList<SchemeListRow>> parts(size_t(bounds.size()) + 1);
  std::vector<QList<QByteArray>> agentSerials(parts.size());
  AgentsOfUnit agents;
  std::vector<DbRead> reads;
  for (qsizetype i = 0; i <= bounds.size(); ++i) {
    QString range;
    QVariantList values;
    if (i > 0) {
      range += " AND d.sch_serial_key >= ?";
      values << bounds[i - 1];
    }
    if (i < bounds.size()) {
      range += i == 0 ? " AND (d.sch_serial_key < ? OR d.sch_serial_key IS NULL)" : " AND d.sch_serial_key < ?";
      values << bounds[i];
    }
    // The agents are read after the first stretch on its connection: a reading of their own
    // would keep the last stretch waiting for a connection.
    reads.push_back([&, i, range, values](Db& on) {
      parts[size_t(i)] = readStretch(on, s, range, values, agentSerials[size_t(i)], i == 0, names.get(), f.byProductOfScheme);
      if (i == 0 && s.agentsHere) agents = agentsOfUnit(on, f, s.unit);
    });
  }
  runReadsAtOnce(db, reads);
  // Each stretch's agents are found on a thread of its own: one thread over 200,000 rows takes a
  // tenth of a second.
  if (s.agentsHere) {
    const auto findAgents = [&](size_t i) {
      QList<SchemeListRow>& part = parts[i];
      for (qsizetype r = 0; r < part.size(); ++r) {
        if (part[r].found != SchemeListRow::Found::Here) continue;
        // An agent not found leaves the name and place empty, as the join did.
        const auto it = agents.constFind(agentSerials[i][r]);
        if (it == agents.cend()) continue;
        part[r].agentName = it->first;
        part[r].agentLocation = it->second;
      }
      agentSerials[i] = {};
    };
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < parts.size(); ++i) threads.emplace_back(findAgents, i);
    findAgents(0);
  }
  if (parts.size() == 1) return std::move(parts[0]);
  qsizetype total = 0;
  for (const auto& p : parts) total += p.size();
  QList<SchemeListRow> out;
  out.reserve(total);
  for (auto& p : parts) {
    for (SchemeListRow& r : p) out << std::move(r);
    p = {};
  }
  return out;
}

std::shared_ptr<SheetRows> schemeListBlock(const QList<SchemeListRow>& rows, int columns, const ReportSheet& sample,
                                           int sampleRow, const SchemeListCells& cells, int rowsPerPiece) {
  // A unit's rows are made into blocks a piece each on threads at once and shown end to end:
  // one thread takes seconds over 200,000 rows. Each block takes its looks from the sample here,
  // so every block has the same looks.
  const qsizetype pieces = std::clamp<qsizetype>(rows.size() / std::max(rowsPerPiece, 1), 1, kPooledReadConnections + 1);
  std::vector<std::shared_ptr<ListBlock>> blocks;
  std::vector<int> looks;
  for (qsizetype i = 0; i < pieces; ++i) {
    blocks.push_back(std::make_shared<ListBlock>(columns));
    looks.push_back(blocks.back()->addRowKindLike(sample, sampleRow));
  }
  auto fill = [&](qsizetype piece) {
    ListBlock& block = *blocks[size_t(piece)];
    const qsizetype first = rows.size() * piece / pieces, last = rows.size() * (piece + 1) / pieces;
    for (qsizetype i = first; i < last; ++i) {
      block.startRow(looks[size_t(piece)]);
      const QVariantList v = cells(rows[i], int(i + 1));
      for (int c = 0; c < v.size() && c < columns; ++c) {
        const QVariant& value = v[c];
        if (value.isNull()) continue;
        if (value.typeId() == QMetaType::Double) block.number(c + 1, value.toDouble());
        else block.text(c + 1, value.toString());
      }
    }
    block.finish();
  };
  {
    std::vector<std::jthread> threads;
    for (qsizetype i = 1; i < pieces; ++i) threads.emplace_back(fill, i);
    fill(0);
  }
  auto chained = std::make_shared<ChainedRows>();
  for (auto& b : blocks) chained->add(std::move(b));
  return chained;
}

LookupRequest schemeListAgentLookup(const WorkingYear& year, const QString& unit, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT g.agent_code, a.agent_name, a.agent_slno FROM " + qualified(year.finDb, "circ_agmaster") +
          " a JOIN " + qualified(year.finDb, "circ_agdetails") +
          " g ON g.agent_serialno = a.agent_slno WHERE g.agent_product_code = ? AND g.unit_code = ?";
  r.params = {year.product, unit};
  if (!typed.isEmpty()) {
    r.sql += " AND (g.agent_code LIKE ? OR a.agent_name LIKE ?)";
    r.params << contains(typed) << contains(typed);
  }
  r.sql += " ORDER BY g.agent_code";
  r.displayFields = 3;
  r.title = "Agents";
  r.formWidth = 5000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}};
  return r;
}

LookupRequest schemeListSchemeLookup(const WorkingYear& year, const QString& typed, bool anyProduct) {
  LookupRequest r;
  r.sql = "SELECT sch_code, sch_name FROM " + qualified(year.finDb, "circ_schememaster") + " WHERE 1 = 1";
  if (!anyProduct) {
    r.sql += " AND sch_pdt_code = ?";
    r.params << year.product;
  }
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND sch_name LIKE ?";
    r.params << contains(typed.trimmed());
  }
  r.sql += " ORDER BY sch_name";
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  return r;
}

LookupRequest schemeListSubscriberLookup(const WorkingYear& year, const QString& unit, const QString& agentCode,
                                         const QString& typed, bool ofProduct) {
  LookupRequest r;
  r.sql = "SELECT sub_code, sub_name, CONCAT(IFNULL(sub_add1, ''), ',', IFNULL(sub_add2, ''), ',', IFNULL(sub_add3, ''))"
          " FROM " +
          qualified(year.finDb, "circ_subscribermaster") + " WHERE unit_code = ?";
  r.params = {unit};
  if (ofProduct) {
    r.sql += " AND sub_pdt_code = ?";
    r.params << year.product;
  }
  if (!typed.isEmpty()) {
    r.sql += " AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?)";
    r.params << contains(typed) << contains(typed) << contains(typed);
  }
  if (!agentCode.trimmed().isEmpty()) {
    r.sql += " AND sub_agent_code = ?";
    r.params << agentCode.trimmed();
  }
  r.sql += " ORDER BY sub_code";
  r.displayFields = 3;
  r.title = "Subscriber";
  r.formWidth = 11500;
  r.columns = {{1700, "Code"}, {2800, "Agent Name"}, {8000, "Address"}};
  return r;
}

LookupRequest schemeListEventLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT event_code, event_name, event_from, event_to FROM " + qualified(year.finDb, "circ_event") +
          " ORDER BY event_code";
  r.displayFields = 4;
  r.title = "Event";
  r.formWidth = 8500;
  r.columns = {{1500, "Code"}, {4000, "Name"}, {1500, "From"}, {1500, " To"}};
  return r;
}

LookupRequest canvasserAgentLookup(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT g.agent_code, a.agent_name, a.agent_slno, a.agent_location,"
          " CONCAT(IFNULL(a.agent_add1, ''), ',', IFNULL(a.agent_add2, ''), ',', IFNULL(a.agent_add3, '')) FROM " +
          qualified(year.finDb, "circ_agmaster") + " a JOIN " + qualified(year.finDb, "circ_agdetails") +
          " g ON g.agent_serialno = a.agent_slno WHERE g.agent_product_code = ? AND g.unit_code = ?"
          " AND g.agent_disabled = 0";
  r.params = {year.product, year.unit};
  if (!typed.isEmpty()) {
    r.sql += " AND (g.agent_code LIKE ? OR a.agent_name LIKE ? OR a.agent_location LIKE ? OR a.agent_add1 LIKE ?)";
    for (int i = 0; i < 4; ++i) r.params << contains(typed);
  }
  r.sql += " ORDER BY g.agent_code";
  r.displayFields = 5;
  r.title = "Agents";
  r.formWidth = 12000;
  r.columns = {{700, "Code"}, {2800, "Agent Name"}, {2000, "Serialno"}, {1500, "Location"}, {6000, "Address"}};
  return r;
}

LookupRequest canvasserStaffLookup(const WorkingYear& year, const QString& typed, bool activeOnly) {
  const QString hr = year.hrDb.isEmpty() ? Config::hrSchema() : year.hrDb;
  LookupRequest r;
  r.sql = "SELECT CONCAT(e.emp_code_char, e.emp_code), e.emp_name, dp.dept_name, dg.desig_name, cm.comp_name,"
          " um.unit_name, e.emp_slno FROM " +
          qualified(hr, "hr_employee") + " e LEFT JOIN " + qualified(hr, "hr_department") +
          " dp ON dp.dept_code = e.emp_dept_code AND dp.comp_code = 'ZQ' LEFT JOIN " +
          qualified(hr, "hr_designation") + " dg ON dg.desig_code = e.emp_desig_code AND dg.comp_code = 'ZQ' LEFT JOIN " +
          qualified(year.masterDb, "acc_companymaster") + " cm ON cm.comp_code = e.comp_code LEFT JOIN " +
          qualified(year.masterDb, "unitmaster") + " um ON um.unit_code = e.emp_unit_code";
  r.sql += activeOnly ? " WHERE e.emp_disable = 0" : " WHERE 1 = 1";
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND e.emp_name LIKE ?";
    r.params << contains(typed.trimmed());
  }
  r.sql += " ORDER BY e.emp_name";
  r.displayFields = 7;
  r.title = "Provider";
  r.formWidth = 14000;
  r.columns = {{1000, "Code"}, {3000, "Name"}, {2000, ""}, {3000, ""}, {3000, ""}, {2000, ""}, {2000, ""}};
  return r;
}

bool printSchemeSlips(const ReportSheet& sheet, QString* path) {
  using namespace PrnMarker;
  PrnReport out(QStringLiteral("sch"));
  auto cell = [&](int row, int col, int width) { return PadText(sheet.text(row, col), width, QStringLiteral("L")); };
  auto blank = [&](int n) {
    for (int i = 0; i < n; ++i) out.emptyLine();
  };
  namespace E = ExpiryCol;
  runLongWork([&](BuildControl& control) {
    for (int r = 2; r <= sheet.rowCount() && !sheet.text(r, E::Serial).isEmpty(); ++r) {
      control.stopIfAsked();
      blank(7);
      for (int c = E::SlipName; c <= E::SlipPhone; ++c)
        out.line(QString(50, ' ') + DoubleStrikeOn + cell(r, c, 30) + DoubleStrikeOff);
      blank(11);
      out.line(QString(45, ' ') + DoubleStrikeOn + EmphasisedOn + CondensedOn + cell(r, E::Scheme, 30) +
               DoubleStrikeOff + EmphasisedOff + CondensedOff);
      blank(1);
      out.line(QString(7, ' ') + CondensedOn + EmphasisedOn + DoubleStrikeOn + cell(r, E::ToDate, 20) + EmphasisedOff +
               DoubleStrikeOff + CondensedOff);
      blank(10);
      out.line(QStringLiteral("Regn No : ") + DoubleStrikeOn + cell(r, E::Code, 20) + QStringLiteral("SL No : ") +
               cell(r, E::SlNo, 20) + DoubleStrikeOff);
      blank(35);
    }
  });
  if (path) *path = out.path();
  if (!out.save()) {
    info(kPrintFailedText);
    return false;
  }
  return handToSpooler(out.path());  // says so itself when it fails
}

}  // namespace circ
