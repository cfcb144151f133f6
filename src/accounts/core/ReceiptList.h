#pragma once
// The day list of circulation receipts of the working unit and product: one row per receipt
// (consolidated) or per line of the working product.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

#include "common/core/Money.h"

namespace circ {

class Db;

struct ReceiptListRow {
  QString number;    // the receipt code, or the line number (the second number for second-view users)
  QString agentCode, agentName;
  int payType = 0;
  Money amount;
  bool security = false;
  QString remarks;
  QString lineNo;    // rec_no of the line
  QString leaf;
  QString masterNo;  // the receipt code the row belongs to
};

class ReceiptList {
 public:
  // The list's query: fields number, agent_code, agent_name, type_text, amount, mode, remarks,
  // line_no, leaf, master_no, pay_type, security.
  struct Query {
    QString sql;
    QVariantList params;
  };
  static Query query(const QDate& day, bool consolidated);
  static QVector<ReceiptListRow> day(Db& db, const QDate& day, bool consolidated);
  // The mode column: 0 "Cash", 1 "Cheque", 2 "DD", 3 "CARD", anything else empty.
  static QString payTypeText(int payType);
  // The users who may cancel receipts (ReceiptCancelUsers, user 1 unless configured).
  static bool mayCancel(const QString& userId);
};

}  // namespace circ
