#pragma once
#include <functional>
// The postings of a billed period: the bill lines turned into each agent account's outstanding
// row and the circulation trial balance that carries its balance into the next bill. Each step
// is set-based (a fixed handful of statements per product, whatever the number of agents) and
// one transaction: its delete and its inserts commit together, a failure leaves the old rows.
#include <QSet>

#include "billing/core/BillRun.h"

namespace circ {

class Transaction;

inline const QString kSelectPeriodMessage = QStringLiteral("Please Select the billing period.   ");
inline const QString kControlGeneratedMessage = QStringLiteral("Control Generated!");
// A posting step over a period that holds no bill line of the ticked products (of the agent, for
// one agent): nothing of the step is written. %1 names the ticked products (joined with ", "),
// %2 what the step writes.
inline const QString kNoBillOfPeriodMessage =
    QStringLiteral("Bill not yet generated for this period of %1: its %2 is left as it was.   ");
// A posting whose reading of the period's lines another workstation's bill run or Delete Bill
// overtook each time it was read: nothing of it is written. %1 names what the step writes.
inline const QString kBillWrittenMeanwhileMessage = QStringLiteral(
    "The bill of this period was written at another workstation while its %1 was worked out: the %1 is"
    " left as it was. Please generate it again.   ");
inline const QString kOutsideSalesOnlyMessage = QStringLiteral(
    "Bill not yet generated for this period: its accounting trial balance of the bills is left as it was;"
    " the daily-bill system's sales are posted.   ");
inline const QString kNoAccountsYearMessage = QStringLiteral("No accounts year begins on or before %1.   ");
inline const QString kNoAccountHeadMessage =
    QStringLiteral("The account head of product %1 with tag %2 is not in the accounts.   ");

// What a step ended with: a refusal shown to the user (nothing written unless said), else the
// number of rows written.
struct PostingOutcome {
  BillRefusal refusal;
  bool focusPeriod = false;  // the refusal concerns the period text
  bool plain = false;        // the refusal is shown without an icon
  int rows = 0;
  QString done;  // shown (information) when the step has ended well
};

inline const QString kRateNotAllowedMessage = QStringLiteral(" You are not allowed to Perform this Task for this period");
inline const QString kNoDailyBillServerMessage =
    QStringLiteral("The daily-bill server and its password are not configured.   ");

// Opens `outside` on the outside daily-bill database as the installation configures it
// (daily_bill/server, port (4408), user (qrxusr), password; no default address or password);
// throws DbError when it cannot.
void openDailyBillDb(Db& outside);

// The period's lines of one bill-line table summed per agent, kind and journal code, as columns
// a, k, r, d, c, n (marks: unit, from, to, and the agent when `oneAgent`, then those of `stretch`,
// one more condition " AND …" on the lines).
QString periodGroups(const QString& lines, bool oneAgent, const QString& stretch = {});

// A trial balance written from an outstanding: the balance column of each outstanding row of the
// period whose account passes `accountCondition` (on `ag`, circ_agdetails), under the sign rule.
struct TrialBalanceSource {
  QString outstanding, trialBalance, balance, accountCondition;
};
// Inside an open transaction: replaces the product's rows of the period (of the request's agent
// when `oneAgent`); returns the rows written.
int writeTrialBalance(Db& db, const BillRequest& req, const QString& product, bool oneAgent,
                      const TrialBalanceSource& src);
// The ticked products' rows of the period replaced in one transaction of their own, run again
// when the server ends it as a deadlock; the rows written.
// `mayReplace`, when given, is asked inside each try's transaction before anything is deleted:
// false leaves the period's rows as they are.
int replaceTrialBalances(Db& db, const BillRequest& req, bool oneAgent, const TrialBalanceSource& src,
                         const BillProgress& progress, const std::function<bool()>& mayReplace = {});

class BillPostings {
 public:
  // `req` as for the bill run: period, period text, bill cycle, ticked products, agent code and
  // (picked through the lookup) serial number.
  BillPostings(Db& db, BillRequest req, BillRules rules = BillRules::daily());

  // One outstanding row per account of the ticked products (or of the one agent code): the
  // period's lines classified by kind and journal code, the previous bill, the last day's copies.
  PostingOutcome GenerateOutstanding(const BillProgress& progress = {});
  // One trial-balance row per account whose outstanding balance of the period is not zero.
  PostingOutcome GenerateTrialBalance(const BillProgress& progress = {});
  // The control account of each ticked product: its heads and closing balances per data view,
  // each product's lines summed once, in the view of the agent's account for that product.
  PostingOutcome GenerateControlAccount(const BillProgress& progress = {});
  // The day sums of the period's sales, security contributions and interest on security of the
  // ticked products as postings of the accounts trial balance of the period's accounts year, two
  // legs each. The daily product's form posts for the publishing company and adds the outside
  // daily-bill system's sales, read from `outside` (an open connection to that system) before
  // anything is deleted; the other products' form posts for the second company.
  PostingOutcome GenerateAccountsTrialBalanceDaily(Db& outside, const BillProgress& progress = {});
  PostingOutcome GenerateAccountsTrialBalance(const BillProgress& progress = {});
  // The one-off repricing of the daily product's sale lines billed at the old rates from 16 March
  // 2016 (the bill of March 2016 only), for the unit's daily accounts or the one agent code.
  PostingOutcome UpdateDailyRate(const BillProgress& progress = {});
  // The earlier, simpler outstanding of the ticked products (frozen accounts included, no
  // previous bill, no returns or sale figures); no command runs it.
  PostingOutcome GenerateOutstandingOld(const BillProgress& progress = {});
  // The daily product's sales day book of the period from the daily-bill lines kept outside;
  // no command runs it.
  PostingOutcome GenerateSalesDayBook(const BillProgress& progress = {});

  // The outstanding and the control account of a large unit go a stretch of agents a statement,
  // at least this many each where the unit has more than one per pooled connection of them, so
  // that the server's grouping of the lines stays in its memory; one agent's posting is one
  // statement.
  static constexpr int kAgentsPerStretch = 4000;
  // Where the bill-line table has the postings' index, a unit of a few thousand agents goes a
  // stretch per pooled connection, of at least this many agents each.
  static constexpr int kLeastAgentsPerStretch = 1000;
  void setAgentsPerStretch(int agents) { agentsPerStretch_ = agents; }

  // Whether a reading names the days of a period: not those of more than a year.
  static bool namesDays(const QDate& from, const QDate& to);

 private:
  BillRefusal checkSelection(bool needPeriod) const;
  // Inside the step's transaction: whether the period holds a bill line to post from (of the
  // request's agent, `ofTheAgent`: the step's scope is that agent), read under a shared lock (a
  // deletion of the bill waits for the step, or the step sees it gone); when not, the refusal
  // naming `what` the step would have written.
  bool periodBilled(PostingOutcome& out, const QString& what, bool ofTheAgent) const;
  // A posting's rows read from the period's lines (`read`, before the transaction) and written
  // (`write`, inside it, run again after a deadlock) from the bill as it stands when they are
  // written: a bill stored or deleted at another workstation in between has them read again (a
  // few times, then the step is refused naming `what`, and false).
  bool postAsBilled(PostingOutcome& out, const QString& what, const std::function<void()>& read,
                    const std::function<void(Transaction&)>& write);
  // The outstanding forms' refusals; false when the step ends there.
  bool checkOutstanding(PostingOutcome& out) const;
  // Deletes the selection's outstanding rows of the period; when no unfrozen account is in scope,
  // commits that, sets the refusal and returns false.
  bool clearOutstanding(Transaction& tx, PostingOutcome& out, bool countFrozen = false);
  struct AccountsForm;
  PostingOutcome postAccounts(const AccountsForm& form, Db* outside, const BillProgress& progress);

  Db& db_;
  BillRequest req_;
  BillRules rules_;
  int agentsPerStretch_ = kAgentsPerStretch;
  // The bounds of the stretches of `product`'s agents; none for one agent or a small unit.
  // `indexed`: its bill-line table has the postings' index.
  QStringList stretches(const QString& product, bool indexed) const;
  // The days and kinds of a unit's lines of a period, as values to bind.
  struct DayKinds {
    QVariantList days, kinds;
  };
  // Read on `on`, in the read view of the stretch that names them.
  DayKinds dayKinds(Db& on, const QString& product, const QDate& from, const QDate& to) const;
  // " AND …" naming the days of `dk` and its kinds (or `kinds`, when given), its values added to
  // `p`; empty when there is one stretch or no line.
  static QString onDayKinds(const DayKinds& dk, const QStringList& bounds, const QVariantList& kinds, QVariantList& p);
  // The bill-line tables (lower case) of the ticked products that have the postings' index.
  QSet<QString> postingsIndexed() const;
  // `product`'s bill-line table as a statement of the whole unit's lines (not `oneAgent`'s) reads it.
  QString linesOf(const QString& product, const QSet<QString>& indexed, bool oneAgent) const;
};

}  // namespace circ
