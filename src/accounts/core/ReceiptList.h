#pragma once
// The day list of circulation receipts of the working unit and product: one row per receipt
// (consolidated) or per line of the working product.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "common/core/Money.h"
#include "common/core/SqlPart.h"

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
  static Query query(const QDate& day, bool consolidated);
  // The users who may cancel receipts (ReceiptCancelUsers, user 1 unless configured).
  static bool mayCancel(const QString& userId);
};

// A stored receipt line of the working unit (an empty record for none) with its agent's name and place, its bank's name
// and place and its promoter's name, the working product's line first: by the receipt code
// (`byCode`, then the line of the working product or the first), or by the second number of
// the working product's line (`bySecondNo`), or by the receipt code alone.
QSqlRecord storedReceiptLine(Db& db, const QString& key, bool byCode, bool bySecondNo);
// The lines of an agent's receipt (product code, product name, total), in line order.
QList<QSqlRecord> receiptLines(Db& db, const QString& receiptCode, const QString& agentCode);

}  // namespace circ
