#pragma once
// The figures of the proforma analyses, each one aggregate query with every value bound. A
// measure can give its figure for one filter set or, in one query, for every promoter or area
// group at once (the group's code as the key); ungrouped, the key is empty.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "common/core/Money.h"

namespace circ {

class Db;

enum class MeasureGroup { None, Promoter, Area };

struct MeasureArgs {
  QDate from, to;
  QString unit, agent, product, promoter, area;  // empty: no condition
  QStringList copyTypes;                          // empty: every copy type
  int agentType = 0;                              // agent_disabled of the accounts counted
  bool salaried = false;                          // salaried agents only
  MeasureGroup group = MeasureGroup::None;
};

using Figures = QHash<QString, Money>;
using TypedFigures = QHash<QString, QHash<QString, Money>>;  // group: copy type: figure

// What the measures read and keep: copy figures, outstanding sums, amendments and the accounts'
// groups. The analysis steps of one run hand one of these from step to step, so the steps after
// the first read none of it again. It belongs to one schema, working unit, working product and
// period: measures of any other drop what it holds before using it.
class MeasureReadings {
 private:
  friend class ProformaMeasures;
  friend class BillAnalysisMeasures;
  // Serials and copy types are kept as numbers of their codeKey (`codes_`), so that the sums
  // over a large unit's changes compare numbers rather than texts.
  struct Change {
    int serial = 0, copyType = 0;
    QDate date;
    qint64 plus = 0, minus = 0;
  };
  struct Account {
    QString promoter, areaGroup;
  };
  // The changes of one read summed per pair of promoter and area group (`pairs`) and copy type.
  struct PairSums {
    QVector<Account> pairs;
    QHash<quint64, std::pair<qint64, qint64>> sums;  // pair << 32 | copy type: additions, cuts
  };
  // Drops what is kept when it was another owner's (another year, unit, product, selection or
  // period than `owner`'s).
  void keepFor(const QString& owner);
  // Runs `asks` asks at once, each on a connection of its own (runReadsAtOnce) with a copy of
  // these readings (the kept figures shared, not copied), keeps the figures and accounts the
  // copies read that these lack, and hands the copies back.
  using CopyAsk = std::function<void(Db&, size_t, const std::shared_ptr<MeasureReadings>&)>;
  std::vector<std::shared_ptr<MeasureReadings>> readAtOnce(Db& db, size_t asks, const CopyAsk& ask);

  QString owner_;  // schema, unit, product and period of what is kept
  // The copy figures of one ask per copy type: the copy types of an analysis read them once.
  QHash<QString, TypedFigures> figures_;
  // Amendment rows by account, copy type and day, and the accounts' groups, for amendmentsOf
  // (serials and copy types under codeKey, as the server tells codes apart).
  QHash<QString, QHash<QString, Account>> accounts_;  // the bill analyses' accounts by codeKey
  QHash<QString, int> codes_;
  QHash<QString, QVector<Change>> changes_;
  QHash<QString, QHash<int, Account>> serialAccounts_;
  QHash<QString, PairSums> pairSums_;
  int changesRead_ = 0;  // counts the reads of the changes and accounts above
  QHash<QString, QDate> laterBound_;  // the day after which a kept read of later changes starts
};

class ProformaMeasures {
 public:
  // The working unit and product, the year's schema and the window's period; `readings` kept from
  // an earlier step of the same run, or none to read afresh.
  ProformaMeasures(Db& db, QString schema, QString workingUnit, QString workingProduct, QDate windowFrom,
                   QDate windowTo, std::shared_ptr<MeasureReadings> readings = {});

  // Copies of the copy types: for the weekly products the copies on `to`, for the others the
  // amendments of the period's last listed bill date (their additions and cuts added together).
  // What it reads is kept in the readings.
  Figures GetCurrentSaleCopies(const MeasureArgs& a) const;
  // Sums of the proforma outstanding rows of the accounts whose period lies within from..to.
  Figures GetReturnCopies(const MeasureArgs& a) const;
  Figures GetReturnAmount(const MeasureArgs& a) const;
  Figures GetBillAmount(const MeasureArgs& a) const;
  Figures GetDebitAdj(const MeasureArgs& a) const;
  Figures GetCreditAdj(const MeasureArgs& a) const;
  // The window's period, the working unit, accounts of `agentType`.
  Figures GetOutstanding(const MeasureArgs& a) const;
  // Receipt lines dated in both the window's period and from..to.
  Figures GetReceipt(const MeasureArgs& a) const;
  Figures GetActiveAgents(const MeasureArgs& a) const;
  Figures GetNewAgents(const MeasureArgs& a) const;
  Figures GetNewCopies(const MeasureArgs& a) const;
  Figures GetPlusCopies(const MeasureArgs& a) const;
  Figures GetMinusCopies(const MeasureArgs& a) const;

  // Runs the asks at once, each on a connection of its own (runReadsAtOnce), into copies of the
  // readings that are merged back once all have ended. Each ask writes only what it alone owns.
  // The copy figures' changes and accounts are kept from one ask only (the first that read
  // them): let one ask make every copies figure of a step.
  using Ask = std::function<void(const ProformaMeasures&)>;
  void readAtOnce(const std::vector<Ask>& asks) const;

 private:
  enum class OsSum { ReturnCopies, ReturnAmount, Bill, Debit, Credit, Outstanding };
  Figures outstandingSum(const MeasureArgs& a, OsSum what) const;
  Figures amendmentsOf(const MeasureArgs& a, bool afterTo, const QDate& day) const;
  static Figures ofTypes(const TypedFigures& f, const QStringList& types);
  // The distinct codes of `column` in `table` (of the rows `where` picks), each as the server
  // ranks it first among those it holds equal, one step down the index at a time.
  QStringList leadingCodes(const QString& table, const QString& column, const QString& where = {},
                           const QVariantList& params = {}) const;

  Db& db_;
  QString schema_, unit_, product_;
  QDate windowFrom_, windowTo_;
  std::shared_ptr<MeasureReadings> readings_;
};

}  // namespace circ
