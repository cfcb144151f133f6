#pragma once
// The products, unit and starting rows of a new installation, written into a test's schemas:
// every window opens on them as on the first day.
#include "app/core/StartingData.h"
#include "support/DbTest.h"

namespace circ::test {

inline void writeStartingRows(Db& db, const QString& masterDb, const QString& circDb, const QString& accDb) {
  db.exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES "
          "('U01', 'Test Unit', 1)");
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_priority, product_rate)"
          " VALUES ('ZAV', 'Daily', 1, 1, 6.00), ('BRV', 'Brivo', 1, 2, 4.00), ('WKLY', 'Weekly', 0, 3, 15.00)");
  writeStartingData(db, circDb, "U01");
  writeNumberSeries(db, circDb, masterDb);
  writeJournalHeads(db, circDb, "U01");
  writeAccountHeads(db, accDb, circDb);
  writeDemoBank(db, masterDb);
}

}  // namespace circ::test
