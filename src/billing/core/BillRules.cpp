/*
 * Holds the arithmetic of a bill: the rule sets, and billAgentRow, which turns one account and its
 * inputs of the period into bill lines, journals and figures. A caller picks a BillRules, fills
 * RunConstants, AgentRow and RowInputs, and passes one counter from account to account. Early
 * steps feed later ones: sale days build the bases of bonus and security, receipts and raised
 * journals build the total that interest is measured against, so the steps cannot be reordered
 * freely. Nothing here reads a database. Percentages are Money too, so 100000 thousandths stand
 * for 100 percent.
 */
#include "billing/core/BillRules.h"

namespace circ {

BillRules BillRules::daily() {
  BillRules r;
  // Delete Bill keeps the period's closing and takes its lines: the period may be billed again.
  r.billedByLines = true;
  return r;
}

// BRV in upper or lower case gives the evening rules and any other text, an empty one included,
// the daily rules. The proforma rules are not reachable from here; a caller asks for them
// directly.
BillRules BillRules::forWorkingProduct(const QString& product) {
  return product.compare(QLatin1String("BRV"), Qt::CaseInsensitive) == 0 ? evening() : daily();
}

BillRules BillRules::evening() {
  BillRules r;
  r.stallAgentsOnly = false;
  r.unfrozenAgentsOnly = true;
  r.billedByLines = true;
  r.billSundays = false;
  r.billWeeklyProducts = false;
  r.marginLessContribution = true;
  r.saleCopySplit = true;
  r.otherSalesBilled = false;
  r.billBonus = false;
  r.billableFreeJournals = false;
  r.incentiveOnEveryProduct = true;
  r.workingProductHolidays = true;
  // Amounts are in thousandths: 25.000 for a delivery line of 1 to 10 copies and 50.000 above
  // that. The 200 below is 0.200 for each copy billed at the full rate.
  r.smallDeliveryIncentive = Money::fromThousandths(25000);
  r.largeDeliveryIncentive = Money::fromThousandths(50000);
  r.contributionOnAllCopies = true;
  r.marginCopyContribution = Money::fromThousandths(200);
  r.securityOpeningProducts = {QStringLiteral("BRV")};
  r.returnsByEntryDate = true;
  r.ratesProduct = QStringLiteral("BRV");
  r.moreTransferFromSecurityCodes = {QStringLiteral("JE00060")};
  r.deletionCaptionNamesProduct = false;
  return r;
}

// An estimate beside the real bill: its own table suffix, number prefix and closing type, and the
// steps that raise journals or security lines switched off. Days come from the listed bill dates
// instead of the print calendar.
BillRules BillRules::proforma() {
  BillRules r;
  r.tableSuffix = QStringLiteral("_proforma");
  r.dailyProduct.clear();
  r.saleCopyTypes = {QStringLiteral("CP00000001"), QStringLiteral("CP00000021")};
  r.otherSalesBilled = false;
  r.securityOpeningProducts.clear();
  r.openingJournalCodes.clear();
  r.schemeCommission = false;
  r.transferIncentive = false;
  r.billableFreeJournals = false;
  r.billBonus = false;
  r.securityLines = false;
  r.ownsRunJournals = false;
  r.zeroOpeningLine = true;
  r.billSeriesPrefix = QStringLiteral("PI_");
  r.closingType = QStringLiteral("PI");
  r.skipPrintHolidays = false;
  r.listedBillDates = true;
  r.commissionAlwaysPercent = true;
  r.accountTerms = false;
  r.subNumbers = false;
  r.singleAgentNewNumber = false;
  r.proformaOpening = true;
  r.captionWord = QStringLiteral("Proforma");
  return r;
}

// For the daily product the billable free type is among the billed copies, so those copies are
// first charged like sales. billAgentRow takes them out of netSaleCopies and credits them later by
// journal.
QStringList BillRules::billedCopyTypes(const QString& product) const {
  QStringList t = saleCopyTypes;
  if (otherSalesBilled) t += otherSaleCopyTypes;
  if (isDaily(product)) t << billableFreeType;
  return t;
}

// Gives v * num / den rounded to `decimals` places, clamped to 0 to 3; den must not be zero. The
// 128-bit product keeps a large amount times a large factor from overflowing before the division.
// For 2.345 at 2 decimals with num = den = 1, n is 2345 and the unit 10, so q = (4690 + 10) / 20 =
// 235 and the result is 2.350.
Money scaledMoney(Money v, std::int64_t num, std::int64_t den, int decimals) {
  static constexpr std::int64_t kUnits[] = {1000, 100, 10, 1};
  const std::int64_t unit = kUnits[qBound(0, decimals, 3)];
  __int128 n = static_cast<__int128>(v.thousandths()) * num;
  __int128 d = static_cast<__int128>(den) * unit;
  // The sign is moved to n and then set aside, because integer division cuts towards zero and
  // adding the half works only on a positive value. So -2.345 becomes -2.350.
  if (d < 0) { n = -n; d = -d; }
  const bool neg = n < 0;
  if (neg) n = -n;
  __int128 q = (2 * n + d) / (2 * d);  // half away from zero
  if (neg) q = -q;
  return Money::fromThousandths(static_cast<std::int64_t>(q * unit));
}

// Rate after commission, to a thousandth: 5.000 at 25 percent is 5000 * 75000 / 100000 = 3.750.
Money netRateText(Money rate, Money percent) { return scaledMoney(rate, 100000 - percent.thousandths(), 100000, 3); }

Money commissionPerCopy(Money rate, Money percent) { return scaledMoney(rate, percent.thousandths(), 100000, 3); }

ReturnRates returnRatesOf(const BillRules& rules, const RunConstants& run, const ReturnRates& productRates,
                          const ReturnRow& rt) {
  // Without returnsByEntryDate the product's own amounts apply. With it the run's amounts replace
  // them for whatever product is returned, and a return entered on the rate date itself already
  // takes the current ones. No rate date means current.
  if (!rules.returnsByEntryDate) return productRates;
  // A return without an entry date counts as entered before any rate date.
  const bool current = !run.rateDate.isValid() || (rt.entryDate.isValid() && rt.entryDate >= run.rateDate);
  return current ? run.currentReturnRates : run.oldReturnRates;
}

// Reuses returnValue as a probe, so the split of copies between the two amounts is not repeated
// here. With a return rate of 2.000 and no sale return rate, the probe is 0 and 1: a positive
// value means some copies fell on the missing one.
bool returnValuedAtNothing(const BillRules& rules, const RunConstants& run, const ReturnRates& productRates,
                           const ReturnRow& rt) {
  if (rt.copies <= 0) return false;
  const ReturnRates rates = returnRatesOf(rules, run, productRates, rt);
  // Valued at 1 wherever the amount is not set, at nothing elsewhere: what is left are the copies
  // that would go at nothing.
  const Money one = Money::fromThousandths(1000);
  const ReturnRates unset{rates.returnRate > Money() ? Money() : one, rates.saleReturnRate > Money() ? Money() : one};
  return returnValue(rt.copies, rt.saleCopies, rt.margin, unset) > Money();
}

// The daily form rounds the net rate per copy before multiplying: 3 copies at 5.000 less 25
// percent are 3 * 3.750 = 11.25. Otherwise the percentage is ignored and the same copies give
// 15.00.
Money billAmount(int copies, Money rate, Money commPercent, bool dailyWorkingProduct) {
  if (copies <= 0) return {};
  if (!dailyWorkingProduct) return (rate * copies).rounded(2);
  return (netRateText(rate, commPercent) * copies).rounded(2);
}

// Returns the bonus as a percentage, zero for none. Dues are worked off step by step, and the step
// that leaves less than 1.000 sets the rate. Dues of 1000 with r1 of 600 and r2 of 399.50 leave
// 400 and then 0.50, so the rate is 1.500.
Money bonusRate(const RunConstants& run, const RowInputs& in, Money runCredits) {
  const auto& d = run.bonusDates;
  // This run's journals are dated the period end: they count with the bonus date range holding it.
  Collected j[3] = {in.j1, in.j2, in.j3};
  if (!runCredits.isZero()) {
    // Each range runs from the day after the previous bonus date up to its own date. Starting one
    // day before the period lets a period of a single day fall in the first range. An end after
    // the last valid date adds the credits nowhere.
    QDate lower = run.from.addDays(-1);
    for (int i = 0; i < 3; ++i) {
      if (!d[i].isValid()) break;
      if (run.to > lower && run.to <= d[i]) {
        j[i].found = true;
        j[i].sum += runCredits;
        break;
      }
      lower = d[i];
    }
  }
  const Money one = Money::fromThousandths(1000);
  if (in.bonusDues > Money()) {
    const std::pair<Collected, std::int64_t> steps[] = {{in.r1, 2000}, {j[0], 2000}, {in.r2, 1500},
                                                        {j[1], 1500},  {in.r3, 1000}, {j[2], 1000}};
    Money remaining = in.bonusDues;
    for (int i = 0; i < 6; ++i) {
      // Steps 0 and 1 belong to the first bonus date, 2 and 3 to the second, 4 and 5 to the third,
      // hence i / 2.
      const auto& [figure, rate] = steps[i];
      // A month without bonus dates has no collection steps.
      if (!figure.found || !d[i / 2].isValid()) continue;
      remaining -= figure.sum;
      if (remaining < one) return Money::fromThousandths(rate);
    }
    return {};
  }
  // Reached with dues of zero or less: the full rate is given unless the receipts sum to so
  // negative a figure that 1.000 or more is owed again, as with dues of 0 and receipts of -1.
  if (in.wholePeriodReceipts.found && in.bonusDues - in.wholePeriodReceipts.sum >= one) return {};
  return Money::fromThousandths(2000);
}

namespace {

struct Writer {
  const AgentRow& row;
  const RunConstants& run;
  RowBill& out;

  // Adds a line with the shared fields filled in. The reference points into out.lines, so finish
  // with it before adding another line, which may move the list.
  BillRunLine& line(const QString& kind, const QDate& date, int type, int slno) {
    BillRunLine l;
    l.kind = kind;
    l.date = l.chequeDate = date;
    l.type = type;
    l.slno = slno;
    l.pdtCode = row.product;
    out.lines.push_back(l);
    return out.lines.back();
  }
};

// The month of the period's end in two digits follows the prefix: "10/" in March gives "10/03".
QString voucher(const QString& prefix, const QDate& periodEnd) { return prefix + periodEnd.toString("MM"); }

}  // namespace

// Lines are added in the order opening, sales, receipts, returns, journals, raised journals,
// bonus, security. `counter` lives on across accounts and gives the serial number; some steps
// reuse its current value instead of moving it on, so numbers are not unique per line.
RowBill billAgentRow(const BillRules& rules, const RunConstants& run, const AgentRow& row, const RowInputs& in,
                     int& counter, Money earlierRunCredits) {
  RowBill out;
  RowFigures& f = out.figures;
  Writer w{row, run, out};
  const bool daily = rules.isDaily(row.product);

  // Opening balance.
  if (in.opening > Money() || in.opening < Money() || rules.zeroOpeningLine) {
    BillRunLine& l = w.line(BillKind::Opening, run.from, 0, 1);
    if (in.opening > Money()) l.debit = in.opening;
    else l.credit = -in.opening;
    l.withMargin = true;
  }

  const bool enabled = row.productDisabled == 0;
  // An amended product stops the sale lines only; the receipts, returns and journals below need
  // just `enabled`.
  if (enabled && row.productAmend == 0 && run.from.isValid() && run.to >= run.from) {
    const Money r = row.rate, k = row.comm;
    // The commission is rounded first and then taken off: 5.001 at 50 percent has a commission of
    // 2.501, leaving 2.500.
    const Money netPercent = r - commissionPerCopy(r, k);
    const int days = int(run.from.daysTo(run.to)) + 1;
    // row.weekday counts from 1 at the first day of the week, and the result is Qt's day number.
    // With a week starting on Sunday (7), weekday 2 gives (7 - 1 + 2 - 1) % 7 + 1 = 1, Monday.
    // Zero means the product is not tied to a weekday.
    const int weekdayDow = row.weekday ? ((int(run.firstDayOfWeek) - 1 + row.weekday - 1) % 7) + 1 : 0;
    // Listed bill dates: a period without one bills its end once.
    bool anyListed = false;
    if (rules.listedBillDates)
      for (int i = 0; i < days && !anyListed; ++i) anyListed = in.billDates.contains(run.from.addDays(i));
    for (int i = days - 1; i >= 0; --i) {
      const QDate day = run.from.addDays(i);
      // With a listed date in the period just the listed days pass; with none, just the last day
      // does. The holiday test below can still drop that day.
      if (rules.listedBillDates && (anyListed ? !in.billDates.contains(day) : i != days - 1)) continue;
      if (in.holidays.contains(day)) continue;
      const int c = i < in.billedCopies.size() ? in.billedCopies[i] : 0;
      const int bf = i < in.billableFreeCopies.size() ? in.billableFreeCopies[i] : 0;
      const bool sunday = day.dayOfWeek() == Qt::Sunday;
      Money amount, aboveMargin, rateText;
      QString mark = row.product;
      if (sunday && !rules.billSundays) continue;
      if (row.weekday == 0 && !sunday) {
        // A percentage commission is rounded per copy; a salaried agent with a fixed one pays the
        // full rate on the margin copies already when the day's copies equal the margin.
        const Money net = row.commPercent ? netPercent : r - k;
        rateText = row.commPercent ? netRateText(r, k) : net;
        const bool pastMargin =
            row.commPercent || rules.marginLessContribution ? c > row.marginCopies : c >= row.marginCopies;
        const Money marginRate = rules.marginLessContribution ? r - row.secContr : r;
        // A salaried agent pays the margin copies without commission and the rest net. With 30
        // copies, a margin of 10, a rate of 5.000 and a net of 3.750 that is 50 + 75 = 125; with 6
        // copies it is 6 * 5.000 = 30. Under marginLessContribution the margin copies cost the
        // rate less the security contribution.
        if (row.salaried && pastMargin) {
          aboveMargin = net * (c - row.marginCopies);
          amount = marginRate * row.marginCopies + aboveMargin;
          f.fullRateCopies += row.marginCopies;
        } else if (row.salaried) {
          amount = marginRate * c;
          f.fullRateCopies += c;
        } else {
          amount = net * c;
        }
        if (!row.commPercent) f.netSaleCopies += c - bf;
        f.billableFreeWeekdayTotal += bf;
      } else if (row.weekday == 0) {
        // Sunday: the daily product at the Sunday rate, any other at its own; commission in percent.
        const Money base = daily ? run.sundayRate : r;
        // Sundays have no margin split, so aboveMargin stays zero and fullRateCopies does not
        // grow.
        amount = (base - commissionPerCopy(base, k)) * c;
        rateText = netRateText(base, k);
        if (daily) mark = rules.sundayMark;
        if (rules.isDaily(run.workingProduct)) f.billableFreeSundayTotal += bf;
      } else {
        // A weekly product leaves the loop on its other days before any figure is touched. Its
        // commission is taken as a percentage whatever commPercent says.
        if (!rules.billWeeklyProducts || day.dayOfWeek() != weekdayDow) continue;
        amount = netPercent * c;
        rateText = netRateText(r, k);
      }
      if (c > 0) {
        BillRunLine& l = w.line(BillKind::Sale, day, 1, counter);
        l.copies = c;
        l.rate = rateText;
        l.debit = amount;
        l.pdtCode = mark;
        if (rules.saleCopySplit) {
          l.withMargin = true;
          l.saleCopies = c;
          l.salaryCopies = qMin(c, row.marginCopies);
        }
      }
      if (row.productBillBonus) f.billBonusBase += amount;
      if (row.productSecurity) {
        // For a salaried agent just the part above the margin counts towards the base, so a Sunday
        // adds nothing to it, while securityCopies takes the day's copies in full.
        f.securityBase += row.salaried ? aboveMargin : amount;
        f.securityCopies += c;
      }
    }
    if (daily && !in.billableFreeCopies.isEmpty()) f.periodEndBillableFree = in.billableFreeCopies.back();
  }

  if (enabled) {
    // Receipts, returns, journals of the period.
    for (const ReceiptRow& rc : in.receipts) {
      // The number moves on even for a receipt with another salesSecurity value, which gets no
      // line and enters no total.
      ++counter;
      if (rc.salesSecurity != 0 && rc.salesSecurity != 1) continue;
      const bool sec = rc.salesSecurity == 1;
      BillRunLine& l = w.line(sec ? BillKind::SecurityReceipt : BillKind::Receipt, rc.date, sec ? 6 : 2, counter);
      l.credit = rc.total;
      l.recNo = rc.recNo;
      l.chequeNo = rc.chequeNo;
      l.xRecNo = rc.xRecNo;
      l.salesSecurity = sec ? 1 : 0;
      (sec ? f.securityReceiptTotal : f.receiptTotal) += rc.total;
    }
    for (const ReturnRow& rt : in.returns) {
      f.returnCopies += rt.copies;
      if (rules.returnsByEntryDate) f.specialDiscount += run.specialDiscountPerCopy * rt.copies;
      // Each return is valued at the amounts of its own entry date before summing, since one
      // period can mix old and current ones. One line then carries the total, and none is written
      // when the total is zero.
      f.returnValue += returnValue(rt.copies, rt.saleCopies, rt.margin, returnRatesOf(rules, run, row.returnRates, rt));
    }
    if (f.returnValue > Money()) {
      BillRunLine& l = w.line(BillKind::Return, run.to, 2, counter);
      l.copies = f.returnCopies;
      l.credit = f.returnValue;
      l.recNo = row.returnRates.saleReturnRate.toVariant().toString();
      l.chequeNo = row.returnRates.returnRate.toVariant().toString();
    }
    for (const JournalRow& j : in.journals) {
      ++counter;
      QString kind = BillKind::Journal;
      int type = 3;
      // Dishonoured amounts stay ordinary journal lines but are remembered, because the interest
      // step adds them to the dues.
      if (j.journalCode == rules.dishonouredCode) f.dishonouredTotal += j.debit;
      else if (j.journalCode == rules.transferFromSecurityCode || rules.moreTransferFromSecurityCodes.contains(j.journalCode))
        kind = BillKind::TransferFromSecurity, type = 7;
      else if (j.journalCode == rules.transferToSecurityCode) kind = BillKind::TransferToSecurity;
      if (j.affSec == 1 && j.credit > Money()) f.securityJournalCredit += j.credit;
      BillRunLine& l = w.line(kind, j.date, type, counter);
      l.debit = j.debit;
      l.credit = j.credit;
      l.recNo = j.journalCode;
      l.chequeNo = j.voucher;
      l.salesSecurity = j.affSec;
    }

    if (f.specialDiscount > Money()) {
      BillRunLine& l = w.line(BillKind::SpecialDiscount, run.to, 8, counter);
      l.credit = f.specialDiscount;
      l.recNo = rules.specialDiscountCode;
      l.chequeNo = voucher("15/", run.to);
      out.journals.push_back({rules.specialDiscountCode, l.chequeNo, f.specialDiscount, {}, false, 1});
    }

    // Run journals.
    auto raise = [&](const QString& code, const QString& prefix, Money credit) {
      ++counter;
      BillRunLine& l = w.line(BillKind::Journal, run.to, 3, counter);
      l.credit = credit;
      l.recNo = code;
      l.chequeNo = voucher(prefix, run.to);
      out.journals.push_back({code, l.chequeNo, credit, {}, false});
    };
    if (rules.schemeCommission && run.hasSchemeCopyTypes && row.schemeCommission > Money() && in.schemeCopies > 0) {
      f.schemeCommission = row.schemeCommission * in.schemeCopies;
      if (f.schemeCommission > Money()) {
        raise("JE00032", "10/", f.schemeCommission);
        // Counted as received, so it lowers the unpaid dues in the interest step.
        f.receiptTotal += f.schemeCommission;
      }
    }
    if (rules.transferIncentive && (daily || rules.incentiveOnEveryProduct)) {
      // A line of 1 to 10 copies earns the small incentive, a larger one the large, zero or less
      // nothing. Under the evening amounts, lines of 4, 10 and 25 copies earn 25 + 25 + 50 = 100.
      for (int copies : in.deliveryLines) {
        if (copies > 0 && copies <= 10) f.transferIncentive += rules.smallDeliveryIncentive;
        else if (copies > 10) f.transferIncentive += rules.largeDeliveryIncentive;
      }
      if (f.transferIncentive > Money()) {
        raise("JE00029", "05/", f.transferIncentive);
        f.receiptTotal += f.transferIncentive;
      }
    }
    // Hinges on weekday copies: Sunday free copies are credited only when there are weekday ones
    // too.
    if (rules.billableFreeJournals && f.billableFreeWeekdayTotal > 0) {
      const bool dailyWorking = run.workingProduct == rules.dailyProduct;
      if (dailyWorking) {
        f.billableFreeAllowance = rules.billableFreeAllowancePerCopy * f.periodEndBillableFree;
        raise("JE00041", "04/", f.billableFreeAllowance);
      }
      f.billableFreeCredit = billAmount(f.billableFreeWeekdayTotal, row.rate, row.comm, dailyWorking);
      // The Sunday part is rounded once on the total: 4 copies at 6.000 less 25 percent are 18.00.
      if (f.billableFreeSundayTotal > 0)
        f.billableFreeCredit += scaledMoney(run.sundayRate, (100000 - row.comm.thousandths()) * f.billableFreeSundayTotal,
                                            100000, 2);
      f.receiptTotal += f.billableFreeCredit + f.billableFreeAllowance;
      // Free copies were charged as sales above, so their credit leaves the bonus base again;
      // otherwise they would earn a bonus.
      f.billBonusBase -= f.billableFreeCredit;
      if (f.billableFreeCredit > Money()) raise("JE00028", "13/", f.billableFreeCredit);
    }

    // Bill bonus.
    if (rules.billBonus && daily && row.billBonusOff == 0) {
      Money runCredits = earlierRunCredits;
      for (const RunJournal& j : out.journals) runCredits += j.credit;
      f.bonusRate = bonusRate(run, in, runCredits);
      if (f.bonusRate > Money()) f.bonus = scaledMoney(f.billBonusBase, f.bonusRate.thousandths(), 100000, 2);
      if (f.bonus > Money()) {
        ++counter;
        BillRunLine& l = w.line(BillKind::Journal, run.to, 8, counter);
        l.credit = f.bonus;
        l.recNo = "JE00031";
        l.chequeNo = voucher("08/", run.to);
        out.journals.push_back({"JE00031", l.chequeNo, f.bonus, f.bonusRate, true});
      }
    }
  }

  // Security lines, also for an agent row disabled for its product.
  if (rules.securityLines) {
    if (rules.securityOpeningProducts.contains(row.product, Qt::CaseInsensitive)) f.securityOpening = in.securityBalance;
    auto securityLine = [&](const QString& kind, int type, int slno) -> BillRunLine& {
      BillRunLine& l = w.line(kind, run.to, type, slno);
      l.salesSecurity = 1;
      return l;
    };
    if (f.securityOpening > Money()) {
      ++counter;
      securityLine(BillKind::SecurityOpening, 9, counter).debit = f.securityOpening;
    } else if (f.securityOpening < Money()) {
      securityLine(BillKind::SecurityOpening, 9, counter).credit = -f.securityOpening;
    }
    const Money sc = row.secContr;
    bool contribution = false;
    // Weekday copies charged at the full rate, less the billable free ones; it can be negative.
    const int fullAboveFree = f.fullRateCopies - f.billableFreeWeekdayTotal;
    if (row.salaried) {
      if ((f.securityBase > Money() || fullAboveFree > 0) && sc > Money()) {
        contribution = true;
        if (row.secContrPercent) {
          f.securityContribution = scaledMoney(f.securityBase, sc.thousandths(), 100000, 2);
          // Each of these copies counts as 1.000 of extra base: 40 copies at 5 percent add 2.00.
          if (run.workingProduct == QLatin1String("BRV"))
            f.securityContribution += scaledMoney(Money::fromThousandths(1000) * fullAboveFree, sc.thousandths(), 100000, 2);
        } else {
          const int copies = rules.contributionOnAllCopies ? f.securityCopies : f.netSaleCopies;
          // Copies above the margin pay the account's contribution and the full-rate ones the
          // fixed amount. With 300 copies, 100 of them at the full rate, 0.500 and 0.200 give 100
          // + 20 = 120.
          f.securityContribution = sc * (copies - f.fullRateCopies) + rules.marginCopyContribution * f.fullRateCopies;
        }
      }
    } else if (f.securityBase > Money() && sc > Money()) {
      contribution = true;
      f.securityContribution = row.secContrPercent ? scaledMoney(f.securityBase, sc.thousandths(), 100000, 2)
                                                   : sc * (rules.contributionOnAllCopies ? f.securityCopies : f.netSaleCopies);
    }
    if (contribution) securityLine(BillKind::SecurityContribution, 5, counter).debit = f.securityContribution;

    if (daily && run.interestOnSecurity && row.disabled == 0) {
      // Interest is 2.5 percent (25 / 1000) of the security held, less any dues left unpaid. Dues
      // of 1000 with 800 received leave 200; on 5000 held that is 4800 * 2.5 percent = 120.00, and
      // 125.00 had all been paid. With dues of exactly zero and nothing unpaid there is no
      // interest.
      const Money dues = in.opening + f.dishonouredTotal;
      const Money unpaid = dues - f.receiptTotal;
      const Money held = f.securityOpening + f.securityContribution + f.securityReceiptTotal - f.securityJournalCredit;
      if (unpaid > Money()) {
        if (held > Money()) f.securityInterest = scaledMoney(held - unpaid, 25, 1000, 2);
      } else if (!dues.isZero()) {
        f.securityInterest = scaledMoney(held, 25, 1000, 2);
      }
      // The number moves on even when no interest line follows, and twice when one does. A
      // negative result is kept in the figures but gets no line.
      ++counter;
      if (f.securityInterest > Money()) {
        ++counter;
        securityLine(BillKind::Interest, 4, counter).credit = f.securityInterest;
      }
    }
  }
  return out;
}

}  // namespace circ
