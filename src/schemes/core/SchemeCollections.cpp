#include "schemes/core/SchemeCollections.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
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
// appended to `out`: plain ASCII folded here, anything else through codeKey. Returns its length.
size_t appendFolded(std::vector<char>& out, QByteArrayView v) {
  qsizetype n = v.size();
  while (n > 0 && v[n - 1] == ' ') --n;
  const size_t at = out.size();
  for (qsizetype i = 0; i < n; ++i) {
    char ch = v[i];
    if (uchar(ch) >= 0x80) {
      out.resize(at);
      const QByteArray k = codeKey(QString::fromUtf8(v)).toUtf8();
      out.insert(out.end(), k.begin(), k.end());
      return size_t(k.size());
    }
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    out.push_back(ch);
  }
  return size_t(n);
}

std::string foldedKey(QByteArrayView v) {
  std::vector<char> out;
  appendFolded(out, v);
  return std::string(out.begin(), out.end());
}

quint64 fnv(std::string_view v, quint64 h = 1469598103934665603ULL) {
  for (const char ch : v) h = (h ^ uchar(ch)) * 1099511628211ULL;
  return h;
}

// An enrolment number and subscriber, folded, as receipts and enrolments find each other by
// them: hashed, so that the texts are compared only where the hashes meet.
quint64 slipHash(std::string_view serial, std::string_view sub) {
  return fnv(sub, (fnv(serial) ^ 0x1fULL) * 1099511628211ULL);
}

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

// A receipt row as its source's reading keyed it: its enrolment number and subscriber folded
// (in the reading's `folded`), its unit and scheme among the reading's own `names`, its unit,
// company and number as stored (in `raw`) for reading it whole again, and the hash of its kind,
// unit and number, which rows that may be alike share.
struct ReadReceipt {
  quint64 slip, identity;
  Money amount;
  quint32 text, raw;
  qint32 unit, scheme, payType;
  quint16 serialLength, subLength, unitLength, companyLength, numberLength;
};
struct BranchReading {
  std::vector<char> raw, folded;
  std::vector<ReadReceipt> rows;
  TextIndex names;
};

// A receipt that counts, waiting to be summed: its folded enrolment number and subscriber where
// its reading left them, its unit, scheme and kind by the sums' own numbers.
struct Counted {
  quint64 slip;
  const char* text;
  quint16 serialLength, subLength;
  int kind, unit, scheme, payType;
  Money amount;
};

std::string_view serialOf(const char* text, quint16 serial) { return {text, serial}; }
std::string_view subOf(const char* text, quint16 serial, quint16 sub) { return {text + serial, sub}; }

// The order of the sums: by slip, then (where slips' hashes meet) by their texts.
bool slipBefore(quint64 a, const char* at, quint16 as, quint16 asub, quint64 b, const char* bt, quint16 bs,
                quint16 bsub) {
  if (a != b) return a < b;
  const std::string_view x = serialOf(at, as), y = serialOf(bt, bs);
  if (x != y) return x < y;
  return subOf(at, as, asub) < subOf(bt, bs, bsub);
}
bool sameSlip(const Counted& a, const Counted& b) {
  return a.slip == b.slip && serialOf(a.text, a.serialLength) == serialOf(b.text, b.serialLength) &&
         subOf(a.text, a.serialLength, a.subLength) == subOf(b.text, b.serialLength, b.subLength);
}
bool countedBefore(const Counted& a, const Counted& b) {
  return slipBefore(a.slip, a.text, a.serialLength, a.subLength, b.slip, b.text, b.serialLength, b.subLength);
}

}  // namespace

struct ReceiptSums::Impl {
  CollectionJoin join;
  QList<Branch> branches;
  std::vector<BranchReading> read;
  // Units, schemes and kinds (folded), numbered for the sums.
  TextIndex names;
  // One sum per enrolment number, subscriber, kind, unit, scheme and pay type, in the order of
  // their slips; their texts in `texts`.
  struct Sum {
    quint64 slip;
    quint32 text;
    quint16 serialLength, subLength;
    int kind, unit, scheme, payType;
    Money amount;
  };
  std::vector<Sum> sums;
  std::vector<char> texts;
  int joinUnit = -1, receiptKind = -1;
  std::unordered_set<int> schemes;
  std::atomic<int> unread{0};  // sources still being read
  bool compared = false;
  // The sums made on a thread of their own once the rows alike are compared: the connection
  // goes back to the report's other readings meanwhile.
  std::future<void> summing;

  // Between the comparing and the summing: each source's own names by the sums' numbers, which
  // of its rows were read again, and the rows read again that count (their texts in `twinTexts`).
  std::vector<std::vector<int>> ownNames;
  std::vector<int> kindOf;
  std::vector<std::vector<bool>> readAgain;
  std::vector<Counted> twinRows;
  std::vector<quint32> twinAt;
  std::vector<char> twinTexts;

  // A report that failed before its sums were waited for still waits for them here: they use
  // what is held beside them.
  ~Impl() {
    if (summing.valid()) summing.wait();
  }

  int nameOf(QByteArrayView v) const { return int(names.find(foldedKey(v))); }
  void readBranch(Db& on, int bi);
  // Reads again on `db` the rows that may stand twice; the sums then follow on a thread.
  void compareAlike(Db& db);
  void sumUp();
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
  // Each row is keyed here as it comes, and the source's rows put in the order of their slips,
  // so that what is left once every source is read is a merge.
  BranchReading& out = read[size_t(bi)];
  const quint64 kindHash = fnv(b.kind.toStdString()) * 0x9E3779B97F4A7C15ULL;
  std::vector<char> folded;
  BulkReader q(on, sql, p);
  while (q.next()) {
    ReadReceipt r{};
    r.raw = quint32(out.raw.size());
    const QByteArrayView unit = q.bytes(0), company = q.bytes(1), number = q.bytes(2);
    for (const QByteArrayView& v : {unit, company, number}) out.raw.insert(out.raw.end(), v.begin(), v.end());
    r.unitLength = quint16(unit.size());
    r.companyLength = quint16(company.size());
    r.numberLength = quint16(number.size());
    folded.clear();
    appendFolded(folded, unit);
    const std::string_view unitKey(folded.data(), folded.size());
    r.unit = qint32(out.names.id(unitKey));
    const quint64 unitHash = fnv(unitKey) * 0xC2B2AE3D27D4EB4FULL;
    folded.clear();
    appendFolded(folded, number);
    r.identity = fnv(std::string_view(folded.data(), folded.size())) ^ kindHash ^ unitHash;
    folded.clear();
    appendFolded(folded, q.bytes(5));
    r.scheme = qint32(out.names.id(std::string_view(folded.data(), folded.size())));
    r.text = quint32(out.folded.size());
    r.serialLength = quint16(appendFolded(out.folded, q.bytes(3)));
    r.subLength = quint16(appendFolded(out.folded, q.bytes(4)));
    const char* t = out.folded.data() + r.text;
    r.slip = slipHash(serialOf(t, r.serialLength), subOf(t, r.serialLength, r.subLength));
    r.payType = q.toInt(6);
    const QByteArrayView amount = q.bytes(7);
    r.amount = Money::parse(QString::fromLatin1(amount.data(), amount.size()));
    out.rows.push_back(r);
  }
  // Held until every source is read: no room to spare.
  out.rows.shrink_to_fit();
  out.raw.shrink_to_fit();
  out.folded.shrink_to_fit();
  const char* texts = out.folded.data();
  std::sort(out.rows.begin(), out.rows.end(), [texts](const ReadReceipt& a, const ReadReceipt& b) {
    return slipBefore(a.slip, texts + a.text, a.serialLength, a.subLength, b.slip, texts + b.text, b.serialLength,
                      b.subLength);
  });
}

void ReceiptSums::Impl::compareAlike(Db& db) {
  // A receipt standing identically in two sources (or twice in one) counts once. Only rows of one
  // kind, unit and number can be alike: those alone are read whole again and compared, their
  // texts by the weights of their columns' collation without trailing blanks, as the server's
  // removal of duplicates compares them. Every other row counts as its source's reading keyed it.
  std::vector<quint64> ids;
  size_t rows = 0;
  for (const BranchReading& br : read) rows += br.rows.size();
  ids.reserve(rows);
  for (const BranchReading& br : read)
    for (const ReadReceipt& r : br.rows) ids.push_back(r.identity);
  std::sort(ids.begin(), ids.end());
  std::vector<quint64> shared;  // the identities of more than one row
  for (size_t i = 1; i < ids.size(); ++i)
    if (ids[i] == ids[i - 1] && (shared.empty() || shared.back() != ids[i])) shared.push_back(ids[i]);
  ids = {};

  // Where a row that may be alike stands as stored, to read it whole again.
  struct Twin {
    quint32 raw;
    quint16 unitLength, companyLength, numberLength;
  };
  std::vector<std::vector<Twin>> twins(size_t(branches.size()));
  ownNames.resize(size_t(branches.size()));
  kindOf.resize(size_t(branches.size()));
  readAgain.resize(size_t(branches.size()));
  for (int bi = 0; bi < branches.size(); ++bi) {
    BranchReading& br = read[size_t(bi)];
    kindOf[size_t(bi)] = int(names.id(foldedKey(QByteArrayView(branches[bi].kind.toUtf8()))));
    std::vector<int>& own = ownNames[size_t(bi)];
    own.resize(br.names.size());
    for (quint32 i = 0; i < br.names.size(); ++i) own[i] = int(names.id(br.names.text(i)));
    std::vector<bool>& again = readAgain[size_t(bi)];
    again.assign(br.rows.size(), false);
    if (shared.empty()) continue;
    for (size_t i = 0; i < br.rows.size(); ++i) {
      const ReadReceipt& r = br.rows[i];
      if (!std::binary_search(shared.begin(), shared.end(), r.identity)) continue;
      twins[size_t(bi)].push_back({r.raw, r.unitLength, r.companyLength, r.numberLength});
      again[i] = true;
    }
  }
  std::vector<Counted>& counted = twinRows;
  std::unordered_set<std::string> alike;
  for (int bi = 0; bi < branches.size(); ++bi) {
    const Branch& b = branches[bi];
    const std::vector<Twin>& mine = twins[size_t(bi)];
    if (mine.empty()) continue;
    QStringList whole;
    for (const QString& c : kReceiptColumns)
      whole << (c == QLatin1String("grec_print_flag") && !b.printMark ? QStringLiteral("0")
                : isTextColumn(c)                                   ? "HEX(WEIGHT_STRING(RTRIM(t." + c + ")))"
                                                                    : "t." + c);
    // The branch's twins by their keys as stored, in one bound list.
    const std::vector<char>& raw = read[size_t(bi)].raw;
    QJsonArray keys;
    for (const Twin& r : mine) {
      const char* at = raw.data() + r.raw;
      keys.append(QJsonArray{QString::fromUtf8(at, r.unitLength),
                             QString::fromUtf8(at + r.unitLength, r.companyLength),
                             QString::fromUtf8(at + r.unitLength + r.companyLength, r.numberLength)});
    }
    const QString sql = "SELECT " + whole.join(", ") +
                        ", t.unit_code, t.grec_schemedet_code, t.grec_sub_code, t.grec_sch_code, t.grec_pay_type,"
                        " t.grec_amount FROM JSON_TABLE(?, '$[*]' COLUMNS (u VARCHAR(10) PATH '$[0]', c VARCHAR(5) PATH"
                        " '$[1]', n VARCHAR(30) PATH '$[2]')) k JOIN " + b.table +
                        " t ON t.unit_code = k.u AND t.grec_no = k.n" + (b.accounts ? " AND t.comp_code = k.c" : "") +
                        " WHERE t.grec_cancel_flag = 0 AND t.grec_schemedet_code <> ''" + QString(b.condition).replace(" AND ", " AND t.");
    BulkReader q(db, sql, {QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact))});
    const int n = int(kReceiptColumns.size());
    std::vector<bool> textColumn;  // their weights in hexadecimal
    for (const QString& c : kReceiptColumns) textColumn.push_back(isTextColumn(c));
    const int kind = int(names.id(foldedKey(QByteArrayView(b.kind.toUtf8()))));
    while (q.next()) {
      // The whole row as the union compares it: every column's value (a null as none), the
      // amount by its value whatever its scale.
      std::string row = b.kind.toStdString();
      for (int c = 0; c < n; ++c) {
        row += '\x1f';
        if (q.isNull(c)) row += '\x1e';
        else if (textColumn[size_t(c)]) row.append(q.bytes(c).data(), size_t(q.bytes(c).size()));
        else if (kReceiptColumns[c] == QLatin1String("grec_amount")) row += std::to_string(Money::parse(q.text(c)).thousandths());
        else row += q.text(c).toStdString();
      }
      if (!alike.insert(row).second) continue;
      const quint32 at = quint32(twinTexts.size());
      const quint16 serial = quint16(appendFolded(twinTexts, q.bytes(n + 1)));
      const quint16 sub = quint16(appendFolded(twinTexts, q.bytes(n + 2)));
      twinAt.push_back(at);
      counted.push_back({0, nullptr, serial, sub, kind, int(names.id(foldedKey(q.bytes(n)))),
                         int(names.id(foldedKey(q.bytes(n + 3)))), q.toInt(n + 4), Money::parse(q.text(n + 5))});
    }
  }
  twins = {};
  for (BranchReading& br : read) br.raw = {};
}

void ReceiptSums::Impl::sumUp() {
  size_t rows = twinRows.size();
  for (const BranchReading& br : read) rows += br.rows.size();
  std::vector<Counted> counted;
  counted.reserve(rows);
  std::vector<size_t> runs{0};  // where each source's rows (in the order of their slips) begin
  for (int bi = 0; bi < branches.size(); ++bi) {
    BranchReading& br = read[size_t(bi)];
    const int kind = kindOf[size_t(bi)];
    const std::vector<int>& own = ownNames[size_t(bi)];
    const std::vector<bool>& again = readAgain[size_t(bi)];
    for (size_t i = 0; i < br.rows.size(); ++i) {
      if (again[i]) continue;
      const ReadReceipt& r = br.rows[i];
      counted.push_back({r.slip, br.folded.data() + r.text, r.serialLength, r.subLength, kind, own[size_t(r.unit)],
                         own[size_t(r.scheme)], r.payType, r.amount});
    }
    runs.push_back(counted.size());
    br.rows = {};  // the texts stay for the sums
  }
  ownNames = {};
  kindOf = {};
  readAgain = {};
  // The rows read again, their texts in place now that no more come.
  const size_t twinsFrom = counted.size();
  for (size_t i = 0; i < twinRows.size(); ++i) {
    Counted c = twinRows[i];
    c.text = twinTexts.data() + twinAt[i];
    c.slip = slipHash(serialOf(c.text, c.serialLength), subOf(c.text, c.serialLength, c.subLength));
    counted.push_back(c);
  }
  twinRows = {};
  twinAt = {};
  std::sort(counted.begin() + qsizetype(twinsFrom), counted.end(), countedBefore);
  runs.push_back(counted.size());
  // The sources' runs merged two by two into the order of the slips.
  while (runs.size() > 2) {
    std::vector<size_t> merged{0};
    size_t i = 0;
    for (; i + 2 < runs.size(); i += 2) {
      std::inplace_merge(counted.begin() + qsizetype(runs[i]), counted.begin() + qsizetype(runs[i + 1]),
                         counted.begin() + qsizetype(runs[i + 2]), countedBefore);
      merged.push_back(runs[i + 2]);
    }
    if (i + 1 < runs.size()) merged.push_back(runs[i + 1]);  // an odd run waits for the next round
    runs.swap(merged);
  }
  // One sum per key: the receipts of one slip (a few) by kind, unit, scheme and pay type.
  const auto byKey = [](const Counted& a, const Counted& b) {
    return std::tie(a.kind, a.unit, a.scheme, a.payType) < std::tie(b.kind, b.unit, b.scheme, b.payType);
  };
  // First each slip's receipts in that order, counting the sums and their texts so that they
  // are made in room of their own size; then the sums.
  size_t keys = 0, textBytes = 0;
  const auto eachSlip = [&counted](const auto& take) {
    for (size_t from = 0; from < counted.size();) {
      size_t to = from + 1;
      while (to < counted.size() && sameSlip(counted[from], counted[to])) ++to;
      take(from, to);
      from = to;
    }
  };
  eachSlip([&](size_t from, size_t to) {
    std::sort(counted.begin() + qsizetype(from), counted.begin() + qsizetype(to), byKey);
    textBytes += counted[from].serialLength + counted[from].subLength;
    for (size_t i = from; i < to; ++i) keys += i == from || byKey(counted[i - 1], counted[i]) ? 1 : 0;
  });
  sums.reserve(keys);
  texts.reserve(textBytes);
  eachSlip([&](size_t from, size_t to) {
    const Counted& first = counted[from];
    const quint32 text = quint32(texts.size());
    texts.insert(texts.end(), first.text, first.text + first.serialLength + first.subLength);
    for (size_t i = from; i < to; ++i) {
      const Counted& c = counted[i];
      if (i > from && !byKey(counted[i - 1], c)) sums.back().amount += c.amount;
      else sums.push_back({c.slip, text, c.serialLength, c.subLength, c.kind, c.unit, c.scheme, c.payType, c.amount});
    }
  });
  counted = {};
  read = {};
  twinTexts = {};
  joinUnit = join.unit ? nameOf(QByteArrayView(join.unit->toUtf8())) : -1;
  if (join.schemes)
    for (const QString& c : *join.schemes) schemes.insert(nameOf(QByteArrayView(c.toUtf8())));
  receiptKind = nameOf("R");
}

ReceiptSums::ReceiptSums(Db& db, const SchemeEnrolments& enrolments, const ReceiptSources& sources,
                         const CollectionJoin& join)
    : d_(std::make_unique<Impl>()) {
  d_->join = join;
  d_->branches = branchesOf(db, sources, enrolments.filter().year);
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
        d_->compareAlike(on);
        d_->compared = true;
        const auto sum = [impl = d_.get()] { impl->sumUp(); };
        try {
          d_->summing = std::async(std::launch::async, sum);
        } catch (const std::system_error&) {  // no thread to be had: summed when finished
          d_->summing = std::async(std::launch::deferred, sum);
        }
      }
    });
  return out;
}

void ReceiptSums::finish(Db& db) {
  if (!d_->compared) {
    d_->compareAlike(db);
    d_->compared = true;
    d_->sumUp();
  } else if (d_->summing.valid()) {
    d_->summing.get();
  }
}

void ReceiptSums::collect(SchemeCollection& c, const EnrolmentCodes& e) const {
  // A null matches nothing, as in the server's join.
  if (!e.serial || !e.subscriber) return;
  std::vector<char> folded;
  folded.reserve(64);
  const size_t serialLength = appendFolded(folded, *e.serial);
  const size_t subLength = appendFolded(folded, *e.subscriber);
  const std::string_view serial(folded.data(), serialLength), sub(folded.data() + serialLength, subLength);
  const quint64 slip = slipHash(serial, sub);
  const auto bySlip = [](const Impl::Sum& s, quint64 v) { return s.slip < v; };
  auto it = std::lower_bound(d_->sums.begin(), d_->sums.end(), slip, bySlip);
  if (it == d_->sums.end() || it->slip != slip) return;
  const auto code = [this](const std::optional<QByteArrayView>& v) { return v ? d_->nameOf(*v) : -2; };
  const int unit = code(e.unit), scheme = code(e.scheme), receiptUnit = code(e.receiptUnit);
  const CollectionJoin& join = d_->join;
  for (; it != d_->sums.end() && it->slip == slip; ++it) {
    const Impl::Sum& k = *it;
    const char* t = d_->texts.data() + k.text;
    if (serialOf(t, k.serialLength) != serial || subOf(t, k.serialLength, k.subLength) != sub) continue;
    const Money& amount = k.amount;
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
  // receipts are summed).
  ReceiptSums receipts(db, enrolments, sources, join);
  struct Stretch {
    SqlPart narrowed;
    std::vector<EnrolmentRow> rows;
    std::vector<char> raw;
  };
  std::vector<Stretch> stretches;
  {
    BulkReader q(db, "SELECT MIN(sch_row_id), MAX(sch_row_id) FROM " +
                         qualified(enrolments.filter().year.finDb, "circ_schemedet"),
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
  // The receipts first: the last of them sums them while the enrolments are still being read.
  std::vector<DbRead> reads = receipts.reads();
  for (Stretch& st : stretches)
    reads.push_back([&, part = &st](Db& on) {
      readEnrolmentRows(on, enrolments, key, join, part->narrowed, part->rows, part->raw);
    });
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
