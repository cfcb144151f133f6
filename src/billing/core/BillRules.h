#pragma once
// What a bill run bills and how, as one value, and the computation of one agent row's bill from
// figures already read: no database here. The daily run, the evening paper's and the proforma
// differ only in the values of BillRules.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "copies/core/ReturnValuation.h"
#include "common/core/Money.h"

namespace circ {

// The line kinds of a bill.
namespace BillKind {
inline const QString Opening = QStringLiteral("OPBAL");
inline const QString Sale = QStringLiteral("BILL");
inline const QString Receipt = QStringLiteral("RCPT");
inline const QString SecurityReceipt = QStringLiteral("SRCPT");
inline const QString Return = QStringLiteral("RTN");
inline const QString Journal = QStringLiteral("JOUR");
inline const QString TransferFromSecurity = QStringLiteral("TFS");
inline const QString TransferToSecurity = QStringLiteral("TTS");
inline const QString Interest = QStringLiteral("INSEC");
inline const QString SecurityContribution = QStringLiteral("SC");
inline const QString SecurityOpening = QStringLiteral("SOPBAL");
inline const QString SpecialDiscount = QStringLiteral("SPLD");
}  // namespace BillKind

struct BillRules {
  QString tableSuffix = QStringLiteral("_billdetails");
  // The daily product: its Sundays at the Sunday rate marked "SUN", its billable-free copies,
  // transfer incentive, bill bonus and interest on security.
  QString dailyProduct = QStringLiteral("ZAV");
  QString sundayMark = QStringLiteral("SUN");
  QStringList saleCopyTypes{"CP00000001", "CP00000002", "CP00000021"};
  QStringList otherSaleCopyTypes{"CP00000053", "CP00000054", "CP00000096", "CP00000181",
                                 "CP00000182", "CP00000183", "CP00000184", "CP00000185"};
  QString billableFreeType = QStringLiteral("CP00000003");
  QStringList securityOpeningProducts{"ZAV", "WKLY", "BRV"};
  // Journals that never become bill lines (opening balances, the evening paper's security).
  QStringList excludedJournalCodes{"JE00023", "JE00024", "JE00045", "JE00046"};
  QStringList openingJournalCodes{"JE00023", "JE00024"};
  QString dishonouredCode = QStringLiteral("JE00011");
  QString transferFromSecurityCode = QStringLiteral("JE00004");
  QString transferToSecurityCode = QStringLiteral("JE00005");
  // The run raises journals of its own (they carry its sub number): a re-billed agent's earlier
  // ones are replaced, never listed. A run that raises none leaves every journal as a source.
  bool ownsRunJournals = true;
  // Run journals: which are raised and their amounts.
  bool schemeCommission = true;
  bool transferIncentive = true;
  bool billableFreeJournals = true;
  bool billBonus = true;
  bool securityLines = true;
  Money billableFreeAllowancePerCopy = Money::fromThousandths(45000);
  Money smallDeliveryIncentive = Money::fromThousandths(50000);  // 1 to 10 copies
  Money largeDeliveryIncentive = Money::fromThousandths(70000);  // more than 10
  bool zeroOpeningLine = false;  // an opening balance of 0 writes no line
  // Numbering and closing.
  QString billSeriesPrefix = QStringLiteral("BL_");
  QString journalSeriesInfix = QStringLiteral("_JOUR_");
  QString closingType = QStringLiteral("BILL");
  QStringList sourceClosings{"RCPT", "AMEND", "JOUR"};
  bool stallAgentsOnly = true;  // the agent scope: agent_stall = 1
  bool unfrozenAgentsOnly = false;  // the agent scope: agent_freeze empty
  // A period counts as billed while a ticked product's table holds a line of the unit in it
  // (instead of by its "BILL" closing): once Delete Bill has taken them back it may be billed again.
  bool billedByLines = false;
  // Sale lines: whether Sundays are billed (at the Sunday rate for the daily product), whether a
  // salaried agent's margin copies go at the rate less the security contribution per copy (and
  // only copies above the margin earn commission), and whether the sale lines carry their copy
  // split (bill_margin, bill_sale_copy, bill_sal_copy).
  bool billSundays = true;
  bool billWeeklyProducts = true;  // a product of one weekday billed on that day
  bool marginLessContribution = false;
  bool saleCopySplit = false;
  bool otherSalesBilled = true;  // the other-sales copy types count with the sale types
  // Returns valued at the rates of the day they were entered (the current ones from the rate
  // date, the old ones before it), with a special discount per returned copy credited as a line
  // and a journal of its own.
  bool returnsByEntryDate = false;
  QString ratesProduct;  // whose return rates and special discount apply
  QString specialDiscountCode = QStringLiteral("JE00055");
  QStringList moreTransferFromSecurityCodes;  // journals shown as transfers from security too
  // The transfer incentive for deliveries of every billed product, not the daily one's alone.
  bool incentiveOnEveryProduct = false;
  // A contribution per copy reckoned on every copy of the billing days (not only the copies of a
  // fixed commission), each margin copy of a salaried agent contributing this amount.
  bool contributionOnAllCopies = false;
  Money marginCopyContribution = Money::fromThousandths(100);
  // Every ticked product skips the working product's print holidays (not each its own).
  bool workingProductHolidays = false;
  bool skipPrintHolidays = true;
  // Sale lines only on the days circ_monthlybilldate lists for the product; a period without
  // a listed day bills its end once.
  bool listedBillDates = false;
  // The commission always a percentage of the rate, and none of the account's own terms
  // (salaried margin, the product's weekday, agent_p_disable, product_amend).
  bool commissionAlwaysPercent = false;
  bool accountTerms = true;
  bool subNumbers = true;  // a sub number per product besides the bill number
  // One agent billed again without a number of the period takes a fresh one (else none).
  bool singleAgentNewNumber = true;
  // Opening balances from the proforma trial balance of the previous proforma period, the chain
  // starting from the circulation trial balance of kProformaChainStart.
  bool proformaOpening = false;
  QString captionWord = QStringLiteral("Bill");
  // Delete Bill's progress caption names the product whose lines it deletes, besides the agent.
  bool deletionCaptionNamesProduct = true;

  static BillRules daily();
  // The evening paper: every day but Sundays and print holidays, frozen agents left out, stall or
  // not; no bill bonus, no billable-free journals.
  static BillRules evening();
  // The rules of the run the working product bills with.
  static BillRules forWorkingProduct(const QString& product);
  // The weekly proforma: stall agents, own-sale and sponsored copies on the listed bill dates,
  // an opening line also for a zero balance, no run journals, no security lines, numbers from
  // "PI_" and the unit without sub numbers, lines into <product>_proforma.
  static BillRules proforma();

  QString tableOf(const QString& product) const { return product.toLower() + tableSuffix; }
  bool isDaily(const QString& product) const { return product.compare(dailyProduct, Qt::CaseInsensitive) == 0; }
  // The copy types whose copies a day's sale line bills for the product.
  QStringList billedCopyTypes(const QString& product) const;
  QString billSeries(const QString& unit) const { return billSeriesPrefix + unit; }
  QString subSeries(const QString& product, const QString& unit) const {
    return billSeriesPrefix + product + "_" + unit;
  }
  QString journalSeries(const QString& product, const QString& unit) const {
    return product + journalSeriesInfix + unit;
  }
};

// `v` × num / den rounded half away from zero to `decimals` decimals (0 to 3), computed exactly.
Money scaledMoney(Money v, std::int64_t num, std::int64_t den, int decimals);
// The net rate after a percentage commission, to thousandths: Format(R − R × K / 100, "0.000").
Money netRateText(Money rate, Money percent);
// The commission per copy, to thousandths: Rnd3(R × K / 100).
Money commissionPerCopy(Money rate, Money percent);

// One agent in one billed product, as the scope query gives it.
struct AgentRow {
  QString agentCode, serial, product;
  int useFlag = 0;
  int marginCopies = 0;
  int productDisabled = 0;  // agent_p_disable
  int disabled = 0;         // agent_disabled
  Money comm;
  bool commPercent = false;
  bool salaried = false;
  int billBonusOff = 0;  // agent_bill_bonus
  Money secContr;
  bool secContrPercent = false;
  // Of the product
  int productAmend = 0;
  Money rate;
  int weekday = 0;
  bool productBillBonus = false;
  bool productSecurity = false;
  Money schemeCommission;
  ReturnRates returnRates;
};

struct ReceiptRow {
  QString recNo, xRecNo, chequeNo;
  QDate date;
  Money total;
  int salesSecurity = 0;
};
struct ReturnRow {
  int copies = 0, saleCopies = 0, margin = 0;
  QDate entryDate;
};
struct JournalRow {
  QString journalCode, voucher;
  QDate date;
  Money debit, credit;
  int affSec = 0;
};

// A figure of the bonus collections: whether any row was found, and its sum.
struct Collected {
  bool found = false;
  Money sum;
};

// What was read for one agent row.
struct RowInputs {
  // Copies of each day of the period (index 0 = the period start): billed, and billable free.
  QVector<int> billedCopies, billableFreeCopies;
  QSet<QDate> holidays;  // print holidays of the billed product
  QSet<QDate> billDates;  // the product's listed bill dates (listedBillDates)
  Money opening;         // previous period's closing balance (debit positive)
  QVector<ReceiptRow> receipts;
  QVector<ReturnRow> returns;
  QVector<JournalRow> journals;
  int schemeCopies = 0;
  QVector<int> deliveryLines;  // copies of each distribution line the agent delivers
  Money securityBalance;       // security lines of the previous period
  // Bill bonus: dues over all products, and the collections by bonus date.
  Money bonusDues;
  Collected r1, j1, r2, j2, r3, j3, wholePeriodReceipts;
};

// Values of the whole run.
struct RunConstants {
  QDate from, to;
  QString workingProduct;
  Money sundayRate;
  std::array<QDate, 3> bonusDates;  // invalid when the month has none
  bool interestOnSecurity = false;
  Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
  bool hasSchemeCopyTypes = true;
  // Returns by entry date: the rates from `rateDate` on, the old ones before it.
  ReturnRates currentReturnRates, oldReturnRates;
  QDate rateDate;
  Money specialDiscountPerCopy;
};

struct BillRunLine {
  QString kind;
  QDate date, chequeDate;
  int copies = 0;
  Money rate, debit, credit;
  int slno = 0;
  int type = 0;
  QString recNo, chequeNo, xRecNo, pdtCode;
  int salesSecurity = 0;
  bool withMargin = false;  // the opening line carries the agent's margin copies
  int saleCopies = 0, salaryCopies = 0;  // bill_sale_copy, bill_sal_copy
};

// A credit the run raises itself: a journal row and a JOUR line of the same amount.
struct RunJournal {
  QString code, voucher;
  Money credit;
  Money bonusPercent;
  bool bonus = false;
  int affSec = 0;
};

// The named figures of one agent row, kept for the later sections and for checks.
struct RowFigures {
  Money billBonusBase, securityBase;
  int fullRateCopies = 0, netSaleCopies = 0, securityCopies = 0;
  int billableFreeWeekdayTotal = 0, billableFreeSundayTotal = 0, periodEndBillableFree = 0;
  Money receiptTotal, securityReceiptTotal, dishonouredTotal, securityJournalCredit;
  int returnCopies = 0;
  Money returnValue, specialDiscount;
  Money schemeCommission, transferIncentive, billableFreeAllowance, billableFreeCredit;
  Money bonusRate, bonus;
  Money securityOpening, securityContribution, securityInterest;
};

struct RowBill {
  QVector<BillRunLine> lines;
  QVector<RunJournal> journals;
  RowFigures figures;
};

// The bill of one agent row. `lineCounter` runs over the whole run; `earlierRunCredits` are the
// credits of run journals already raised in this run for the same agent (other products).
RowBill billAgentRow(const BillRules& rules, const RunConstants& run, const AgentRow& row, const RowInputs& in,
                     int& lineCounter, Money earlierRunCredits = {});

// The return amounts a return of the agent row is valued at: the product's own, or for returns by
// entry date the current or the old ones of the rates product by the return's entry day.
ReturnRates returnRatesOf(const BillRules& rules, const RunConstants& run, const ReturnRates& productRates,
                          const ReturnRow& rt);
// Whether some of the return's copies would be valued at an amount that is not set (0), so that
// the bill would credit nothing for them.
bool returnValuedAtNothing(const BillRules& rules, const RunConstants& run, const ReturnRates& productRates,
                           const ReturnRow& rt);

// JE00028's value of billable-free copy-days.
Money billAmount(int copies, Money rate, Money commPercent, bool dailyWorkingProduct);
// The bonus percentage (2, 1.5, 1 or 0) for the dues and collections; `runCredits` are this
// run's journal credits of the agent, dated the period end.
Money bonusRate(const RunConstants& run, const RowInputs& in, Money runCredits);

}  // namespace circ
