/*
 * Every value is computed from the row index with remainders, nothing is random, so the same
 * counts give the same rows. Orders find their agents and subscribers by repeating that arithmetic
 * rather than by reading the tables, so pass all three functions matching counts. Table names
 * carry no schema, so the rows land in the connection's current one.
 */
#pragma once
// Other-sales orders of unit U01 and product ZAV for the benchmarks, with the agents and
// subscribers they name: agents S<i> / A<iiiii> (20 editions, 50 promoters), subscribers
// SB<iiiiii> spread over the agents, and orders JX<iiiiii> over the first 300 days from the year's
// start, of six sale types, one in 50 cancelled, call-centre flags 0 to 4, one in three started,
// one in four paused, one in ten canvassed by staff (employees E<i % 200>).
#include <QDate>
#include <QStringList>

#include "BenchSupport.h"

namespace circ::bench {

// Orders take these in turn by index, so adding or removing an entry changes the type of most
// orders.
inline const QStringList kOrderSaleTypes{"CP00000053", "CP00000054", "CP00000096",
                                         "CP00000181", "CP00000182", "CP00000183"};

// Pads to five digits and never cuts: 7 gives A00007, 123456 gives A123456. Serials here stay
// unpadded (S7).
inline QString benchAgentCode(int i) { return QString("A%1").arg(i, 5, 10, QChar('0')); }

inline void insertOrderAgents(Db& db, int agents) {
  insertRows(db, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)", 4, agents,
             [](int i) { return QVariantList{"U01", QString("S%1").arg(i), QString("AGENT %1").arg(i), "TOWN"}; });
  insertRows(db,
             "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
             " agent_edition_code, agent_promoter_code)",
             6, agents, [](int i) {
               // Edition and promoter follow the agent's own index: agent 57 gets E17 and P7.
               return QVariantList{"U01", QString("S%1").arg(i), benchAgentCode(i), "ZAV", QString("E%1").arg(i % 20),
                                   QString("P%1").arg(i % 50)};
             });
}

// `agents` must not be zero, as it is the divisor that shares out the subscribers.
inline void insertOrderSubscribers(Db& db, int subscribers, int agents) {
  insertRows(db,
             "INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3,"
             " sub_phone, sub_pdt_code, sub_agent_code, sub_agent_serialno)",
             10, subscribers, [agents](int i) {
               return QVariantList{"U01", QString("SB%1").arg(i, 6, 10, QChar('0')), QString("READER %1").arg(i),
                                   QString("HOUSE %1").arg(i), "STREET", "CITY", "9447000000", "ZAV",
                                   benchAgentCode(i % agents), QString("S%1").arg(i % agents)};
             });
}

// `agents` and `subscribers` are divisors and must not be zero. An order's subscriber belongs to
// the order's own agent when `subscribers` is a multiple of `agents`.
inline void insertOtherSalesOrders(Db& db, int orders, int agents, int subscribers, const QDate& yearStart) {
  insertRows(db,
             "INSERT INTO circ_jx (unit_code, jx_code, jx_slno, jx_pdt_code, jx_copy_type, jx_cancel_flag,"
             " jx_crm_flag, jx_start_flag, jx_copies, jx_type, jx_can_date, created_date, jx_start_date,"
             " jx_agent_region_code, jx_fs_code, jx_sub_code, jx_agent_code, jx_agent_slno, jx_can_by, jx_can_code,"
             " jx_can_name, jx_service_code, jx_service_name)",
             23, orders, [&](int i) {
               const int agent = i % agents;
               // Staff orders have indexes divisible by ten, so their call-centre flag is 0 and
               // their codes are E0, E10 up to E190. Cancelled orders, at every fiftieth index,
               // are all staff orders.
               const bool staff = i % 10 == 0;
               // Values stand in the order of the 23 columns above. Remainders sharing a factor
               // move together: started orders (i % 3) only get the first and fourth sale types (i
               // % 6). Edition and promoter come from i, not `agent`, so they match the agent's
               // own only when `agents` is a multiple of 100. Index 299 has dates 299, 300 and 301
               // days after `yearStart`.
               return QVariantList{"U01",
                                   QString("JX%1").arg(i, 6, 10, QChar('0')),
                                   QString("OSU01%1").arg(i, 6, 10, QChar('0')),
                                   "ZAV",
                                   kOrderSaleTypes[i % kOrderSaleTypes.size()],
                                   i % 50 == 0 ? 1 : 0,
                                   i % 5,
                                   i % 3 == 0 ? 1 : 0,
                                   i % 4 == 0 ? 0 : 1,
                                   i % 2,
                                   yearStart.addDays(i % 300),
                                   yearStart.addDays(i % 300 + 1),
                                   yearStart.addDays(i % 300 + 2),
                                   QString("E%1").arg(i % 20),
                                   QString("P%1").arg(i % 50),
                                   QString("SB%1").arg(i % subscribers, 6, 10, QChar('0')),
                                   benchAgentCode(agent),
                                   QString("S%1").arg(agent),
                                   staff ? 4 : 0,
                                   staff ? QString("E%1").arg(i % 200) : benchAgentCode(agent),
                                   staff ? QString("STAFF %1").arg(i % 200) : QString("AGENT %1").arg(agent),
                                   QString("E%1").arg(i % 200),
                                   QString("STAFF %1").arg(i % 200)};
             });
}

}  // namespace circ::bench
