#include "schemes/core/SchemeCollections.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <array>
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

// A receipt row as the sums need it: its kind, unit and number (folded) tell which rows may be
// alike; `raw` is where its unit, company and number stand as stored, to read it whole again.
struct ReceiptRow {
  quint64 number;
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
struct SumKeyHash {
  size_t operator()(const SumKey& k) const {
    size_t h = 0;
    for (const int v : {k.kind, k.unit, k.schemedet, k.sub, k.scheme, k.payType}) h = h * 1000003u + size_t(v);
    return h;
  }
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

// The enrolments of `set` with the key and the join's columns, into `rows` (codes as read into `raw`).
void readEnrolmentRows(Db& db, const SchemeEnrolments& set, const SqlPart& key, const CollectionJoin& join,
                       std::vector<EnrolmentRow>& rows, std::vector<char>& raw) {
  const SqlPart from = set.from();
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

SchemeCollectionMap readSchemeCollections(Db& db, const SchemeEnrolments& enrolments, const SqlPart& key,
                                          const ReceiptSources& sources, const CollectionJoin& join) {
  // Every receipt of every source is read as its few summed columns and summed here: the server
  // would first remove duplicates over all 28 columns of every receipt through a temporary table.
  Codes codes;
  const QList<Branch> branches = branchesOf(db, sources, yearOrWorking(enrolments.filter().year));
  std::vector<ReceiptRow> receipts;
  std::vector<char> raw;
  // The set's enrolments are read at the same time, on a connection of their own, as they stand
  // (the codes are looked up once the receipts are keyed); the receipts on `db`.
  std::vector<EnrolmentRow> enrolled;
  std::vector<char> enrolledRaw;
  const DbRead readEnrolments = [&](Db& on) { readEnrolmentRows(on, enrolments, key, join, enrolled, enrolledRaw); };
  const DbRead readReceipts = [&](Db& on) {
    for (int bi = 0; bi < branches.size(); ++bi) {
      const Branch& b = branches[bi];
      QVariantList p;
      QString sql = QStringLiteral("SELECT unit_code, ") + (b.accounts ? "comp_code" : "''") +
                    ", grec_no, grec_schemedet_code, grec_sub_code, grec_sch_code, grec_pay_type, grec_amount FROM " +
                    b.table + " WHERE grec_cancel_flag = 0 AND grec_schemedet_code <> ''" + b.condition;
      if (join.unit) {
        sql += " AND unit_code = ?";
        p << *join.unit;
      }
      const int kind = codes.of(QByteArrayView(b.kind.toUtf8()));
      BulkReader q(on, sql, p);
      while (q.next()) {
        const QByteArrayView unit = q.bytes(0), company = q.bytes(1), number = q.bytes(2);
        const quint32 at = quint32(raw.size());
        for (const QByteArrayView v : {unit, company, number}) raw.insert(raw.end(), v.begin(), v.end());
        const QByteArrayView amount = q.bytes(7);
        receipts.push_back({numberHash(number), kind, codes.of(unit), bi, codes.of(q.bytes(3)), codes.of(q.bytes(4)),
                            codes.of(q.bytes(5)), q.toInt(6),
                            Money::parse(QString::fromLatin1(amount.data(), amount.size())), at, quint8(unit.size()),
                            quint8(company.size()), quint8(number.size())});
      }
    }
  };
  runReadsAtOnce(db, {readReceipts, readEnrolments});

  // A receipt standing identically in two sources (or twice in one) counts once. Only rows of one
  // kind, unit and number can be alike: those alone are read whole again and compared, their
  // texts by the weights of their columns' collation without trailing blanks, as the server's
  // removal of duplicates compares them.
  const auto identity = [](const ReceiptRow& r) {
    return r.number ^ (quint64(r.kind) * 0x9E3779B97F4A7C15ULL) ^ (quint64(r.unit) * 0xC2B2AE3D27D4EB4FULL);
  };
  std::unordered_map<quint64, int> perNumber;
  for (const ReceiptRow& r : receipts) ++perNumber[identity(r)];
  std::unordered_map<SumKey, Money, SumKeyHash> sums;
  std::vector<std::vector<const ReceiptRow*>> twins(size_t(branches.size()));
  for (const ReceiptRow& r : receipts) {
    if (perNumber[identity(r)] > 1) twins[size_t(r.branch)].push_back(&r);
    else sums[{r.kind, r.unit, r.schemedet, r.sub, r.scheme, r.payType}] += r.amount;
  }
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
      sums[{kind, unit, codes.of(q.bytes(n + 1)), codes.of(q.bytes(n + 2)), codes.of(q.bytes(n + 3)), q.toInt(n + 4)}] +=
          Money::parse(q.text(n + 5));
    }
  }

  // The sums by enrolment and subscriber, for the join.
  std::unordered_map<quint64, std::vector<std::pair<SumKey, Money>>> bySlip;
  const auto slip = [](int schemedet, int sub) { return (quint64(quint32(schemedet)) << 32) | quint32(sub); };
  for (const auto& [k, amount] : sums) bySlip[slip(k.schemedet, k.sub)].push_back({k, amount});
  const int joinUnit = join.unit ? codes.find(*join.unit) : -1;
  std::unordered_set<int> schemes;
  if (join.schemes)
    for (const QString& c : *join.schemes) schemes.insert(codes.find(c));
  const int receiptKind = codes.find(QStringLiteral("R"));

  // The enrolments of each key: their payments once, and every receipt sum that finds them.
  SchemeCollectionMap out;
  for (const EnrolmentRow& e : enrolled) {
    SchemeCollection& c = out[e.key];
    c.cashPaid += e.cashPaid;
    c.chequePaid += e.chequePaid;
    const auto code = [&](EnrolmentCode i) {
      return e.at[i] < 0 ? -2 : codes.find(QByteArrayView(enrolledRaw.data() + e.at[i], e.length[i]));
    };
    // A null matches nothing, as in the server's join.
    if (e.at[kSerial] < 0 || e.at[kSubscriber] < 0 || !e.collects) continue;
    const auto found = bySlip.find(slip(code(kSerial), code(kSubscriber)));
    if (found == bySlip.end()) continue;
    const int unit = code(kUnit), scheme = code(kScheme), receiptUnit = code(kReceiptUnit);
    for (const auto& [k, amount] : found->second) {
      if (join.sameScheme && k.scheme != scheme) continue;
      if (join.sameUnit && k.unit != unit) continue;
      if (join.unit && k.unit != joinUnit) continue;
      if (receiptUnit != -2 && k.unit != receiptUnit) continue;
      if (join.schemes && !schemes.contains(k.scheme)) continue;
      if (k.payType == 0 || k.payType == 2) {
        c.cashReceipts += amount;
        c.cashReceived = true;
      } else if (k.kind == receiptKind) {
        c.chequeReceipts += amount;
        c.chequeReceived = true;
      } else {
        c.pdc = c.pdc.value_or(Money()) + amount;
      }
    }
  }
  return out;
}

}  // namespace circ
