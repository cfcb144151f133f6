/*
 * Builds the tree as one flat list in which a node names its parent by index, so a parent has to
 * be placed before its children. The copy types are read first, and their codes and groups decide
 * which line queries run. Each query files its lines in a hash under a copy type code, with
 * provisional parents. The last loop walks the types in order, adds each type's node, then copies
 * its lines in behind it and sets their real parents. Lines filed under a code that was not read
 * as a type are never placed.
 */
#include "copies/core/CopyTree.h"

#include <QHash>
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/core/CopyTypes.h"

namespace circ {

namespace {

// A copy type as read from the master. Its group is the copy_type column: 1 leads to the scheme
// query, 2 to the free query, and group + 1 is the node's picture.
struct TypeNode {
  QString code, name;
  int group = 0;
  int index = 0;
};

QString text(const QSqlQuery& q, int i) { return q.value(i).toString(); }

}  // namespace

// Without a dash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole key. "A-B-07"
// gives "07", and a key ending in a dash gives an empty string.
QString KeyLastPart(const QString& key) { return key.mid(key.lastIndexOf('-') + 1); }

QList<CopyTreeNode> copyTreeNodes(Db& db, const QDate& amendmentDate, const CopiesScope& scope) {
  const QString y = scope.schema;
  auto t = [&](const char* table) { return qualified(y, table); };
  // The root has to stay at index 0, because the copy type nodes below are given parent 0 as a
  // literal.
  QList<CopyTreeNode> nodes{{-1, kRootKey, QStringLiteral("COPY TYPES"), RootPicture, {}}};

  QString typeSql = "SELECT copy_code, copy_name, copy_type FROM " + t("copytypemaster");
  QVariantList typeParams;
  // Narrowing the types here narrows the rest too: codes and groups are filled from this result,
  // so a query whose type or group is absent is skipped.
  if (scope.product == QLatin1String("ZAV")) {
    typeSql += " WHERE copy_code = ?";
    typeParams << CopyTypeCode::HomeDelivery;
  }
  QList<TypeNode> types;
  QSqlQuery q = db.query(typeSql + " ORDER BY copy_type, copy_name", typeParams);
  while (q.next()) types << TypeNode{text(q, 0), text(q, 1), q.value(2).toInt()};
  QSet<QString> codes;
  QSet<int> groups;
  for (const TypeNode& ty : types) {
    codes.insert(ty.code);
    groups.insert(ty.group);
  }

  // Lines by copy type, each list in its query's order.
  QHash<QString, QList<CopyTreeNode>> lines;
  // Unit, then product, in the order in which the three queries using it meet those placeholders.
  // Values for earlier or later placeholders are joined on in front or behind.
  const QVariantList up{scope.unit, scope.product};
  if (codes.contains(CopyTypeCode::OwnSale)) {
    // Copies are tested with EXISTS, so an agent with several copy rows is not repeated. Grouping
    // leaves one row per agent code and serial, and MAX picks one name for it.
    q = db.query("SELECT d.agent_code, d.agent_serialno, MAX(m.agent_name) FROM " + t("circ_agdetails") + " d JOIN " +
                     t("circ_agmaster") +
                     " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                     " WHERE d.unit_code = ? AND d.agent_product_code = ? AND d.agent_disabled = 0 AND d.agent_use_flag = 0"
                     " AND EXISTS (SELECT 1 FROM " + t("circ_ag_copy") +
                     " g WHERE g.unit_code = d.unit_code AND g.agent_serialno = d.agent_serialno"
                     " AND g.agent_product_code = d.agent_product_code AND g.agent_copy_type = ? AND g.agent_current_copy > 0)"
                     " GROUP BY d.agent_code, d.agent_serialno ORDER BY d.agent_code, d.agent_serialno",
                 up + QVariantList{CopyTypeCode::OwnSale});
    // Each row appends two nodes, agent first and default line second. The placing loop relies on
    // that order, as it hangs a line under the agent node placed last.
    while (q.next()) {
      const QString agent = text(q, 0);
      const QString own = defaultSubCode(agent);
      // The agent node; its default line follows under it (the parent is set when placed).
      lines[CopyTypeCode::OwnSale] << CopyTreeNode{0, CopyTypeCode::OwnSale + "-" + agent, agent + " - " + text(q, 2),
                                                   AgentPicture, {}}
                                   << CopyTreeNode{1, CopyTypeCode::OwnSale + "-" + agent + "-" + own,
                                                   QStringLiteral("DEFAULT"), LinePicture,
                                                   {agent, text(q, 1), CopyTypeCode::OwnSale, own, {}}};
    }
  }
  if (codes.contains(CopyTypeCode::HomeDelivery)) {
    // The product is bound inside the EXISTS and not on the transaction rows themselves. A
    // transaction therefore needs copies of its own and also a copy row of its agent, under this
    // product, that still holds copies.
    q = db.query("SELECT tr.etrans_agent_code, tr.etrans_agent_serialno, tr.etrans_yq_slno, tr.etrans_sub_code,"
                 " MAX(m.agent_name) FROM " + t("circ_yqtrans") + " tr JOIN " + t("circ_agmaster") +
                     " m ON m.unit_code = tr.unit_code AND m.agent_slno = tr.etrans_agent_serialno"
                     " WHERE tr.unit_code = ? AND tr.etrans_copies > 0 AND EXISTS (SELECT 1 FROM " + t("circ_ag_copy") +
                     " g WHERE g.unit_code = tr.unit_code AND g.agent_serialno = tr.etrans_agent_serialno"
                     " AND g.agent_product_code = ? AND g.agent_current_copy > 0)"
                     " GROUP BY tr.etrans_agent_code, tr.etrans_agent_serialno, tr.etrans_yq_slno, tr.etrans_sub_code"
                     " ORDER BY tr.etrans_yq_slno, tr.etrans_agent_code, tr.etrans_sub_code",
                 up);
    while (q.next()) {
      const QString agent = text(q, 0), deal = text(q, 2), sub = text(q, 3);
      // The key runs type, agent, deal with a plus sign before it, then sub code. The sub code
      // comes last, where KeyLastPart finds it if it has no dash itself.
      lines[CopyTypeCode::HomeDelivery] << CopyTreeNode{
          0, CopyTypeCode::HomeDelivery + "-" + agent + "-+" + deal + "-" + sub, agent + " -" + text(q, 4), LinePicture,
          {agent, text(q, 1), CopyTypeCode::HomeDelivery, sub, deal}};
    }
  }
  // Free entries: the billed ones under their own type when their line holds copies; the others
  // under the type of their copy line (the plain free type when they have none yet).
  const bool freeTypes = groups.contains(2);
  // One query serves billed and unbilled entries, so it runs when either the billed type or some
  // type of group 2 was read.
  if (codes.contains(CopyTypeCode::BilledFree) || freeTypes) {
    // Two subqueries look up the entry's copy lines by sub code and serial number, the number cast
    // to text to match agent_scheme_code. Column 6 is the smallest group 2 type among them other
    // than billed free, or null when there is none; column 7 tells whether a billed free line
    // holds copies. Both come before the WHERE, so their two type values are bound ahead of unit
    // and product.
    q = db.query("SELECT f.free_slno, f.free_sub_code, f.free_agent_code, f.free_agent_serialno, s.sub_name, f.free_bill,"
                 " (SELECT MIN(g.agent_copy_type) FROM " + t("circ_ag_copy") + " g JOIN " + t("copytypemaster") +
                     " ct ON ct.copy_code = g.agent_copy_type AND ct.copy_type = 2"
                     " WHERE g.unit_code = f.unit_code AND g.agent_product_code = f.free_pdt_code"
                     " AND g.agent_sub_code = f.free_sub_code AND g.agent_scheme_code = CAST(f.free_slno AS CHAR)"
                     " AND g.agent_copy_type <> ?),"
                     " EXISTS (SELECT 1 FROM " + t("circ_ag_copy") +
                     " g WHERE g.unit_code = f.unit_code AND g.agent_product_code = f.free_pdt_code"
                     " AND g.agent_sub_code = f.free_sub_code AND g.agent_scheme_code = CAST(f.free_slno AS CHAR)"
                     " AND g.agent_copy_type = ? AND g.agent_current_copy > 0) FROM " + t("circ_freedet") + " f JOIN " +
                     t("circ_subscribermaster") +
                     " s ON s.unit_code = f.unit_code AND s.sub_code = f.free_sub_code"
                     " WHERE f.unit_code = ? AND f.free_pdt_code = ? AND f.free_disabled = 0 ORDER BY f.free_slno",
                 QVariantList{CopyTypeCode::BilledFree, CopyTypeCode::BilledFree} + up);
    while (q.next()) {
      const bool billed = q.value(5).toInt() == 1;
      if (billed && !q.value(7).toBool()) continue;
      // For example, an entry with free_bill 0 and copy lines of two unbilled types goes once,
      // under the smaller code. With no such line column 6 is null and the plain free type is
      // used.
      const QString type = billed ? CopyTypeCode::BilledFree
                                  : (q.value(6).isNull() ? CopyTypeCode::UnbilledFree : text(q, 6));
      const QString agent = text(q, 2), sub = text(q, 1);
      lines[type] << CopyTreeNode{0, type + "-" + agent + "-" + sub, agent + " - " + text(q, 4), LinePicture,
                                  {agent, text(q, 3), type, sub, text(q, 0)}};
    }
  }
  if (groups.contains(1)) {
    // The start date is exclusive and the end date inclusive: a scheme from 1 to 31 March is
    // listed for amendment dates 2 to 31 March. A scheme code shared by several copy types joins
    // to each of them, and the EXISTS keeps those whose own copy line holds copies.
    q = db.query("SELECT ct.copy_code, d.sch_slno, d.sch_code, d.sch_sub_code, s.sub_agent_code, s.sub_agent_serialno,"
                 " s.sub_name FROM " + t("circ_schemedet") + " d JOIN " + t("circ_subscribermaster") +
                     " s ON s.unit_code = d.unit_code AND s.sub_code = d.sch_sub_code JOIN " + t("copytypemaster") +
                     " ct ON ct.copy_scheme_code = d.sch_code AND ct.copy_type = 1"
                     " WHERE d.unit_code = ? AND d.sch_status = 0 AND d.sch_from_date < ? AND d.sch_to_date >= ?"
                     " AND EXISTS (SELECT 1 FROM " + t("circ_ag_copy") +
                     " g WHERE g.unit_code = d.unit_code AND g.agent_product_code = ? AND g.agent_serialno = s.sub_agent_serialno"
                     " AND g.agent_code = s.sub_agent_code AND g.agent_sub_code = s.sub_code AND g.agent_copy_type = ct.copy_code"
                     " AND g.agent_scheme_code = CAST(d.sch_slno AS CHAR) AND g.agent_current_copy > 0)"
                     " ORDER BY d.sch_slno, ct.copy_code",
                 {scope.unit, amendmentDate, amendmentDate, scope.product});
    while (q.next()) {
      const QString type = text(q, 0), serial = text(q, 1), agent = text(q, 4), sub = text(q, 3);
      // The key holds both the scheme code and the serial, but the copy line takes the serial,
      // which is what agent_scheme_code is matched with above.
      lines[type] << CopyTreeNode{0, type + "-" + agent + "-" + text(q, 2) + "-" + serial + "-" + sub, text(q, 6),
                                  LinePicture, {agent, text(q, 5), type, sub, serial}};
    }
  }

  for (const TypeNode& ty : types) {
    // Taken before the append, so it is the index the type node is about to get.
    const int typeIndex = int(nodes.size());
    nodes << CopyTreeNode{0, ty.code, ty.name, ty.group + 1, {}};
    // The home-delivery, own-sale and billed free types have lines of their own whatever their
    // group; the others take the lines of their group. A sales type of no kind has none.
    const bool own = ty.code == CopyTypeCode::OwnSale || ty.code == CopyTypeCode::HomeDelivery ||
                     ty.code == CopyTypeCode::BilledFree;
    if (!own && ty.group == 0) continue;
    int agentIndex = typeIndex;
    // Each node is copied so that its parent can be set. If own sale is the first type, it sits at
    // 1, its first agent at 2 with parent 1, that agent's default line at 3 with parent 2, and the
    // next agent at 4 with parent 1.
    for (CopyTreeNode n : lines.value(ty.code)) {
      if (n.picture == AgentPicture) {
        n.parent = typeIndex;
        agentIndex = int(nodes.size());
      } else {
        n.parent = ty.code == CopyTypeCode::OwnSale ? agentIndex : typeIndex;
      }
      nodes << n;
    }
  }
  return nodes;
}

}  // namespace circ
