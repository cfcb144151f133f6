#pragma once
// The day list of circulation receipts of the year's unit and product: one row per receipt
// (consolidated) or per line of the product.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "common/core/Money.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

class ReceiptList {
 public:
  // The list's query: fields number, agent_code, agent_name, type_text, amount, mode, remarks,
  // line_no, leaf, master_no, pay_type, security.
  struct Query {
    QString sql;
    QVariantList params;
  };
  // Rows of use flag 1 for second-view users (`secondView`) only.
  static Query query(const WorkingYear& year, bool secondView, const QDate& day, bool consolidated);
  // The users who may cancel receipts (ReceiptCancelUsers, user 1 unless configured).
  static bool mayCancel(const QString& userId);
};

// A stored receipt line of the year's unit (an empty record for none) with its agent's name and
// place, its bank's name and place and its promoter's name, the year's product's line first: by
// the receipt code (`byCode`, then the line of the product or the first), or by the second number
// of the product's line (`bySecondNo`), or by the receipt code alone.
QSqlRecord storedReceiptLine(Db& db, const WorkingYear& year, const QString& key, bool byCode, bool bySecondNo);
// The lines of an agent's receipt of the year's unit (product code, product name, total), in line order.
QList<QSqlRecord> receiptLines(Db& db, const WorkingYear& year, const QString& receiptCode, const QString& agentCode);

}  // namespace circ
