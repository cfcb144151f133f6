// The rows a new installation starts with: enough to add an area and an agent from the windows.
#include <QSqlQuery>

#include "app/core/StartingData.h"
#include "masters/core/AgentLookups.h"
#include "masters/core/Lookups.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

class StartingData : public test::DbTest {
 protected:
  QStringList rows(const QString& sql, const QVariantList& params) {
    QStringList out;
    QSqlQuery q = db().query(sql, params);
    while (q.next()) out << q.value(0).toString() + " " + q.value(1).toString();
    return out;
  }
};

}  // namespace

TEST_F(StartingData, TheLookupsOfANewAreaAndAgentOfferRows) {
  const LookupRequest groups = areaGroupLookup(WorkingYear::current());
  ASSERT_TRUE(rows(groups.sql, groups.params).isEmpty());
  writeStartingData(db(), circDb, ctx().UnitCode);
  EXPECT_EQ(rows(groups.sql, groups.params), (QStringList{"AR000001 City", "AR000002 Rural"}));
  const LookupQuery regions = regionLookup(WorkingYear::current());
  EXPECT_FALSE(rows(regions.sql, regions.params).isEmpty());

  // A second run keeps what the installation has changed meanwhile.
  db().exec("UPDATE circ_area_master SET master_area = 'Village' WHERE master_code = 'AR000002'");
  writeStartingData(db(), circDb, ctx().UnitCode);
  EXPECT_EQ(rows(groups.sql, groups.params), (QStringList{"AR000001 City", "AR000002 Village"}));
}
