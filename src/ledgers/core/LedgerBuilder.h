#pragma once
// The one builder of the agents' ledger statements: it takes an agent and that agent's bill
// lines in statement order (sort class, product name, date, kind, serial number) and writes the
// bill block as ledger rows (six cells and the row's marker for the printed bills). It touches
// neither the database nor a widget, so the windows, the printed bills and the benchmarks share
// exactly one set of rules.
//
// Amounts are exact (Money). Where a figure is taken "rounded" it is rounded to two decimals,
// half away from zero, before it is added; otherwise the stored thousandths are added.
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/core/Money.h"

namespace circ {

// The statement kinds. The circulation and audit ledgers differ only in whose agents they read;
// the individual ledger (one agent) shows sale lines as billed, names the product on returns and
// credit journals, shows every journal, transfer and contribution, keeps its opening balance out
// of the line totals and counts special discounts as sales returns of the security account. The
// evening paper's individual ledger keeps the circulation ledger's summary sale rows, hidden
// heads and, for the evening paper, hidden contributions. Every statement's detailed sale rows show
// each line as billed (its rate per copy and amount), the contributions on rows of their own.
// The proforma invoices (every agent, or one agent) follow the individual ledger's lines as
// billed, hide nothing and count special discounts nowhere in the security account; the bulk
// sheet keeps the openings in the line totals and shows receipts' credits as text. An agent
// without proforma lines gets a statement from the books without a security deposit.
// Ledger 2 is one agent's statement over any dates from lines read ready-made (`ledger2`).
// The periodicals bills open each bill with its sale block (one row per product and rate) and
// post it as one "Current Bill Amount"; the older periodicals ledger keeps the sale lines as
// ledger rows. Neither hides a head or a contribution.
// The daily group's bills are printed on the same form as the periodicals bills: their sale
// block takes every line with copies (any sort class) and shows the rate before the agent's
// commission, a "SECURITY" row with the period's contribution closes it, and a bill without an
// opening line opens at 0 on a row of its own.
enum class LedgerVariant { Circulation, Audit, Individual, IndividualBrv, ProformaBulk, ProformaIndividual, Ledger2,
                           Periodicals, PeriodicalsOlder, DailyGroup };

struct LedgerOptions {
  LedgerVariant variant = LedgerVariant::Circulation;
  bool detailed = false;      // one sale row per bill line, as billed
  bool security = false;      // the security-deposit account after each bill block
  bool userTypeFlag = false;  // receipts show their second number
  QString productCode;        // the working product (hidden contributions of "BRV")
  QDate from;                 // first day of the statement period
  // Display name of an account head (journal, transfer and discount rows).
  std::function<QString(const QString& code)> accountHeadName;
  // No bill line is written once the last row written is beyond this row.
  int rowGuard = 16349;
  // Periodicals bills: the billing period's text in every bill head, and the rate of the
  // "SUNDAY" sale rows (read once a run; none without a setting row: the rate cell stays blank
  // and reads 0).
  QString periodText;
  std::optional<Money> sundayRate;
};

struct LedgerAgent {
  QString code, name, location;
  Money comm, secContr;  // per copy (the daily group's bills: comm is a percentage of the rate)
  // The daily group's bills: the security contribution billed in the period (0: "NIL").
  Money securityBilled;
};

// One row of a product's bill-line table with its product's name and current rate.
struct BillLine {
  QString agentCode;
  int type = 0;  // sort class
  QString acCode, subNo, billNo, recNo, xRecNo, chqDD, pname, pdtCode;
  QDate date;
  Money debit, credit, productRate, ratePerCopy;
  int copies = 0, bfCopies = 0, salCopy = 0, slno = 0;
};

struct LedgerCell {
  // A formula keeps its text ("SUM(D7:D9)") and the value the builder computed for it.
  enum Kind { Empty, Text, Number, Entry, Formula } kind = Empty;
  QString text;
  Money value;
  static LedgerCell txt(const QString& t) { return {Text, t, {}}; }
  static LedgerCell num(Money m) { return {Number, {}, m}; }
  static LedgerCell formula(const QString& f, Money m) { return {Formula, f, m}; }
  bool operator==(const LedgerCell&) const = default;
};

// How a row looks on the sheet.
enum class LedgerRowStyle { Plain, Head, Detail, Total, BalanceDue, SecurityHead, SecurityOpening, SecurityMovement,
                            SecurityBalance, Unbilled };

struct LedgerRow {
  std::array<LedgerCell, 6> cells;  // Date, Description, Copies, Debit, Credit, Balance
  QString marker;
  LedgerRowStyle style = LedgerRowStyle::Plain;
  QString agentCode;  // agent rows only: kept beside the seven columns
  int headTo = 2;     // head rows: the last column in the head font
};

// The closing date from which a "BRV" statement hides its security contributions.
inline const QDate kBrvContributionsHiddenFrom{2011, 11, 5};

class LedgerBuilder {
 public:
  static constexpr int kFirstRow = 5;  // rows 1 to 4 are titles and headings

  explicit LedgerBuilder(LedgerOptions options);

  // Starts the bill block of an agent that has bill lines.
  void beginAgent(const LedgerAgent& agent);
  // Adds the next bill line; false when the row guard stops the statement before it (nothing of
  // the line is written and the block stays without closing rows).
  bool addLine(const BillLine& line);
  // The closing rows of the current block.
  void endAgent();
  // A whole bill (beginAgent, every line, endAgent); the periodicals bills lay out their sale
  // block from all the bill's lines before the first is added. False when the row guard stopped.
  bool addBill(const LedgerAgent& agent, const std::vector<BillLine>& lines);

  // What an agent's ledger shows for a period not billed yet: the opening balance from the
  // trial balance, the receipts and journals entered so far and the current security deposit.
  struct Receipt {
    QDate date;
    QString number;
    Money total;
  };
  struct Journal {
    QDate date;
    QString head, voucher;
    Money debit, credit;
  };
  void unbilled(const LedgerAgent& agent, const QDate& from, Money opening, const std::vector<Receipt>& receipts,
                const std::vector<Journal>& journals, Money securityBalance);

  // Ledger 2: the agent row (`nameText` as the window's label shows it), the opening balance
  // split by its sign, the lines with their running balance, the Total row's sums as formulas
  // over the opening and line rows, and the balance due on the larger side.
  struct StatementLine {
    QDate date;
    QString description;
    Money debit, credit;
  };
  void ledger2(const LedgerAgent& agent, const QString& nameText, const QDate& from, Money opening,
               const std::vector<StatementLine>& lines);
  // Its security deposit: the opening balance on the first day and the movements of the range by
  // kind ("SC", "SRCPT", "TTS", "INSEC" add, "TFS" takes off).
  struct SecurityLine {
    QDate date;
    QString kind;
    Money amount;
  };
  void ledger2Security(const QDate& from, Money opening, const std::vector<SecurityLine>& lines);

  // Room for about `rows` more rows, up to the row guard: a unit's bills then grow into it rather
  // than moving every row built so far each time the rows outgrow their room. Room never written
  // takes no memory.
  void reserveRows(std::size_t rows);

  // The rows written and not taken yet.
  const std::vector<LedgerRow>& rows() const { return rows_; }
  // Hands over the rows written so far (between bills: a bill's rows never look back at another
  // bill's): the next rows go on after them, and the row counter still counts them.
  std::vector<LedgerRow> takeRows();
  // The sheet row of the last row written (4 before the first).
  int rowCounter() const { return kFirstRow - 1 + taken_ + int(rows_.size()); }
  bool stopped() const { return stopped_; }
  // The last sheet row after which no bill line is written.
  int rowGuard() const { return o_.rowGuard; }

  // The rounded form of an amount, as "0.00" formats it.
  static Money rounded(Money m) { return m.rounded(2); }

 private:
  LedgerRow& newRow(const QDate& date, const QString& description);
  LedgerRow& current() { return rows_.back(); }
  void balanceCell();
  void creditBalanceCell(Money credit);
  void finishLine();
  void opening(const BillLine& l);
  void sale(const BillLine& l);
  void receipt(const BillLine& l);
  void returned(const BillLine& l);
  void journal(const BillLine& l);
  void contribution(const BillLine& l);
  void transfer(const BillLine& l);
  void discount(const BillLine& l);
  QString headDescription(const BillLine& l) const;
  bool contributionsHidden() const;
  void periodicalsHead(const BillLine& first);
  void saleBlock(const std::vector<BillLine>& lines);
  void grossSaleBlock(const std::vector<BillLine>& lines);
  void zeroOpening();
  void currentBillAmount();
  void securityBalanceRow();
  const std::vector<BillLine>* bill_ = nullptr;
  bool firstLinePending_ = false, billAmountShown_ = false;
  Money currentBill_;

  LedgerOptions o_;
  std::vector<LedgerRow> rows_;
  int taken_ = 0;  // rows handed over by takeRows
  bool stopped_ = false;

  LedgerAgent agent_;
  QString currentAgent_;
  bool headSection_ = false;
  bool lastSC_ = false;
  bool haveSummary_ = false;
  QString curProduct_;
  Money curRate_;
  int summaryCopies_ = 0;
  Money summaryAmount_;
  Money balance_, debitTotal_, creditTotal_, openDebit_, openCredit_;
  Money contributionTotal_, additions_, deductions_, interest_, securityBalance_;
  Money openingBalance_, salesReturn_;
  // One agent's ledger (either individual window, or the individual proforma).
  bool individual() const {
    return o_.variant == LedgerVariant::Individual || o_.variant == LedgerVariant::IndividualBrv ||
           o_.variant == LedgerVariant::ProformaIndividual;
  }
  bool proforma() const {
    return o_.variant == LedgerVariant::ProformaBulk || o_.variant == LedgerVariant::ProformaIndividual;
  }
  // The heads the circulation ledger leaves out.
  bool circulationRules() const {
    return o_.variant != LedgerVariant::Individual && !proforma() && !periodicals() && !billForm();
  }
  bool periodicals() const {
    return o_.variant == LedgerVariant::Periodicals || o_.variant == LedgerVariant::PeriodicalsOlder;
  }
  // The bills of the 72-line form: head rows, sale block, one current bill amount.
  bool billForm() const { return o_.variant == LedgerVariant::Periodicals || o_.variant == LedgerVariant::DailyGroup; }
  void head(const QString& subNo);
  void balanceDue();
};

// "dd-MMM-yy" with English month names.
QString ledgerDate(const QDate& d);

}  // namespace circ
