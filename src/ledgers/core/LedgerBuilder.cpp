#include "ledgers/core/LedgerBuilder.h"

#include <QHash>
#include <algorithm>
#include <QLocale>
#include <limits>

#include "common/core/TextColumns.h"

namespace circ {

namespace {
const QString kOpbal = QStringLiteral("OPBAL");
const QString kRcpt = QStringLiteral("RCPT");
const QString kRtn = QStringLiteral("RTN");
const QString kSc = QStringLiteral("SC");
const QString kAdditionsHead = QStringLiteral("JE00005");
const QString kTransferHiddenHead = QStringLiteral("JE00060");
const QString kDebitHiddenHead = QStringLiteral("JE00061");
const QString kDet = QStringLiteral("det");

Money absolute(Money m) { return m < Money() ? -m : m; }

QString saleDescription(const QString& pname, Money rate) {
  return PadText(pname, 25, "L") + " - " + PadText(rate.toString(3), 10, "L");
}
}  // namespace

QString ledgerDate(const QDate& d) {
  // A unit's bills date hundreds of thousands of rows with the few days of their period: each
  // day is formatted once per thread.
  thread_local QHash<qint64, QString> made;
  const qint64 day = d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
  if (const auto it = made.constFind(day); it != made.cend()) return *it;
  if (made.size() >= 4096) made.clear();
  return *made.insert(day, QLocale::c().toString(d, QStringLiteral("dd-MMM-yy")));
}

namespace {
QString shortDay(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }
}  // namespace

LedgerBuilder::LedgerBuilder(LedgerOptions options) : o_(std::move(options)) {}

void LedgerBuilder::reserveRows(std::size_t rows) {
  // A bill's rows may pass the guard by one bill's length before it stops.
  constexpr std::size_t kBillRows = 256;
  const std::size_t toGuard = o_.rowGuard > rowCounter() ? std::size_t(o_.rowGuard - rowCounter()) + kBillRows : kBillRows;
  rows_.reserve(rows_.size() + std::min(rows, toGuard));
}

std::vector<LedgerRow> LedgerBuilder::takeRows() {
  std::vector<LedgerRow> out;
  out.swap(rows_);
  taken_ += int(out.size());
  // The next rows are mostly as many again.
  rows_.reserve(out.size());
  return out;
}

void LedgerBuilder::beginAgent(const LedgerAgent& agent) {
  agent_ = agent;
  haveSummary_ = false;
  curProduct_.clear();
  curRate_ = summaryAmount_ = balance_ = debitTotal_ = creditTotal_ = openDebit_ = openCredit_ = Money();
  contributionTotal_ = additions_ = deductions_ = interest_ = securityBalance_ = Money();
  openingBalance_ = salesReturn_ = currentBill_ = Money();
  summaryCopies_ = 0;
  firstLinePending_ = true;
  billAmountShown_ = false;
}

bool LedgerBuilder::addBill(const LedgerAgent& agent, const std::vector<BillLine>& lines) {
  beginAgent(agent);
  bill_ = &lines;
  for (const BillLine& l : lines) {
    if (!addLine(l)) {
      bill_ = nullptr;
      return false;
    }
  }
  bill_ = nullptr;
  endAgent();
  return true;
}

// Three head rows (code and bill number, name, location and period) and the row that closes the
// head; the sale block follows it.
void LedgerBuilder::periodicalsHead(const BillLine& first) {
  auto headRow = [&](const QString& text) -> LedgerRow& {
    LedgerRow& r = rows_.emplace_back();
    r.cells[1] = LedgerCell::txt(text);
    r.marker = QStringLiteral("ag");
    r.style = LedgerRowStyle::Head;
    return r;
  };
  // The head font reaches the bill number on the first row and the period on the third.
  LedgerRow& code = headRow(agent_.code);
  code.headTo = 8;
  code.cells[0] = LedgerCell::txt(QStringLiteral("Agent "));
  code.cells[4] = LedgerCell::txt(QStringLiteral("Bill No"));
  code.cells[5] = LedgerCell::txt(first.billNo);
  code.agentCode = agent_.code;
  headRow(agent_.name);
  LedgerRow& place = headRow(agent_.location);
  place.cells[5] = LedgerCell::txt(o_.periodText);
  place.headTo = 6;
  rows_.emplace_back().marker = QStringLiteral("BC");
}

namespace {
// A number written as text: its plain decimal digits ("1250", "1250.5").
QString plainNumber(Money m) {
  QString t = m.toString(3);
  if (t.contains('.')) {
    while (t.endsWith('0')) t.chop(1);
    if (t.endsWith('.')) t.chop(1);
  }
  return t;
}
}  // namespace

// One row per product and run of equal rates per copy: the copies, the amount at the product's
// full rate, the commission allowed (that amount less the billed) and the billed amount. A run's
// cells are written once it is complete.
void LedgerBuilder::saleBlock(const std::vector<BillLine>& lines) {
  bool open = false;
  QString product;
  Money rate, shown, full, allowed, billed;
  bool shownBlank = false;  // the run's last line shows no rate ("SUNDAY" without its setting)
  int copies = 0;
  auto write = [&] {
    if (!open) return;
    LedgerRow& r = current();
    const QString shownText = shownBlank ? QString() : shown.toString(3);
    r.cells[0] = {LedgerCell::Entry, PadText(product, 25, "L"), {}};
    r.cells[2] = {LedgerCell::Entry, PadText(shownText, 10, "L"), {}};
    r.cells[3] = LedgerCell::txt(plainNumber(full));
    r.cells[4] = LedgerCell::txt(plainNumber(allowed));
    r.cells[1] = LedgerCell::txt(QString::number(copies));
    r.cells[5] = LedgerCell::num(billed);
    r.marker = QStringLiteral("ss");
    r.style = LedgerRowStyle::Detail;
  };
  for (const BillLine& l : lines) {
    if (l.type != 1 || l.copies <= 0) continue;
    if (!open || l.pname != product || l.ratePerCopy != rate) {
      write();
      open = true;
      product = l.pname;
      rate = l.ratePerCopy;
      copies = 0;
      full = allowed = billed = Money();
      rows_.emplace_back();
    }
    const bool sunday = l.pname == QLatin1String("SUNDAY");
    shown = sunday ? o_.sundayRate.value_or(Money()).rounded(3) : l.productRate;
    shownBlank = sunday && !o_.sundayRate;
    copies += l.copies;
    full += shown * l.copies;
    allowed += shown * l.copies - l.debit;
    billed += l.debit;
    currentBill_ += l.debit;
  }
  write();
}

// The daily group's sale block: one row per product and run of equal billed rates over every
// line with copies, whatever its kind: the copies, the rate before the agent's commission
// (r × 100 / (100 − c); none from a commission of 100 or more), the gross amount, the commission
// (gross less billed) and the billed amount. "SUNDAY" is reckoned at the rate as shown (three
// decimals), every other product at the exact rate, rounded to the paisa only as the cell is
// written. The "SECURITY" row follows.
void LedgerBuilder::grossSaleBlock(const std::vector<BillLine>& lines) {
  constexpr std::int64_t kHundred = 100000;  // 100 in thousandths
  const std::int64_t commission = agent_.comm.thousandths();
  QString product;
  Money rate;
  bool open = false;
  int copies = 0;
  Money billed;
  for (const BillLine& l : lines) {
    if (l.copies <= 0) continue;
    if (!open || l.pname != product || l.ratePerCopy != rate) {
      open = true;
      product = l.pname;
      rate = l.ratePerCopy;
      copies = 0;
      billed = Money();
      rows_.emplace_back().cells[0] = LedgerCell::txt(PadText(l.pname, 25, "L"));
    }
    const bool rated = l.ratePerCopy > Money() && commission < kHundred;
    const Money shownRate = rated ? l.ratePerCopy.mulDiv(kHundred, kHundred - commission).rounded(3) : Money();
    copies += l.copies;
    billed += l.debit;
    // The run's gross amount from its copies at one rate. "SUNDAY"'s is exact in thousandths;
    // every other product's is a quotient, rounded once, to the paisa shown, and its commission
    // from the same exact quotient (rounding the gross to thousandths first made 11.7647 show
    // as 11.77).
    Money gross, allowed;
    if (!rated) {
      allowed = -billed;
    } else if (l.pname == QLatin1String("SUNDAY")) {
      gross = shownRate * copies;
      allowed = gross - billed;
    } else {
      const std::int64_t num = rate.thousandths() * copies * kHundred, den = kHundred - commission;
      gross = Money::fromPaise(roundedQuotient(num, den * 10, Rounding::HalfAwayFromZero));
      allowed = Money::fromPaise(roundedQuotient(num - billed.thousandths() * den, den * 10, Rounding::HalfAwayFromZero));
    }
    LedgerRow& r = current();
    r.cells[1] = LedgerCell::num(Money::fromThousandths(std::int64_t(copies) * 1000));
    r.cells[2] = LedgerCell::num(shownRate);
    r.cells[3] = LedgerCell::num(gross);
    r.cells[4] = LedgerCell::num(allowed);
    r.cells[5] = LedgerCell::num(billed);
    currentBill_ += l.debit;
    r.marker = QStringLiteral("ss");
    r.style = LedgerRowStyle::Detail;
  }
  LedgerRow& sec = rows_.emplace_back();
  sec.cells[0] = LedgerCell::txt(QStringLiteral("SECURITY"));
  sec.cells[5] = agent_.securityBilled > Money() ? LedgerCell::num(agent_.securityBilled)
                                                 : LedgerCell::txt(QStringLiteral("NIL"));
  sec.marker = QStringLiteral("ss");
  sec.style = LedgerRowStyle::Detail;
}

// A bill without an opening-balance line still opens its ledger at 0 on the first day.
void LedgerBuilder::zeroOpening() {
  if (o_.variant == LedgerVariant::DailyGroup) {
    // A spacer, then the zero row itself, which the print passes over.
    rows_.emplace_back().marker = QStringLiteral("ss");
    LedgerRow& r = newRow(o_.from, QStringLiteral("Opening Balance"));
    r.cells[4] = LedgerCell::num(Money());
    r.marker = kOpbal;
    r.style = LedgerRowStyle::Total;
    return;
  }
  rows_.emplace_back().marker = kOpbal;
  LedgerRow& r = newRow(o_.from, {});
  r.cells[1] = {LedgerCell::Entry, QStringLiteral("Opening Balance"), {}};
  r.cells[4] = {LedgerCell::Entry, QStringLiteral("0.00"), {}};
  r.marker = kDet;
  r.style = LedgerRowStyle::Total;
}

// The sale block posted to the ledger as one debit, at the bill's first sale line.
void LedgerBuilder::currentBillAmount() {
  billAmountShown_ = true;
  LedgerRow& r = newRow({}, {});
  r.cells[1] = {LedgerCell::Entry, QStringLiteral("Current Bill Amount"), {}};
  r.cells[3] = LedgerCell::num(rounded(currentBill_));
  debitTotal_ += currentBill_;
  balance_ += currentBill_;
  balanceCell();
}

// One row: the opening security, what the period added, what it took out and the closing
// security (from the unrounded opening and interest and the other sums rounded).
void LedgerBuilder::securityBalanceRow() {
  LedgerRow& r = rows_.emplace_back();
  r.cells[1] = LedgerCell::txt(QStringLiteral("SECURITY Balance"));
  r.cells[2] = LedgerCell::num(rounded(securityBalance_));
  r.marker = QStringLiteral("SOP");
  r.style = LedgerRowStyle::SecurityBalance;
  Money balance = securityBalance_;
  bool added = false;
  Money column4;
  auto add = [&](Money cell, Money toBalance) {
    column4 = rounded(column4 + cell);
    balance += toBalance;
    added = true;
  };
  if (!contributionTotal_.isZero()) add(contributionTotal_, rounded(contributionTotal_));
  if (additions_ > Money()) add(additions_, rounded(additions_));
  if (interest_ > Money()) add(interest_, interest_);
  if (added) r.cells[3] = LedgerCell::num(column4);
  if (deductions_ > Money()) {
    r.cells[4] = LedgerCell::num(rounded(deductions_));
    balance -= rounded(deductions_);
  }
  r.cells[5] = LedgerCell::num(balance);
}

LedgerRow& LedgerBuilder::newRow(const QDate& date, const QString& description) {
  LedgerRow& r = rows_.emplace_back();
  if (date.isValid()) r.cells[0] = LedgerCell::txt(ledgerDate(date));
  r.cells[1] = LedgerCell::txt(description);
  return r;
}

// Column 6: the running balance rounded, as a number.
void LedgerBuilder::balanceCell() { current().cells[5] = LedgerCell::num(rounded(balance_)); }

// Receipts and returns take the credit rounded off the balance and show the balance as text.
void LedgerBuilder::creditBalanceCell(Money credit) {
  balance_ -= rounded(credit);
  current().cells[5] = LedgerCell::txt(rounded(balance_).toString(2));
}

// Every bill line ends here, also one that wrote no row: the last row written is a detail row.
void LedgerBuilder::finishLine() {
  current().marker = kDet;
  current().style = LedgerRowStyle::Detail;
}

void LedgerBuilder::head(const QString& subNo) {
  LedgerRow& bill = rows_.emplace_back();
  bill.cells[0] = LedgerCell::txt(QStringLiteral("Bill No"));
  bill.cells[1] = LedgerCell::txt(subNo);
  bill.marker = QStringLiteral("ds");
  bill.style = LedgerRowStyle::Head;
  LedgerRow& ag = rows_.emplace_back();
  ag.cells[0] = LedgerCell::txt(QStringLiteral("Agent "));
  ag.cells[1] = LedgerCell::txt(agent_.code + " - " + agent_.name + "   " + agent_.location);
  ag.marker = QStringLiteral("ag");
  ag.style = LedgerRowStyle::Head;
  ag.agentCode = agent_.code;
}

bool LedgerBuilder::addLine(const BillLine& l) {
  if (rowCounter() > o_.rowGuard) {
    stopped_ = true;
    return false;
  }
  if (agent_.code != currentAgent_) {
    if (rowCounter() != kFirstRow - 1) rows_.emplace_back().marker = QStringLiteral("nb");
    // A whole bill's lines as handed in, not a copy of them (a conditional of a vector and a
    // temporary would copy every line of every bill).
    const auto whole = [&](auto&& block) {
      if (bill_) block(*bill_);
      else block(std::vector<BillLine>{l});
    };
    if (o_.variant == LedgerVariant::Periodicals) {
      periodicalsHead(l);
      whole([&](const std::vector<BillLine>& lines) { saleBlock(lines); });
    } else if (o_.variant == LedgerVariant::DailyGroup) {
      periodicalsHead(l);
      whole([&](const std::vector<BillLine>& lines) { grossSaleBlock(lines); });
    } else {
      head(l.subNo);
    }
    currentAgent_ = agent_.code;
    headSection_ = false;
    // A new agent never adds its contributions into the previous agent's row.
    lastSC_ = false;
  }
  if (billForm() && firstLinePending_) {
    firstLinePending_ = false;
    if (l.type != 0) zeroOpening();
  }
  switch (l.type) {
    case 0:
      if (l.acCode == kOpbal) opening(l);
      break;
    case 1:
      if (billForm()) {
        if (!billAmountShown_) currentBillAmount();
      } else if (l.copies > 0) {
        sale(l);
      }
      break;
    case 2:
      if (l.acCode == kRcpt) receipt(l);
      else if (l.acCode == kRtn) returned(l);
      break;
    case 3: journal(l); break;
    case 4: interest_ += l.credit; break;
    case 5:
      if (l.acCode == kSc) contribution(l);
      break;
    case 6:
      if (l.credit > Money()) additions_ += l.credit;
      break;
    case 7: transfer(l); break;
    case 8:
      discount(l);
      if (individual() && !proforma() && l.acCode == QLatin1String("SPLD")) salesReturn_ += l.credit;
      break;
    case 9: securityBalance_ += l.debit - l.credit; break;
    default: break;
  }
  finishLine();
  return true;
}

// The opening lines of all products make one row, dated by the first of them.
void LedgerBuilder::opening(const BillLine& l) {
  const bool first = !headSection_;
  if (first) {
    headSection_ = true;
    rows_.emplace_back().marker = billForm() ? kOpbal : kDet;
    newRow(l.date, QStringLiteral("Opening Balance"));
    lastSC_ = false;
  }
  if (individual()) {
    // The opening balance stays out of the line totals; the Total row adds it on its side.
    if (l.debit > Money()) {
      openingBalance_ += l.debit;
      openDebit_ += l.debit;
      balance_ += l.debit;
    } else {
      openingBalance_ -= l.credit;
      balance_ -= l.credit;
      openCredit_ += l.credit;
    }
  } else if (l.debit > Money()) {
    debitTotal_ += l.debit;
    openDebit_ += l.debit;
    balance_ = first ? l.debit : balance_ + l.debit;
  } else {
    if (first || proforma()) creditTotal_ += l.credit;
    else debitTotal_ -= l.credit;
    openCredit_ += l.credit;
    balance_ -= l.credit;
  }
  LedgerRow& r = current();
  const Money net = openDebit_ - openCredit_;
  if (net > Money()) {
    r.cells[3] = LedgerCell::num(rounded(net));
    r.cells[4] = LedgerCell::txt(QStringLiteral("-"));
  } else {
    r.cells[3] = LedgerCell::txt(QStringLiteral("-"));
    r.cells[4] = LedgerCell::num(absolute(net));
  }
  balanceCell();
}

void LedgerBuilder::sale(const BillLine& l) {
  // Every ledger shows each day as billed, at the rate and amount of the line (the commission of
  // either kind, a salaried agent's margin copies and contribution as the run priced them), so
  // that the detailed and the plain statement agree to the paisa: a rate worked out again from
  // the agent's terms would take a commission in per cent as an amount a copy, and add a
  // contribution the product never billed.
  if (o_.detailed) {
    // As billed: the line's rate and amount; the bulk proforma shows the balance rounded.
    LedgerRow& r = newRow(l.date, {});
    r.cells[1] = {LedgerCell::Entry, saleDescription(l.pname, l.ratePerCopy), {}};
    r.cells[2] = LedgerCell::txt(QString::number(l.copies));
    r.cells[3] = LedgerCell::num(l.debit);
    debitTotal_ += l.debit;
    balance_ += l.debit;
    if (o_.variant == LedgerVariant::ProformaBulk || o_.variant == LedgerVariant::PeriodicalsOlder) balanceCell();
    else r.cells[5] = LedgerCell::num(balance_);
    return;
  }
  if (!haveSummary_ || l.pname != curProduct_ || l.ratePerCopy != curRate_) {
    haveSummary_ = true;
    curProduct_ = l.pname;
    curRate_ = l.ratePerCopy;
    summaryCopies_ = 0;
    summaryAmount_ = Money();
    newRow({}, {});
  }
  LedgerRow& r = current();
  summaryCopies_ += l.copies;
  summaryAmount_ += l.debit;
  r.cells[1] = {LedgerCell::Entry, saleDescription(l.pname, l.ratePerCopy), {}};
  r.cells[2] = LedgerCell::txt(QString::number(summaryCopies_));
  r.cells[3] = LedgerCell::num(summaryAmount_);
  debitTotal_ += l.debit;
  balance_ += l.debit;
  balanceCell();
}

void LedgerBuilder::receipt(const BillLine& l) {
  const QString number = o_.userTypeFlag ? l.xRecNo : l.recNo;
  QString text = "RCPT - [" + number + "]";
  if (l.chqDD.trimmed().isEmpty()) lastSC_ = false;
  else text += " - [ Chq/DD No : " + l.chqDD + "]";
  LedgerRow& r = newRow(l.date, text);
  if (individual()) {
    r.cells[4] = LedgerCell::num(rounded(l.credit));
    creditTotal_ += l.chqDD.trimmed().isEmpty() ? rounded(l.credit) : l.credit;
  } else {
    r.cells[4] = LedgerCell::txt(l.credit.toString(2));
    creditTotal_ += l.credit;
  }
  creditBalanceCell(l.credit);
}

void LedgerBuilder::returned(const BillLine& l) {
  const QString product = individual() ? "[" + l.pdtCode + "]  " : QString();
  LedgerRow& r = newRow(l.date, "Forwarding Charges - " + product + QString::number(l.copies) + " Copies");
  r.cells[4] = LedgerCell::num(rounded(l.credit));
  creditTotal_ += l.credit;
  creditBalanceCell(l.credit);
}

QString LedgerBuilder::headDescription(const BillLine& l) const {
  const QString name = o_.accountHeadName ? o_.accountHeadName(l.recNo) : QString();
  return name + " - [" + l.chqDD + "]";
}

void LedgerBuilder::journal(const BillLine& l) {
  const bool debit = l.debit > Money();
  if (individual() || o_.variant == LedgerVariant::DailyGroup) lastSC_ = false;
  if (l.recNo.isEmpty()) {
    if (debit) {
      newRow(l.date, QStringLiteral("Other Payments")).cells[3] = LedgerCell::num(rounded(l.debit));
      debitTotal_ += l.debit;
      balance_ += l.debit;
    } else {
      newRow(l.date, QStringLiteral("Forwarding Charges")).cells[4] = LedgerCell::num(rounded(l.credit));
      creditTotal_ += l.credit;
      balance_ -= l.credit;
    }
    balanceCell();
    return;
  }
  // A journal row ends the run of contribution lines.
  if (periodicals()) lastSC_ = false;
  if (!debit) {
    const QString text = individual() ? (o_.accountHeadName ? o_.accountHeadName(l.recNo) : QString()) + " [" +
                                            l.pdtCode + "] - [" + l.chqDD + "]"
                                      : headDescription(l);
    newRow(l.date, text).cells[4] = LedgerCell::num(l.credit);
    creditTotal_ += l.credit;
    balance_ -= l.credit;
    balanceCell();
    return;
  }
  if (!circulationRules() || l.recNo != kDebitHiddenHead) {
    newRow(l.date, headDescription(l)).cells[3] = LedgerCell::num(l.debit);
    debitTotal_ += l.debit;
    balance_ += l.debit;
    balanceCell();
  }
  if (l.recNo == kAdditionsHead) additions_ += rounded(l.debit);
}

bool LedgerBuilder::contributionsHidden() const {
  if (proforma() || periodicals() || billForm() || o_.productCode != QLatin1String("BRV")) return false;
  switch (o_.variant) {
    case LedgerVariant::Individual: return false;
    case LedgerVariant::IndividualBrv: return true;
    default: return o_.from >= kBrvContributionsHiddenFrom;
  }
}

// Consecutive contribution lines (other products, other periods) add into one row.
void LedgerBuilder::contribution(const BillLine& l) {
  contributionTotal_ += rounded(l.debit);
  if (lastSC_) {
    LedgerRow& r = current();
    r.cells[4] = LedgerCell::num(r.cells[4].value + l.credit);
    r.cells[3] = LedgerCell::num(r.cells[3].value + l.debit);
  } else {
    if (contributionsHidden()) {
      // The evening paper's own ledger still restates the balance of the row above.
      if (o_.variant == LedgerVariant::IndividualBrv) balanceCell();
      return;
    }
    LedgerRow& r = newRow(l.date, QStringLiteral("Security Contribution"));
    // One agent's proforma types the date in, as a user would.
    if (o_.variant == LedgerVariant::ProformaIndividual) r.cells[0].kind = LedgerCell::Entry;
    r.cells[4] = LedgerCell::num(l.credit);
    r.cells[3] = LedgerCell::num(l.debit);
    lastSC_ = true;
  }
  debitTotal_ += l.debit;
  balance_ += l.debit;
  balanceCell();
}

void LedgerBuilder::transfer(const BillLine& l) {
  if (!(l.credit > Money())) return;
  if (!circulationRules() || l.recNo != kTransferHiddenHead) {
    newRow(l.date, headDescription(l)).cells[4] = LedgerCell::num(rounded(l.credit));
    balance_ -= l.credit;
    creditTotal_ += l.credit;
    balanceCell();
  }
  deductions_ += l.credit;
}

void LedgerBuilder::discount(const BillLine& l) {
  if (!(l.credit > Money())) return;
  newRow(l.date, headDescription(l)).cells[4] = LedgerCell::num(l.credit);
  creditTotal_ += l.credit;
  balance_ -= l.credit;
  balanceCell();
}

void LedgerBuilder::endAgent() {
  LedgerRow& total = rows_.emplace_back();
  total.cells[0] = LedgerCell::txt(QStringLiteral("Total"));
  if (openingBalance_ > Money()) {
    total.cells[3] = LedgerCell::num(rounded(debitTotal_ + openingBalance_));
    total.cells[4] = LedgerCell::num(rounded(absolute(creditTotal_)));
  } else {
    total.cells[3] = LedgerCell::num(rounded(debitTotal_));
    total.cells[4] = LedgerCell::num(rounded(absolute(absolute(openingBalance_) + creditTotal_)));
  }
  total.marker = QStringLiteral("total");
  total.style = LedgerRowStyle::Total;

  balanceDue();
  rows_.emplace_back().marker = kDet;
  if (!o_.security) return;
  if (billForm()) {
    securityBalanceRow();
    return;
  }

  auto securityRow = [&](const QString& text, const QString& marker, LedgerRowStyle style) -> LedgerRow& {
    LedgerRow& r = rows_.emplace_back();
    r.cells[1] = LedgerCell::txt(text);
    r.marker = marker;
    r.style = style;
    return r;
  };
  securityRow(QStringLiteral("Security Deposit"), QStringLiteral("ds"), LedgerRowStyle::SecurityHead);
  securityRow(QStringLiteral("Opening Balance"), QStringLiteral("ds"), LedgerRowStyle::SecurityOpening).cells[3] =
      LedgerCell::num(rounded(securityBalance_));
  // Each movement counts as its cell shows it: rounded to two decimals.
  auto movement = [&](const QString& text, Money amount, int sign) {
    securityRow(text, kDet, LedgerRowStyle::SecurityMovement).cells[3] = LedgerCell::num(rounded(amount));
    securityBalance_ += sign > 0 ? rounded(amount) : -rounded(amount);
  };
  if (!contributionTotal_.isZero()) movement(QStringLiteral("Contribution "), contributionTotal_, 1);
  if (additions_ > Money()) movement(QStringLiteral("Additions"), additions_, 1);
  if (deductions_ > Money()) movement(QStringLiteral("Deductions"), deductions_, -1);
  if (salesReturn_ > Money()) movement(QStringLiteral("Sales Return"), salesReturn_, -1);
  if (interest_ > Money()) movement(QStringLiteral("Interest on Security"), interest_, 1);
  securityRow(QStringLiteral("Security Balance"), QStringLiteral("bd"), LedgerRowStyle::SecurityBalance).cells[3] =
      LedgerCell::num(securityBalance_);
}

void LedgerBuilder::balanceDue() {
  LedgerRow& due = rows_.emplace_back();
  due.cells[1] = LedgerCell::txt(QStringLiteral("Balance Due"));
  if (balance_ >= Money()) due.cells[3] = LedgerCell::num(balance_);
  else due.cells[4] = LedgerCell::num(-balance_);
  due.marker = QStringLiteral("bd");
  due.style = LedgerRowStyle::BalanceDue;
}

// Every row of the unbilled layout is a detail row for the printed bills, the spacer rows
// included, so the printout runs through to the security deposit.
void LedgerBuilder::unbilled(const LedgerAgent& agent, const QDate& from, Money opening,
                             const std::vector<Receipt>& receipts, const std::vector<Journal>& journals,
                             Money securityBalance) {
  beginAgent(agent);
  if (rowCounter() != kFirstRow - 1) rows_.emplace_back().marker = QStringLiteral("nb");
  head(QStringLiteral("Bill not yet generated for this period"));
  currentAgent_ = agent.code;
  rows_.emplace_back().marker = kDet;
  rows_.emplace_back().marker = kDet;
  const QString dash2 = QStringLiteral("--");
  auto line = [&](const QDate& date, const QString& text) -> LedgerRow& {
    LedgerRow& r = rows_.emplace_back();
    r.cells[0] = LedgerCell::txt(shortDay(date));
    r.cells[1] = LedgerCell::txt(text);
    r.marker = kDet;
    r.style = LedgerRowStyle::Unbilled;
    return r;
  };
  const Money ob = rounded(opening);
  LedgerRow& o = line(from, QStringLiteral("Opening Balance"));
  if (ob > Money()) {
    debitTotal_ += ob;
    o.cells[3] = LedgerCell::num(ob);
    o.cells[4] = LedgerCell::txt(dash2);
  } else {
    creditTotal_ -= ob;
    o.cells[3] = LedgerCell::txt(dash2);
    o.cells[4] = LedgerCell::num(absolute(ob));
  }
  balance_ = ob;
  o.cells[5] = LedgerCell::num(rounded(balance_));
  for (const Receipt& rc : receipts) {
    LedgerRow& r = line(rc.date, "RCPT - [" + rc.number + "]");
    r.cells[4] = LedgerCell::txt(rc.total.toString(2));
    creditTotal_ += rc.total;
    balance_ -= rounded(rc.total);
    r.cells[5] = LedgerCell::txt(rounded(balance_).toString(2));
  }
  for (const Journal& j : journals) {
    const QString name = o_.accountHeadName ? o_.accountHeadName(j.head) : QString();
    LedgerRow& r = line(j.date, name + "- [" + j.voucher + "]");
    r.cells[3] = LedgerCell::txt(j.debit.toString(2));
    r.cells[4] = LedgerCell::txt(j.credit.toString(2));
    debitTotal_ += j.debit;
    creditTotal_ += j.credit;
    balance_ = balance_ - rounded(j.credit) + rounded(j.debit);
    r.cells[5] = LedgerCell::txt(rounded(balance_).toString(2));
  }
  LedgerRow& total = rows_.emplace_back();
  total.cells[0] = LedgerCell::txt(QStringLiteral("Total"));
  total.cells[3] = LedgerCell::num(rounded(debitTotal_));
  total.cells[4] = LedgerCell::num(rounded(absolute(creditTotal_)));
  total.marker = QStringLiteral("total");
  total.style = LedgerRowStyle::Total;
  balanceDue();
  // The proforma statement ends with its balance due.
  if (proforma()) return;
  rows_.emplace_back().marker = kDet;
  LedgerRow& deposit = rows_.emplace_back();
  deposit.cells[1] = LedgerCell::txt(QStringLiteral("Security Deposit"));
  deposit.marker = QStringLiteral("ds");
  deposit.style = LedgerRowStyle::SecurityHead;
  LedgerRow& current = rows_.emplace_back();
  current.cells[1] = LedgerCell::txt(QStringLiteral("Current Balance"));
  current.cells[3] = LedgerCell::num(securityBalance);
  current.marker = QStringLiteral("ds");
  current.style = LedgerRowStyle::SecurityBalance;
}

// Rows are marked for the half-sheet print: the agent line, the opening balance as an amount
// line, the lines, the Total and the Balance Due.
void LedgerBuilder::ledger2(const LedgerAgent& agent, const QString& nameText, const QDate& from, Money opening,
                            const std::vector<StatementLine>& lines) {
  beginAgent(agent);
  LedgerRow& ag = rows_.emplace_back();
  ag.cells[0] = LedgerCell::txt(QStringLiteral("Agent"));
  ag.cells[1] = LedgerCell::txt(agent.code + " - " + nameText + "   " + agent.location);
  ag.marker = QStringLiteral("ag");
  ag.style = LedgerRowStyle::Head;
  rows_.emplace_back().marker = kDet;
  const int openingRow = rowCounter() + 1;
  LedgerRow& o = newRow(from, QStringLiteral("Opening Balance"));
  const Money openDebit = opening < Money() ? Money() : opening;
  const Money openCredit = opening < Money() ? -opening : Money();
  o.cells[3] = LedgerCell::num(openDebit);
  o.cells[4] = LedgerCell::num(openCredit);
  balance_ = openDebit - openCredit;
  o.cells[5] = LedgerCell::num(balance_);
  o.marker = QStringLiteral("opbal");
  o.style = LedgerRowStyle::Detail;
  debitTotal_ = openDebit;
  creditTotal_ = openCredit;
  for (const StatementLine& l : lines) {
    LedgerRow& r = newRow(l.date, l.description);
    r.cells[3] = LedgerCell::num(l.debit);
    r.cells[4] = LedgerCell::num(l.credit);
    balance_ += l.debit - l.credit;
    r.cells[5] = LedgerCell::num(balance_);
    r.marker = kDet;
    r.style = LedgerRowStyle::Detail;
    debitTotal_ += l.debit;
    creditTotal_ += l.credit;
  }
  const QString last = QString::number(rowCounter());
  const QString first = QString::number(openingRow);
  LedgerRow& total = rows_.emplace_back();
  total.cells[0] = LedgerCell::txt(QStringLiteral("Total"));
  total.cells[3] = LedgerCell::formula("SUM(D" + first + ":D" + last + ")", debitTotal_);
  total.cells[4] = LedgerCell::formula("SUM(E" + first + ":E" + last + ")", creditTotal_);
  total.marker = QStringLiteral("total");
  total.style = LedgerRowStyle::Total;
  LedgerRow& due = rows_.emplace_back();
  due.cells[1] = LedgerCell::txt(QStringLiteral("Balance Due"));
  if (creditTotal_ > debitTotal_) due.cells[4] = LedgerCell::num(creditTotal_ - debitTotal_);
  else due.cells[3] = LedgerCell::num(debitTotal_ - creditTotal_);
  due.marker = QStringLiteral("bd");
  due.style = LedgerRowStyle::BalanceDue;
}

void LedgerBuilder::ledger2Security(const QDate& from, Money opening, const std::vector<SecurityLine>& lines) {
  rows_.emplace_back().marker = kDet;
  LedgerRow& head = rows_.emplace_back();
  head.cells[1] = LedgerCell::txt(QStringLiteral("Security Deposit"));
  head.marker = QStringLiteral("ds");
  head.style = LedgerRowStyle::SecurityHead;
  LedgerRow& o = newRow(from, QStringLiteral("Opening Balance"));
  o.cells[3] = LedgerCell::num(opening);
  o.marker = QStringLiteral("opbal");
  o.style = LedgerRowStyle::SecurityOpening;
  Money balance = opening;
  static const QHash<QString, QString> captions{{kSc, QStringLiteral("Contribution")},
                                                {QStringLiteral("SRCPT"), QStringLiteral("Receipt")},
                                                {QStringLiteral("TTS"), QStringLiteral("From Ledger")},
                                                {QStringLiteral("INSEC"), QStringLiteral("Interest")},
                                                {QStringLiteral("TFS"), QStringLiteral("To Ledger")}};
  for (const SecurityLine& l : lines) {
    const Money signedAmount = l.kind == QLatin1String("TFS") ? -l.amount : l.amount;
    LedgerRow& r = newRow(l.date, captions.value(l.kind));
    r.cells[3] = LedgerCell::num(signedAmount);
    r.marker = kDet;
    r.style = LedgerRowStyle::SecurityOpening;
    balance += signedAmount;
  }
  LedgerRow& end = rows_.emplace_back();
  end.cells[1] = LedgerCell::txt(QStringLiteral("Security Balance"));
  end.cells[3] = LedgerCell::num(balance);
  end.marker = QStringLiteral("bd");
  end.style = LedgerRowStyle::SecurityBalance;
}

}  // namespace circ
