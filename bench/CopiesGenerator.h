#pragma once
// A year of copies for a generated unit: agents with about three copy lines each (their own
// sale line, subscribers' sale and free lines, sponsored scheme lines) and amendments spread
// over the year in posting order, with the running copies of every line. Shared by the
// benchmarks that read copies.
#include <QDate>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/core/StartingData.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"

namespace circ::bench {

inline const QDate kYearFrom(2012, 4, 1);
inline const QDate kYearTo(2013, 3, 31);

// Product codes travel as literals in the generated rows.
inline void requireProductCode(const QString& product) {
  if (!isSafeIdentifier(product)) throw DbError("not a product code: " + product);
}

struct Event {
  int line;
  int postedDay;  // day of the year on which it was entered: gives the code order
  int dateDay;    // day of the year from which it holds
  quint32 order;
  int plus = 0, minus = 0, previous = 0, total = 0;
  int useFlag = 0;
};

// Builds the unit of `product`: lines, a year of amendments in posting order, and the running
// copies. Agent i (from 1) has code "A" and serial "S" followed by i in five digits.
inline void generate(Db& db, const QString& schema, int agents, int rows, const QString& product = "ZAV") {
  requireProductCode(product);
  QRandomGenerator rng(20121210);
  std::vector<CopyLine> lines;
  for (int a = 1; a <= agents; ++a) {
    const QString code = QString("A%1").arg(a, 5, 10, QChar('0'));
    const QString serial = QString("S%1").arg(a, 5, 10, QChar('0'));
    lines.push_back({code, serial, "CP00000001", defaultSubCode(code), ""});
    const int extra = int(rng.bounded(5));  // 0..4 more lines, about 3 in all
    for (int e = 0; e < extra; ++e) {
      const int n = int(lines.size());
      switch (rng.bounded(3)) {
        case 0: lines.push_back({code, serial, "CP00000001", QString("SB%1").arg(n, 6, 10, QChar('0')), ""}); break;
        case 1: lines.push_back({code, serial, "CP00000005", QString("SB%1").arg(n, 6, 10, QChar('0')), ""}); break;
        default:
          lines.push_back({code, serial, "CP00000021", defaultSubCode(code), QString("SC%1").arg(n, 6, 10, QChar('0'))});
      }
    }
  }
  const int days = int(kYearFrom.daysTo(kYearTo)) + 1;
  std::vector<Event> events;
  events.reserve(size_t(std::max<int>(rows, int(lines.size()))));
  for (int l = 0; l < int(lines.size()); ++l) events.push_back({l, 0, 0, 0});  // every line starts the year
  while (int(events.size()) < rows) {
    Event e{int(rng.bounded(int(lines.size()))), int(rng.bounded(days - 1)), 0, rng.generate()};
    // Mostly from the next day; some for the same day or a few days back.
    const int r = int(rng.bounded(100));
    e.dateDay = r < 80 ? e.postedDay + 1 : r < 90 ? e.postedDay : std::max(0, e.postedDay - int(rng.bounded(4)));
    e.useFlag = rng.bounded(100) < 2 ? 1 : 0;
    events.push_back(e);
  }
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.postedDay != b.postedDay ? a.postedDay < b.postedDay : a.order < b.order;
  });
  std::vector<int> running(lines.size(), 0);
  for (Event& e : events) {
    e.previous = running[size_t(e.line)];
    const int delta = e.previous == 0 ? 1 + int(rng.bounded(20)) : int(rng.bounded(7)) - 3;
    e.plus = std::max(delta, 0);
    e.minus = std::min(-delta, e.previous);
    e.minus = std::max(e.minus, 0);
    e.total = e.previous + e.plus - e.minus;
    running[size_t(e.line)] = e.total;
  }

  // Generated codes only (letters and digits), so the rows travel as literal multi-row INSERTs:
  // binding 12,000 values a statement costs more than the server's work.
  auto lit = [](const QString& v) { return "'" + v + "'"; };
  const QString am = qualified(schema, "amendment");
  const size_t batch = 2000;
  // A data set of its own: no window showed its rows.
  const UnshownWrites dataSet(db);
  Transaction t(db);
  for (size_t i = 0; i < events.size(); i += batch) {
    QString sql = "INSERT INTO " + am +
                  " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_agent_serialno,"
                  " amendment_sub_code, amendment_copy_type, amendment_scheme_code, amendment_date,"
                  " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_use_flag,"
                  " created_by) VALUES ";
    QStringList values;
    for (size_t k = i; k < std::min(events.size(), i + batch); ++k) {
      const Event& e = events[k];
      const CopyLine& l = lines[size_t(e.line)];
      values << "('U01'," + lit(QString("AM%1").arg(k + 1, 7, 10, QChar('0'))) + "," + lit(product) + "," +
                    lit(l.agentCode) + "," + lit(l.agentSerialNo) + "," + lit(l.subCode) + "," + lit(l.copyType) +
                    "," + lit(l.schemeCode) + "," + lit(kYearFrom.addDays(e.dateDay).toString(Qt::ISODate)) +
                    QString(",%1,%2,%3,%4,%5,1)").arg(e.previous).arg(e.plus).arg(e.minus).arg(e.total).arg(e.useFlag);
    }
    db.exec(sql + values.join(','));
  }
  const QString ag = qualified(schema, "circ_ag_copy");
  for (size_t i = 0; i < lines.size(); i += batch) {
    QStringList values;
    for (size_t k = i; k < std::min(lines.size(), i + batch); ++k) {
      const CopyLine& l = lines[k];
      values << "('U01'," + lit(l.agentSerialNo) + "," + lit(l.agentCode) + "," + lit(product) + "," +
                    lit(l.copyType) + "," + lit(l.subCode) + "," + lit(l.schemeCode) + "," +
                    QString::number(running[k]) + ")";
    }
    db.exec("INSERT INTO " + ag +
            " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, agent_sub_code,"
            " agent_scheme_code, agent_current_copy) VALUES " + values.join(','));
  }
  t.commit();
  // Rows loaded in bulk get their spans as an older installation's history does.
  rebuildCopySpans(db, schema, "U01", product);
  db.exec("ANALYZE TABLE " + am + ", " + qualified(schema, "copy_span"));
  std::printf("unit: %d agents, %zu copy lines, %zu amendment rows, %d copy spans\n", agents, lines.size(),
              events.size(), db.scalar("SELECT COUNT(*) FROM " + qualified(schema, "copy_span")).toInt());
}


// Places the generated agents (codes and serials as `generate` gives them) in the unit's
// reference lists, one product line each for "ZAV": editions, routes, areas with their area
// groups, promoters, dropping points; every 25th agent a stall agency, every 50th frozen.
// The schema must hold `fieldpromoter`.
inline void generateAgentPlaces(Db& db, const QString& schema, int agents) {
  auto lit = [](const QString& v) { return "'" + v + "'"; };
  auto insert = [&](const QString& head, int rows, const std::function<QString(int)>& row) {
    for (int from = 0; from < rows; from += 2000) {
      QStringList values;
      for (int i = from; i < std::min(rows, from + 2000); ++i) values << "(" + row(i) + ")";
      db.exec("INSERT INTO " + head + " VALUES " + values.join(','));
    }
  };
  const int editions = 20, routes = 40, areas = 60, areaGroups = 10, promoters = 50, drops = 400;
  // A data set of its own: no window showed its rows.
  const UnshownWrites dataSet(db);
  Transaction t(db);
  insert(qualified(schema, "circ_edition") + " (edition_code, edition_name, edition_master_edition, edition_product_code)",
         editions, [&](int i) { return lit(QString("E%1").arg(i)) + "," + lit(QString("EDITION %1").arg(i)) + ",'U01','ZAV'"; });
  insert(qualified(schema, "circ_vehiclemaster") + " (unit_code, vehicle_code, vehicle_name, vehicle_product_code)", routes,
         [&](int i) { return "'U01'," + lit(QString("V%1").arg(i)) + "," + lit(QString("ROUTE %1").arg(i)) + ",'ZAV'"; });
  insert(qualified(schema, "circ_area_master") + " (master_code, master_area)", areaGroups,
         [&](int i) { return lit(QString("AG%1").arg(i)) + "," + lit(QString("AREA GROUP %1").arg(i)); });
  insert(qualified(schema, "circ_area") + " (area_code, area_name, area_master_unit, area_product_code, area_master_area)",
         areas, [&](int i) {
           return lit(QString("AR%1").arg(i)) + "," + lit(QString("AREA %1").arg(i)) + ",'U01','ZAV'," +
                  lit(QString("AG%1").arg(i % areaGroups));
         });
  insert(qualified(schema, "fieldpromoter") + " (unit_code, promoter_code, promoter_name, promoter_product_code)",
         promoters, [&](int i) { return "'U01'," + lit(QString("P%1").arg(i)) + "," + lit(QString("PROMOTER %1").arg(i)) + ",'ZAV'"; });
  insert(qualified(schema, "circ_droppingpoint") + " (unit_code, drop_code, drop_name, drop_vehicle, drop_priority)", drops,
         [&](int i) {
           return "'U01'," + lit(QString("D%1").arg(i)) + "," + lit(QString("POINT %1").arg(i)) + "," +
                  lit(QString("V%1").arg(i % routes)) + "," + QString::number(i);
         });
  insert(qualified(schema, "circ_agmaster") + " (unit_code, agent_slno, agent_name, agent_location, agent_stall)", agents,
         [&](int i) {
           const int a = i + 1;
           return "'U01'," + lit(QString("S%1").arg(a, 5, 10, QChar('0'))) + "," + lit(QString("AGENT %1").arg(a)) + "," +
                  lit(QString("PLACE %1").arg(a % 300)) + "," + (a % 25 == 0 ? "1" : "0");
         });
  insert(qualified(schema, "circ_agdetails") +
             " (unit_code, agent_serialno, agent_code, agent_product_code, agent_edition_code, agent_vehicle_code,"
             " agent_drop_code, agent_area_code, agent_promoter_code, agent_freeze)",
         agents, [&](int i) {
           const int a = i + 1;
           return "'U01'," + lit(QString("S%1").arg(a, 5, 10, QChar('0'))) + "," +
                  lit(QString("A%1").arg(a, 5, 10, QChar('0'))) + ",'ZAV'," + lit(QString("E%1").arg(a % editions)) +
                  "," + lit(QString("V%1").arg(a % routes)) + "," + lit(QString("D%1").arg(a % drops)) + "," +
                  lit(QString("AR%1").arg(a % areas)) + "," + lit(QString("P%1").arg(a % promoters)) + "," +
                  (a % 50 == 0 ? "'F'" : "''");
         });
  t.commit();
  db.exec("ANALYZE TABLE " + qualified(schema, "circ_agmaster") + ", " + qualified(schema, "circ_agdetails"));
}

// What a month's bill run reads besides the copies, for the agents `generate` made (all of them
// billed stall agents of `product` here): the product, the Sunday product as set-up writes it, its
// series, receipts, security receipts, returns, journals, the previous month's trial balance,
// home-delivery deals, two holidays and the month's bonus dates.
inline void generateBillInputs(Db& db, const QString& schema, int agents, const QDate& from, const QDate& to,
                               const QString& product = "ZAV") {
  requireProductCode(product);
  auto lit = [](const QString& v) { return "'" + v + "'"; };
  auto insert = [&](const QString& head, int rows, const std::function<QString(int)>& row) {
    for (int i0 = 0; i0 < rows; i0 += 2000) {
      QStringList values;
      for (int i = i0; i < std::min(rows, i0 + 2000); ++i) {
        const QString r = row(i);
        if (!r.isEmpty()) values << "(" + r + ")";
      }
      if (!values.isEmpty()) db.exec("INSERT INTO " + head + " VALUES " + values.join(','));
    }
  };
  auto code = [](const char* p, int a) { return QString("%1%2").arg(p).arg(a, 5, 10, QChar('0')); };
  auto day = [&](int i) { return lit(from.addDays(i % int(from.daysTo(to) + 1)).toString(Qt::ISODate)); };
  const QDate prevTo = from.addDays(-1), prevFrom(prevTo.year(), prevTo.month(), 1);
  const QString productCode = lit(product);
  // A data set of its own: no window showed its rows.
  const UnshownWrites dataSet(db);
  Transaction t(db);
  db.exec("INSERT INTO " + qualified(schema, "productmaster") +
          " (product_code, product_name, product_bill_cycle, product_rate, product_bill_bonus, product_security,"
          " product_sch_commission, product_ret_amt, product_sal_ret_amt) VALUES ('ZAV', 'Daily', 1, 4.745, 1, 1, 0.5, 3, 2)");
  db.exec("INSERT INTO " + qualified(schema, "settings") + " (set_key, set_val) VALUES ('SUNDAYDAILY', '6')");
  // The run writes the Sundays under the Sunday product: the bills and ledgers name them by it.
  // Set-up makes it from the daily, so the product is the daily until it has its Sunday product.
  writeSundayProduct(db, schema);
  if (product != "ZAV")
    db.exec("UPDATE " + qualified(schema, "productmaster") + " SET product_code = ? WHERE product_code = 'ZAV'",
            {product});
  db.exec("INSERT INTO " + qualified(schema, "numbersetup") + " (no_id, no_value) VALUES ('BL_U01', 'BL000001'), ('BL_" +
          product + "_U01', 'ZB000001'), ('" + product + "_JOUR_U01', 'ZJ000001')");
  db.exec("UPDATE " + qualified(schema, "copytypemaster") + " SET copy_scheme_code = 'SCH' WHERE copy_code = 'CP00000021'");
  insert(qualified(schema, "circ_agmaster") + " (unit_code, agent_slno, agent_name, agent_stall)", agents,
         [&](int i) { return "'U01'," + lit(code("S", i + 1)) + "," + lit(QString("AGENT %1").arg(i + 1)) + ",1"; });
  insert(qualified(schema, "circ_agdetails") +
             " (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm, agent_comm_per, agent_sal_agent,"
             " agent_margin_copies, agent_sec_contr, agent_sec_contr_per)",
         agents, [&](int i) {
           const bool salaried = i % 10 == 0;
           return "'U01'," + lit(code("S", i + 1)) + "," + lit(code("A", i + 1)) + "," + productCode + "," +
                  (i % 3 == 0 ? "1.2,0" : "25,1") + (salaried ? ",1,4" : ",0,0") + (i % 4 == 0 ? ",2,1" : ",0.1,0");
         });
  insert(qualified(schema, "circ_receipt") +
             " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_total,"
             " rec_sales_security)",
         agents * 2, [&](int i) {
           const int a = i / 2 + 1;
           if (i % 2 == 1 && a % 10 != 0) return QString();
           return "'U01'," + productCode + "," + day(i * 7) + "," + lit(QString("R%1").arg(i, 7, 10, QChar('0'))) + "," +
                  lit(code("A", a)) + "," + lit(code("S", a)) + "," + QString::number(500 + i % 900) + "," +
                  (i % 2 ? "1" : "0");
         });
  insert(qualified(schema, "circ_return") +
             " (unit_code, return_code, return_date, return_agent_code, return_product_code, return_copies,"
             " return_sale_copy, return_margin)",
         agents / 5, [&](int i) {
           const int a = i * 5 + 1;
           return "'U01'," + lit(QString("RT%1").arg(i, 6, 10, QChar('0'))) + "," + day(i) + "," + lit(code("A", a)) +
                  "," + productCode + "," + QString::number(1 + i % 12) + ",10,2";
         });
  const char* heads[] = {"JE00011", "JE00004", "JE00005", "JE00017", "JE00023"};
  insert(qualified(schema, "circ_journalentry") +
             " (unit_code, je_code, je_product_code, je_date, je_agent_code, je_agent_serialno, je_journal_code,"
             " je_voucher_no, je_debit_amt, je_credit_amt, je_aff_sec)",
         agents / 7, [&](int i) {
           const int a = i * 7 + 1;
           const QString head = heads[i % 5];
           const bool debit = head == "JE00011" || head == "JE00005";
           return "'U01'," + lit(QString("JX%1").arg(i, 6, 10, QChar('0'))) + "," + productCode + "," + day(i * 3) + "," +
                  lit(code("A", a)) + "," + lit(code("S", a)) + "," + lit(head) + ",'V1'," + (debit ? "120,0" : "0,80") +
                  "," + (head == "JE00004" || head == "JE00005" ? "1" : "0");
         });
  insert(qualified(schema, "circ_trialbalance") +
             " (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno, tb_debit_amount, tb_credit_amount,"
             " tb_from_date, tb_to_date)",
         agents, [&](int i) {
           return "'U01'," + productCode + "," + lit(code("A", i + 1)) + "," + lit(code("S", i + 1)) + "," +
                  (i % 6 == 0 ? "0," + QString::number(100 + i % 300) : QString::number(800 + i % 2000) + ",0") + "," +
                  lit(prevFrom.toString(Qt::ISODate)) + "," + lit(prevTo.toString(Qt::ISODate));
         });
  insert(qualified(schema, "circ_yq") + " (unit_code, yq_slno, yq_pdt_code)", agents / 20,
         [&](int i) { return "'U01'," + lit(QString("YQ%1").arg(i, 5, 10, QChar('0'))) + "," + productCode; });
  insert(qualified(schema, "circ_yqtrans") + " (unit_code, etrans_yq_slno, etrans_dist_agent_code, etrans_copies)",
         agents / 10, [&](int i) {
           return "'U01'," + lit(QString("YQ%1").arg(i / 2, 5, 10, QChar('0'))) + "," + lit(code("A", i * 10 + 1)) + "," +
                  QString::number(3 + i % 12);
         });
  db.exec("INSERT INTO " + qualified(schema, "holiday_master") +
              " (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES ('U01', ?, ?, 0), ('U01', ?, ?, 0)",
          {product, from.addDays(9), product, from.addDays(25)});
  db.exec("INSERT INTO " + qualified(schema, "circ_dlybonusdate") +
              " (bonus_month, bonus_year, bonus_first_date, bonus_second_date, bonus_third_date) VALUES (?, ?, ?, ?, ?)",
          {from.month(), from.year(), from.addDays(9), from.addDays(19), to});
  t.commit();
}

// The rows of "ZAV" besides its copies moved to `product`: the agents' product lines, receipts,
// returns, journals, trial balance, home-delivery deals, holidays, series and the product itself.
inline void moveProductRows(Db& db, const QString& schema, const QString& product) {
  const std::pair<const char*, const char*> moved[] = {
      {"circ_agdetails", "agent_product_code"}, {"circ_receipt", "rec_product_code"},
      {"circ_return", "return_product_code"},   {"circ_journalentry", "je_product_code"},
      {"circ_trialbalance", "tb_product_code"}, {"circ_yq", "yq_pdt_code"},
      {"holiday_master", "product_code"},       {"productmaster", "product_code"}};
  for (const auto& [table, column] : moved)
    db.exec(QString("UPDATE %1 SET %2 = ? WHERE %2 = 'ZAV'").arg(qualified(schema, table), column), {product});
  db.exec("UPDATE " + qualified(schema, "numbersetup") + " SET no_id = REPLACE(no_id, 'ZAV', ?)", {product});
}

// A unit generated under "ZAV" moved to another product whole: its rows, series and copy spans.
inline void moveUnitToProduct(Db& db, const QString& schema, const QString& product) {
  db.exec("UPDATE " + qualified(schema, "amendment") +
              " SET amendment_product_code = ? WHERE amendment_product_code = 'ZAV'",
          {product});
  db.exec("UPDATE " + qualified(schema, "circ_ag_copy") + " SET agent_product_code = ? WHERE agent_product_code = 'ZAV'",
          {product});
  moveProductRows(db, schema, product);
  db.exec("DELETE FROM " + qualified(schema, "copy_span"));
  rebuildCopySpans(db, schema, "U01", product);
}

}  // namespace circ::bench
