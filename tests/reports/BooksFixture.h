#pragma once
// A unit's agents and products for the journal reports and the auditors' books: agents of unit
// U01 with detail rows for the daily paper (one hidden from the first data view, one without a
// daily detail row), and helpers that store rows as bill generation, receipts and journals do.
#include <QDate>
#include <QFile>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

inline QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The lines of a print file without their line ends.
inline QStringList printedLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QByteArray& l : f.readAll().split('\n')) out << QString::fromLatin1(l).remove('\r');
  if (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
  return out;
}

class BooksTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 4.5, 0, 2), ('WKLY', 'Weekly', 1, 4, 0, 1),"
              " ('BRV', 'Evening', 0, 3, 0, 3)");
    agent("A1", "S1", "Anil", "Pala");
    agent("A2", "S2", "Babu", "Kottayam");
    agent("A3", "S3", "Chacko", "Ettumanoor");
    agent("A4", "S4", "Hidden", "Vaikom", 1);
    // An agent of the unit without a daily detail row.
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', 'S5', 'Other', 'X')");
  }
  void agent(const QString& code, const QString& serial, const QString& name, const QString& place, int useFlag = 0,
             const QString& unit = "U01") {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES (?, ?, ?, ?)",
              {unit, serial, name, place});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_use_flag)"
              " VALUES (?, ?, ?, 'ZAV', ?)",
              {unit, serial, code, useFlag});
  }
};

}  // namespace circ::test
