#include "schemes/core/SchemeCollections.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <tuple>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/TextIndex.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "schemes/core/SchemeEnrolments.h"

namespace circ {

namespace {

// The 27 receipt columns every source gives, in this order. This system's accounts receipts keep
// no print mark: their branch gives 0 in its place.
const QStringList kReceiptColumns{
    "unit_code",     "grec_no",       "grec_date",      "grec_party_name",  "grec_party_add1", "grec_party_add2",
    "grec_party_add3", "grec_scheme_code", "grec_amount", "grec_pay_type",    "grec_chq_type",   "grec_chqddno",
    "grec_chqdddate", "grec_bank_code", "grec_cancel_flag", "created_by",      "created_date",    "created_time",
    "modified_by",   "modified_date", "modified_time",  "grec_remarks",     "grec_print_flag", "grec_sub_code",
    "grec_sch_code", "grec_pdt_code", "grec_schemedet_code"};
// Which of them are texts: rows alike under the text columns' collation are alike.
bool isTextColumn(const QString& c) {
  static const QSet<QString> other{"grec_date",  "grec_amount", "grec_pay_type", "grec_chq_type",  "grec_chqdddate",
                                   "grec_cancel_flag", "created_by", "created_date", "created_time", "modified_by",
                                   "modified_date", "modified_time", "grec_print_flag"};
  return !other.contains(c);
}

// One source of receipts: its table, whether it is an accounts table (keyed by company too), its
// kind ("R" a receipt, "P" a pending post-dated cheque) and what else a counted row meets.
struct Branch {
  QString table, kind, condition;
  bool printMark = true, accounts = false;
};

QList<Branch> branchesOf(Db& db, const ReceiptSources& sources, const WorkingYear& year) {
  QList<Branch> out{{qualified(year.finDb, "circ_genreceipt"), "R", {}, true, false}};
  const QString dis = sources.undishonouredOnly ? QStringLiteral(" AND grec_dis_flag = 0") : QString();
  for (const QString& s : accountsSchemas(db, sources.receipts, "acc_genreceipt", year).schemas)
    out.append({qualified(s, "acc_genreceipt"), "R", dis, false, true});
  for (const QString& s : accountsSchemas(db, sources.postDated, "acc_pd_genreceipt", year).schemas)
    out.append({qualified(s, "acc_pd_genreceipt"), "P", " AND grec_transfer_flag = 0", true, true});
  return out;
}

// Codes as the server's text columns tell them apart (without regard to case or trailing blanks),
// from the driver's bytes: plain ASCII folded here, anything else through codeKey.
std::string foldedKey(QByteArrayView v) {
  qsizetype n = v.size();
  while (n > 0 && v[n - 1] == ' ') --n;
  std::string out(v.data(), size_t(n));
  for (char& ch : out) {
    if (uchar(ch) >= 0x80) return codeKey(QString::fromUtf8(v)).toUtf8().toStdString();
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  }
  return out;
}

// Small numbers for the folded codes, so that keys of many rows are a few integers.
class Codes {
 public:
  int of(QByteArrayView v) { return int(index_.id(foldedKey(v))); }
  // -1 for a code never seen (it matches nothing).
  int find(const QString& v) const { return find(QByteArrayView(v.toUtf8())); }
  int find(QByteArrayView v) const { return int(index_.find(foldedKey(v))); }

 private:
  TextIndex index_;
};

// A receipt number as the identity of rows that may be alike: its folded text hashed (rows whose
// numbers share a hash are compared whole, so a clash costs a comparison, never a figure).
quint64 numberHash(QByteArrayView v) {
  const std::string f = foldedKey(v);
  quint64 h = 1469598103934665603ULL;
  for (const char ch : f) h = (h ^ uchar(ch)) * 1099511628211ULL;
  return h;
}

// A receipt row that may stand alike in another row (one of its kind, unit and number): its key,
// and where its unit, company and number stand as stored, to read it whole again.
struct ReceiptRow {
  int kind, unit, branch;
  int schemedet, sub, scheme, payType;
  Money amount;
  quint32 raw;
  quint8 unitLength, companyLength, numberLength;
};

// A sum of receipts: kind, unit, enrolment, subscriber, scheme and pay type.
struct SumKey {
  int kind, unit, schemedet, sub, scheme, payType;
  bool operator==(const SumKey&) const = default;
};

// An enrolment of the set as the join needs it: its row key, payments, and where its unit,
// enrolment number, scheme, subscriber and receipt unit stand as read (-1: null).
struct EnrolmentRow {
  QString key;
  Money cashPaid, chequePaid;
  bool collects = false;
  std::array<qint32, 5> at{}, length{};
};
enum EnrolmentCode { kUnit, kSerial, kScheme, kSubscriber, kReceiptUnit };
// A large set's enrolments are read in up to this many stretches at once, each of this many row
// numbers at least.
constexpr int kEnrolmentStretches = 3;
constexpr qint64 kEnrolmentStretchRows = 20000;

// The enrolments of `set` with the key and the join's columns, into `rows` (codes as read into `raw`).
void readEnrolmentRows(Db& db, const SchemeEnrolments& set, const SqlPart& key, const CollectionJoin& join,
                       const SqlPart& narrowed, std::vector<EnrolmentRow>& rows, std::vector<char>& raw) {
  SqlPart from = set.from({}, narrowed.sql);
  from.params << narrowed.params;
  SqlPart en{"SELECT " + key.sql + ", d.unit_code, d.sch_slno, d.sch_code, d.sch_sub_code, d.sch_paid_amt,"
                 " d.sch_chq_paid_amt",
             key.params};
  if (!join.receiptUnitOf.isEmpty()) {
    en.sql += ", " + join.receiptUnitOf.sql;
    en.params << join.receiptUnitOf.params;
  } else {
    en.sql += ", NULL";
  }
  if (!join.collects.isEmpty()) {
    en.sql += ", " + join.collects.sql;
    en.params << join.collects.params;
  } else {
    en.sql += ", 1";
  }
  en.sql += from.sql;
  en.params << from.params;
  BulkReader q(db, en.sql, en.params);
  // The columns of the unit, enrolment number, scheme, subscriber and receipt unit.
  static constexpr int kColumns[] = {1, 2, 3, 4, 7};
  while (q.next()) {
    EnrolmentRow r;
    r.key = q.text(0);
    r.cashPaid = Money::fromVariant(q.value(5));
    r.chequePaid = Money::fromVariant(q.value(6));
    r.collects = !q.isNull(8) && q.integer(8) != 0;
    for (int i = 0; i < 5; ++i) {
      if (q.isNull(kColumns[i])) {
        r.at[size_t(i)] = -1;
        continue;
      }
      const QByteArrayView v = q.bytes(kColumns[i]);
      r.at[size_t(i)] = qint32(raw.size());
      r.length[size_t(i)] = qint32(v.size());
      raw.insert(raw.end(), v.begin(), v.end());
    }
    rows.push_back(std::move(r));
  }
}

}  // namespace

ReceiptSources ReceiptSources::detailedReport() {
  ReceiptSources s;
  s.receipts = kClosedYears | kPreviousYear | kCurrentYear;
  s.postDated = kCurrentYear;
  return s;
}

ReceiptSources ReceiptSources::schemeReports() {
  ReceiptSources s;
  s.receipts = kMasterSchema | kPreviousYear | kCurrentYear;
  s.postDated = kMasterSchema | kCurrentYear;
  s.undishonouredOnly = true;
  return s;
}

CollectionJoin CollectionJoin::canvasserReceipts() {
  CollectionJoin j;
  j.sameUnit = false;
  const QStringList paired = Config::schemeHeadOfficeCanvasserUnits();
  QVariantList v;
  const QString isPaired = boundInList("e.emp_unit_code", paired, v);
  j.receiptUnitOf = {"IF(" + isPaired + ", ?, d.unit_code)", v + QVariantList{Config::schemeHeadOfficeUnit()}};
  QVariantList c;
  j.collects = {"(" + boundInList("e.emp_unit_code", paired, c) + " OR d.unit_code = e.emp_unit_code)", c};
  return j;
}

QStringList canvasserReportUnits(const QString& unit) {
  if (!Config::schemeHeadOfficeCanvasserUnits().contains(unit)) return {unit};
  return {Config::schemeHeadOfficeUnit(), unit};
}

// ---- the receipts' sums

namespace {

// A receipt row as its source's reading left it: where its codes stand in the reading's bytes.
struct ReadReceipt {
  quint32 at;
  std::array<quint16, 6> length;  // unit, company, number, enrolment, subscriber, scheme
  int payType;
  Money amount;
};
struct BranchReading {
  std::vector<char> raw;
  std::vector<ReadReceipt> rows;
};

}  // namespace

struct ReceiptSums::Impl {
  CollectionJoin join;
  Codes codes;
  QList<Branch> branches;
  std::vector<BranchReading> read;
  // The sums in the order of their enrolment and subscriber (the slip), for the join.
  struct Sum {
    quint64 slip;
    SumKey key;
    Money amount;
  };
  std::vector<Sum> sums;
  int joinUnit = -1, receiptKind = -1;
  std::unordered_set<int> schemes;
  std::atomic<int> unread{0};  // sources still being read
  bool summed = false;

  static quint64 slip(int schemedet, int sub) { return (quint64(quint32(schemedet)) << 32) | quint32(sub); }
  void readBranch(Db& on, int bi);
  void sumUp(Db& db);
};

void ReceiptSums::Impl::readBranch(Db& on, int bi) {
  const Branch& b = branches[bi];
  QVariantList p;
  QString sql = QStringLiteral("SELECT unit_code, ") + (b.accounts ? "comp_code" : "''") +
                ", grec_no, grec_schemedet_code, grec_sub_code, grec_sch_code, grec_pay_type, grec_amount FROM " +
                b.table + " WHERE grec_cancel_flag = 0 AND grec_schemedet_code <> ''" + b.condition;
  if (join.unit) {
    sql += " AND unit_code = ?";
    p << *join.unit;
  }
  BranchReading& out = read[size_t(bi)];
  BulkReader q(on, sql, p);
  while (q.next()) {
    ReadReceipt r{quint32(out.raw.size()), {}, q.toInt(6), {}};
    for (int c = 0; c < 6; ++c) {
      const QByteArrayView v = q.bytes(c);
      r.length[size_t(c)] = quint16(v.size());
      out.raw.insert(out.raw.end(), v.begin(), v.end());
    }
    const QByteArrayView amount = q.bytes(7);
    r.amount = Money::parse(QString::fromLatin1(amount.data(), amount.size()));
    out.rows.push_back(r);
  }
}

void ReceiptSums::Impl::sumUp(Db& db) {
  // A receipt standing identically in two sources (or twice in one) counts once. Only rows of one
  // kind, unit and number can be alike: those alone are read whole again and compared, their
  // texts by the weights of their columns' collation without trailing blanks, as the server's
  // removal of duplicates compares them. First every source's rows by that identity, in the
  // sources' order; then each row that counts, keyed by the codes as the server tells them
  // apart, and those that may be alike kept for the comparison.
  std::vector<int> kinds;
  size_t rows = 0;
  for (int bi = 0; bi < branches.size(); ++bi) {
    kinds.push_back(codes.of(QByteArrayView(branches[bi].kind.toUtf8())));
    rows += read[size_t(bi)].rows.size();
  }
  const auto fieldsOf = [](const BranchReading& br, const ReadReceipt& r, std::array<QByteArrayView, 6>& f) {
    const char* at = br.raw.data() + r.at;
    for (size_t c = 0; c < 6; ++c) {
      f[c] = QByteArrayView(at, r.length[c]);
      at += r.length[c];
    }
  };
  const auto identity = [](quint64 number, int kind, int unit) {
    return number ^ (quint64(kind) * 0x9E3779B97F4A7C15ULL) ^ (quint64(unit) * 0xC2B2AE3D27D4EB4FULL);
  };
  std::vector<quint64> ids;
  ids.reserve(rows);
  std::array<QByteArrayView, 6> f;
  for (int bi = 0; bi < branches.size(); ++bi)
    for (const ReadReceipt& r : read[size_t(bi)].rows) {
      fieldsOf(read[size_t(bi)], r, f);
      ids.push_back(identity(numberHash(f[2]), kinds[size_t(bi)], codes.of(f[0])));
    }
  std::vector<quint64> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  const auto shared = [&sorted](quint64 id) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), id);
    return it + 1 < sorted.end() && *(it + 1) == id;
  };
  // Every receipt that counts, summed below by its key.
  std::vector<Sum> counted;
  counted.reserve(rows);
  const auto count = [&counted](const SumKey& k, const Money& amount) {
    counted.push_back({slip(k.schemedet, k.sub), k, amount});
  };
  std::vector<ReceiptRow> receipts;  // those that may be alike
  std::vector<char> raw;             // their unit, company and number as stored
  size_t i = 0;
  for (int bi = 0; bi < branches.size(); ++bi) {
    BranchReading& br = read[size_t(bi)];
    for (const ReadReceipt& r : br.rows) {
      fieldsOf(br, r, f);
      const SumKey k{kinds[size_t(bi)], codes.of(f[0]), codes.of(f[3]), codes.of(f[4]), codes.of(f[5]), r.payType};
      if (!shared(ids[i++])) {
        count(k, r.amount);
        continue;
      }
      const quint32 kept = quint32(raw.size());
      for (size_t c = 0; c < 3; ++c) raw.insert(raw.end(), f[c].begin(), f[c].end());
      receipts.push_back({k.kind, k.unit, bi, k.schemedet, k.sub, k.scheme, r.payType, r.amount, kept,
                          quint8(f[0].size()), quint8(f[1].size()), quint8(f[2].size())});
    }
    br = BranchReading{};
  }
  ids = {};
  sorted = {};
  std::vector<std::vector<const ReceiptRow*>> twins(size_t(branches.size()));
  for (const ReceiptRow& r : receipts) twins[size_t(r.branch)].push_back(&r);
  std::unordered_set<std::string> alike;
  for (int bi = 0; bi < branches.size(); ++bi) {
    const Branch& b = branches[bi];
    QStringList whole;
    for (const QString& c : kReceiptColumns)
      whole << (c == QLatin1String("grec_print_flag") && !b.printMark ? QStringLiteral("0")
                : isTextColumn(c)                                   ? "HEX(WEIGHT_STRING(RTRIM(t." + c + ")))"
                                                                    : "t." + c);
    const std::vector<const ReceiptRow*>& mine = twins[size_t(bi)];
    if (mine.empty()) continue;
    // The branch's twins by their keys as stored, in one bound list.
    QJsonArray keys;
    for (const ReceiptRow* r : mine) {
      const char* at = raw.data() + r->raw;
      keys.append(QJsonArray{QString::fromUtf8(at, r->unitLength),
                             QString::fromUtf8(at + r->unitLength, r->companyLength),
                             QString::fromUtf8(at + r->unitLength + r->companyLength, r->numberLength)});
    }
    const QString sql = "SELECT " + whole.join(", ") +
                        ", t.unit_code, t.grec_schemedet_code, t.grec_sub_code, t.grec_sch_code, t.grec_pay_type,"
                        " t.grec_amount FROM JSON_TABLE(?, '$[*]' COLUMNS (u VARCHAR(10) PATH '$[0]', c VARCHAR(5) PATH"
                        " '$[1]', n VARCHAR(30) PATH '$[2]')) k JOIN " + b.table +
                        " t ON t.unit_code = k.u AND t.grec_no = k.n" + (b.accounts ? " AND t.comp_code = k.c" : "") +
                        " WHERE t.grec_cancel_flag = 0 AND t.grec_schemedet_code <> ''" + QString(b.condition).replace(" AND ", " AND t.");
    BulkReader q(db, sql, {QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact))});
    const int n = int(kReceiptColumns.size());
    while (q.next()) {
      // The whole row as the union compares it: every column's value (a null as none), the
      // amount by its value whatever its scale.
      std::string row = b.kind.toStdString();
      for (int c = 0; c < n; ++c) {
        row += '\x1f';
        if (q.isNull(c)) row += '\x1e';
        else if (kReceiptColumns[c] == QLatin1String("grec_amount")) row += std::to_string(Money::parse(q.text(c)).thousandths());
        else row += q.text(c).toStdString();
      }
      if (!alike.insert(row).second) continue;
      const int unit = codes.of(q.bytes(n)), kind = codes.of(QByteArrayView(b.kind.toUtf8()));
      count({kind, unit, codes.of(q.bytes(n + 1)), codes.of(q.bytes(n + 2)), codes.of(q.bytes(n + 3)), q.toInt(n + 4)},
            Money::parse(q.text(n + 5)));
    }
  }

  receipts = {};
  raw = {};
  // One sum per key, in the order of the slips.
  const auto order = [](const Sum& a, const Sum& b) {
    const SumKey &x = a.key, &y = b.key;
    return std::tie(a.slip, x.kind, x.unit, x.scheme, x.payType) < std::tie(b.slip, y.kind, y.unit, y.scheme, y.payType);
  };
  std::sort(counted.begin(), counted.end(), order);
  for (const Sum& c : counted) {
    if (!sums.empty() && sums.back().key == c.key) sums.back().amount += c.amount;
    else sums.push_back(c);
  }
  sums.shrink_to_fit();
  joinUnit = join.unit ? codes.find(*join.unit) : -1;
  if (join.schemes)
    for (const QString& c : *join.schemes) schemes.insert(codes.find(c));
  receiptKind = codes.find(QStringLiteral("R"));
}

ReceiptSums::ReceiptSums(Db& db, const SchemeEnrolments& enrolments, const ReceiptSources& sources,
                         const CollectionJoin& join)
    : d_(std::make_unique<Impl>()) {
  d_->join = join;
  d_->branches = branchesOf(db, sources, yearOrWorking(enrolments.filter().year));
  d_->read.resize(size_t(d_->branches.size()));
}

ReceiptSums::~ReceiptSums() = default;

std::vector<DbRead> ReceiptSums::reads() {
  std::vector<DbRead> out;
  d_->unread = int(d_->branches.size());
  // The source read last sums them all up on its connection, while the report's other readings go on.
  for (int bi = 0; bi < d_->branches.size(); ++bi)
    out.push_back([this, bi](Db& on) {
      d_->readBranch(on, bi);
      if (--d_->unread == 0) {
        d_->sumUp(on);
        d_->summed = true;
      }
    });
  return out;
}

void ReceiptSums::finish(Db& db) {
  if (!d_->summed) d_->sumUp(db);
  d_->summed = true;
}

void ReceiptSums::collect(SchemeCollection& c, const EnrolmentCodes& e) const {
  // A null matches nothing, as in the server's join.
  if (!e.serial || !e.subscriber) return;
  const Codes& codes = d_->codes;
  const int serial = codes.find(*e.serial), sub = codes.find(*e.subscriber);
  if (serial < 0 || sub < 0) return;
  const quint64 slip = Impl::slip(serial, sub);
  const auto bySlip = [](const Impl::Sum& s, quint64 v) { return s.slip < v; };
  auto it = std::lower_bound(d_->sums.begin(), d_->sums.end(), slip, bySlip);
  if (it == d_->sums.end() || it->slip != slip) return;
  const auto code = [&codes](const std::optional<QByteArrayView>& v) { return v ? codes.find(*v) : -2; };
  const int unit = code(e.unit), scheme = code(e.scheme), receiptUnit = code(e.receiptUnit);
  const CollectionJoin& join = d_->join;
  for (; it != d_->sums.end() && it->slip == slip; ++it) {
    const SumKey& k = it->key;
    const Money& amount = it->amount;
    if (join.sameScheme && k.scheme != scheme) continue;
    if (join.sameUnit && k.unit != unit) continue;
    if (join.unit && k.unit != d_->joinUnit) continue;
    if (receiptUnit != -2 && k.unit != receiptUnit) continue;
    if (join.schemes && !d_->schemes.contains(k.scheme)) continue;
    if (k.payType == 0 || k.payType == 2) {
      c.cashReceipts += amount;
      c.cashReceived = true;
    } else if (k.kind == d_->receiptKind) {
      c.chequeReceipts += amount;
      c.chequeReceived = true;
    } else {
      c.pdc = c.pdc.value_or(Money()) + amount;
    }
  }
}

SchemeCollectionMap readSchemeCollections(Db& db, const SchemeEnrolments& enrolments, const SqlPart& key,
                                          const ReceiptSources& sources, const CollectionJoin& join) {
  // Every receipt of every source is read as its few summed columns and summed here: the server
  // would first remove duplicates over all 28 columns of every receipt through a temporary table.
  // The sources are read at once, and with them the set's enrolments in stretches of their row
  // numbers, each on a connection of its own, as they stand (the codes are looked up once the
  // receipts are keyed).
  ReceiptSums receipts(db, enrolments, sources, join);
  struct Stretch {
    SqlPart narrowed;
    std::vector<EnrolmentRow> rows;
    std::vector<char> raw;
  };
  std::vector<Stretch> stretches;
  {
    BulkReader q(db, "SELECT MIN(sch_row_id), MAX(sch_row_id) FROM " +
                         qualified(yearOrWorking(enrolments.filter().year).finDb, "circ_schemedet"),
                 {});
    if (q.next() && !q.isNull(0)) {
      const qint64 first = q.integer(0), span = q.integer(1) - first + 1;
      const int n = int(std::clamp<qint64>(span / kEnrolmentStretchRows, 1, kEnrolmentStretches));
      for (int i = 0; i < n && n > 1; ++i)
        stretches.push_back({{"d.sch_row_id >= ? AND d.sch_row_id < ?", {first + span * i / n, first + span * (i + 1) / n}},
                             {},
                             {}});
    }
    if (stretches.empty()) stretches.push_back({});
  }
  std::vector<DbRead> reads;
  for (Stretch& st : stretches)
    reads.push_back([&, part = &st](Db& on) {
      readEnrolmentRows(on, enrolments, key, join, part->narrowed, part->rows, part->raw);
    });
  for (DbRead& r : receipts.reads()) reads.push_back(std::move(r));
  runReadsAtOnce(db, reads);
  receipts.finish(db);

  // The enrolments of each key: their payments once, and every receipt sum that finds them.
  SchemeCollectionMap out;
  for (const Stretch& st : stretches) {
    for (const EnrolmentRow& e : st.rows) {
      SchemeCollection& c = out[e.key];
      c.cashPaid += e.cashPaid;
      c.chequePaid += e.chequePaid;
      if (!e.collects) continue;
      const auto code = [&](EnrolmentCode i) -> std::optional<QByteArrayView> {
        if (e.at[i] < 0) return std::nullopt;
        return QByteArrayView(st.raw.data() + e.at[i], e.length[i]);
      };
      receipts.collect(c, {code(kUnit), code(kSerial), code(kScheme), code(kSubscriber), code(kReceiptUnit)});
    }
  }
  return out;
}

}  // namespace circ
