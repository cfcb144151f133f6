#pragma once
// The figures of the proforma analyses, each one aggregate query with every value bound. A
// measure can give its figure for one filter set or, in one query, for every promoter or area
// group at once (the group's code as the key); ungrouped, the key is empty.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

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

class ProformaMeasures {
 public:
  // The working unit and product, the year's schema and the window's period.
  ProformaMeasures(Db& db, QString schema, QString workingUnit, QString workingProduct, QDate windowFrom,
                   QDate windowTo);

  // Copies of the copy types: for the weekly products the copies on `to`, for the others the
  // amendments of the period's last listed bill date (their additions and cuts added together).
  // What it reads is kept for the measures' lifetime (one analysis step).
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

 private:
  enum class OsSum { ReturnCopies, ReturnAmount, Bill, Debit, Credit, Outstanding };
  Figures outstandingSum(const MeasureArgs& a, OsSum what) const;
  Figures amendmentsOf(const MeasureArgs& a, bool afterTo, const QDate& day) const;
  static Figures ofTypes(const TypedFigures& f, const QStringList& types);

  Db& db_;
  QString schema_, unit_, product_;
  QDate windowFrom_, windowTo_;
  // The copy figures of one ask per copy type: the copy types of an analysis read them once.
  mutable QHash<QString, TypedFigures> cache_;
  // Amendment sums per account, copy type and day, and the accounts' groups, for amendmentsOf.
  struct Change {
    QString serial, copyType;
    QDate date;
    qint64 plus = 0, minus = 0;
  };
  struct Account {
    QString promoter, areaGroup;
  };
  mutable QHash<QString, QVector<Change>> changes_;
  mutable QHash<QString, QHash<QString, Account>> accounts_;
  mutable QHash<QString, QDate> laterBound_;  // the day after which a kept read of later changes starts
};

}  // namespace circ
