#pragma once
// An older year (its own schema) and this year of unit U01, product ZAV, with the copy types and
// series the carry-over needs: agents A1 (S1) and A2 (S2) with their daily accounts, subscribers
// SUB1 (of A1) and SUB2 (of A2), subscriber SUB9 only in unit KTM (of agent K1, serial SK1), and
// the schemes SCA (daily, its copy type CP00000100), SCC (daily and ZEV, CP00000102) and SCN
// (daily, no copy type). The cut-over is 1 Sep 2012.
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

#include "admin/core/YearTransfer.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/CopiesOnDate.h"
#include "support/DbTest.h"

namespace circ::test {

inline QDate day(int y, int m, int d) { return QDate(y, m, d); }

class YearTransferFixture : public DbTest {
 protected:
  QString older;

  void SetUp() override {
    DbTest::SetUp();
    older = extraSchema("circulation");
    Config::setValue("database/older_year_schema", older);
    Db& d = db();
    d.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
           " ('T_ZAV_AMD_U01', 'TA00000001'), ('ZEV_AMD_U01', 'EM00000001'), ('T_ZEV_AMD_U01', 'TE00000001')");
    d.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall) VALUES"
           " ('U01', 'S1', 'FIRST AGENT', 'TOWN', 1), ('U01', 'S2', 'SECOND AGENT', '', 1),"
           " ('KTM', 'SK1', 'KOTTAYAM AGENT', 'KTM TOWN', 1)");
    d.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
           " ('U01', 'S1', 'A1', 'ZAV'), ('U01', 'S2', 'A2', 'ZAV'), ('KTM', 'SK1', 'K1', 'ZAV')");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3, sub_phone,"
           " sub_agent_code, sub_agent_serialno) VALUES"
           " ('U01', 'SUB1', 'FIRST', 'ROAD 1', 'TOWN', '', '9447001', 'A1', 'S1'),"
           " ('U01', 'SUB2', 'SECOND', 'ROAD 2', '', '', '', 'A2', 'S2'),"
           " ('KTM', 'SUB9', 'NINTH', 'KTM ROAD', '', '', '', 'K1', 'SK1')");
    d.exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code) VALUES"
           " ('SCA', 'YEARLY', 'U01', 'ZAV'), ('SCC', 'TWO PAPERS', 'U01', 'ZAV'), ('SCN', 'NO TYPE', 'U01', 'ZAV')");
    d.exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCA', 'ZAV'),"
           " ('U01', 'SCC', 'ZAV'), ('U01', 'SCC', 'ZEV'), ('U01', 'SCN', 'ZAV')");
    d.exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
           " ('CP00000100', 'YEARLY', 1, 'SCA'), ('CP00000102', 'TWO PAPERS', 1, 'SCC')");
  }

  QStringList rows(const QString& sql, const QVariantList& params = {}) { return queryRows(db(), sql, params); }
  int count(const QString& table, const QString& where = "1 = 1", const QVariantList& params = {}) {
    return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, params).toInt();
  }
  QString seriesValue(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }

  // product|code|agent|serial|copy type|sub|scheme|date|previous|plus|minus|total, in code order
  QStringList amendments(const QString& where = "1 = 1") {
    return rows("SELECT amendment_product_code, amendment_code, amendment_agent_code, amendment_agent_serialno,"
                " amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_date,"
                " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total FROM amendment WHERE " +
                where + " ORDER BY amendment_product_code, amendment_code");
  }
  // product|code|agent|serial|copy type|sub|scheme|date|previous|plus|minus|total|flag|profile
  QStringList staged(const QString& where = "1 = 1") {
    return rows("SELECT amendment_product_code, amendment_code, amendment_agent_code, amendment_agent_serialno,"
                " amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_date,"
                " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
                " amendment_transfer_flag, amendment_profile_code FROM temp_amendment WHERE " +
                where + " ORDER BY amendment_product_code, amendment_code");
  }
  // product|agent|serial|copy type|sub|scheme|copies
  QStringList lines(const QString& where = "1 = 1") {
    return rows("SELECT agent_product_code, agent_code, agent_serialno, agent_copy_type, agent_sub_code,"
                " agent_scheme_code, agent_current_copy FROM circ_ag_copy WHERE " +
                where + " ORDER BY agent_product_code, agent_code, agent_copy_type, agent_sub_code, agent_scheme_code");
  }
  // agent|copy type|sub|scheme|copies of every line of the product on a day, read from the spans
  // (rows with use flag 1 count only with `flagged`).
  QStringList copiesOn(const QDate& d, const QString& product = "ZAV", bool flagged = false) {
    CopiesScope s;
    s.schema = circDb;
    s.unit = "U01";
    s.product = product;
    s.countFlaggedRows = flagged;
    QStringList out;
    for (const LineCopies& l : copiesOnDate(db(), s, d))
      out << QStringList{l.line.agentCode, l.line.copyType, l.line.subCode, l.line.schemeCode,
                         QString::number(l.copies)}
                 .join('|');
    out.sort();
    return out;
  }
  // Every table a carry-over writes, whole, to compare a year before and after a refused run.
  QStringList yearState() {
    QStringList out;
    for (const char* t : {"circ_schemedet", "circ_freedet", "circ_jx", "amendment", "temp_amendment", "circ_ag_copy",
                             "copy_span", "numbersetup", "circ_trialbalance", "circ_outstanding"})
      out << QString("%1:%2").arg(t).arg(db().scalar("SELECT COUNT(*) FROM " + QString(t)).toInt());
    out << rows("SELECT no_id, no_value FROM numbersetup ORDER BY no_id");
    return out;
  }

  // Waits for a window's run on its worker to end.
  template <class W>
  void waitFor(W* w) {
    for (int i = 0; i < 6000 && w->busy(); ++i) QTest::qWait(10);
    ASSERT_FALSE(w->busy());
    QCoreApplication::processEvents();
  }
  // A carry-over window, shown.
  template <class W = QWidget>
  std::unique_ptr<W> openWindow(const QString& name) {
    std::unique_ptr<W> w(qobject_cast<W*>(WindowRegistry::create(name)));
    EXPECT_NE(w, nullptr) << name.toStdString();
    if (w) w->show();
    return w;
  }
  // Presses a button of a window and waits for its run: Close is disabled while one works.
  void press(QWidget* w, const QString& button) {
    plat().clear();
    auto* close = w->findChild<QPushButton*>("CmClose");
    w->findChild<QPushButton*>(button)->click();
    for (int i = 0; i < 6000 && !close->isEnabled(); ++i) QTest::qWait(10);
    ASSERT_TRUE(close->isEnabled());
    QCoreApplication::processEvents();
  }
};

}  // namespace circ::test
