// The route master: routes of the working unit and product, codes from the unit's series.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRawFont>

#include "common/core/Audit.h"
#include "common/core/NumberSeries.h"
#include "masters/ui/frmVehicleMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

class RouteMaster : public test::MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code, "
              "vehicle_mal_name, vehicle_no, vehicle_start_time, vehicle_type) VALUES "
              "('U01', 'VH0001', 'North', 'ZAV', 'വടക്ക്', 'KL-05-1234', '03:30', 'Jeep'), "
              "('U01', 'VH0002', 'South', 'ZAV', '', '', '', ''), "
              "('U01', 'VH0003', 'Evening North', 'BRV', '', '', '', ''), "
              "('U02', 'VH0001', 'East', 'ZAV', '', '', '', ''), "
              "('U03', 'VH0001', 'North', 'ZAV', '', '', '', '')");
    db().exec("INSERT INTO numbersetup VALUES ('VEH_U01', 'VH0003')");
  }
  QStringList route(const QString& code, const QString& unit = "U01") {
    return stored("SELECT vehicle_name, vehicle_mal_name, vehicle_no, vehicle_start_time, vehicle_type, "
                  "vehicle_product_code, created_by, modified_by FROM circ_vehiclemaster WHERE unit_code = ? AND "
                  "vehicle_code = ?",
                  {unit, code});
  }
  QList<QLineEdit*> boxes(frmVehicleMaster& w) {
    return {w.TxName, w.TxMalVehicle, w.TxVehicleNumber, w.TxVehicleStartTime, w.TxVehicleType};
  }
};

}  // namespace

TEST_F(RouteMaster, NewRouteTakesTheNextFreeCodeOfTheUnit) {
  frmVehicleMaster w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Route Master");
  EXPECT_EQ(w.gridModel()->recordCount(), 2);  // the unit's routes of the product
  EXPECT_EQ(test::gridRow(w.gridModel(), 0),
            (QStringList{"", "VH0001", "North", "KL-05-1234", "03:30", "Jeep", "വടക്ക്"}));
  EXPECT_TRUE(w.TxCode->isReadOnly());
  // New through the public action, as another window opens the route master.
  w.CmNew_Click();
  EXPECT_EQ(w.state(), MasterForm::State::NewEntry);
  EXPECT_EQ(w.TxCode->text(), "VH0003");
  EXPECT_TRUE(w.TxCode->isReadOnly());
  EXPECT_EQ(w.focusWidget(), w.TxName);
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Route Name.   "});
  EXPECT_EQ(w.focusWidget(), w.TxName);
  // Enter runs through every box to Save; a new route may repeat any name.
  const QStringList typed{" North ", " വടക്ക് 2 ", " KL-05-9 ", " 4.15 AM ", " Van "};
  for (int i = 0; i < typed.size(); ++i) {
    retype(boxes(w)[i], typed[i]);
    QTest::keyClick(boxes(w)[i], Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), i + 1 < typed.size() ? boxes(w)[i + 1] : static_cast<QWidget*>(w.CmNew));
  }
  plat().clear();
  QTest::keyClick(w.CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // VH0003 is held by the unit's evening route: the series runs across the products, so the
  // route takes the next free code.
  EXPECT_EQ(w.TxCode->text(), "VH0004");
  EXPECT_EQ(route("VH0004"), (QStringList{"North", "വടക്ക് 2", "KL-05-9", "4.15 AM", "Van", "ZAV", "1", "NULL"}));
  EXPECT_EQ(route("VH0003"), (QStringList{"Evening North", "", "", "", "", "BRV", "NULL", "NULL"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "VEH_U01"), "VH0005");
  EXPECT_EQ(w.gridModel()->recordCount(), 3);
  EXPECT_EQ(w.state(), MasterForm::State::Browse);
}

// The label nearest to the left of a box on its row.
static QString labelOf(QWidget* window, QWidget* box) {
  const QRect b(box->mapTo(window, QPoint(0, 0)), box->size());
  QString text;
  int nearest = -1;
  for (QLabel* l : window->findChildren<QLabel*>()) {
    if (!l->isVisible()) continue;
    const QRect r(l->mapTo(window, QPoint(0, 0)), l->size());
    if (qAbs(r.center().y() - b.center().y()) > 4 || r.right() >= b.left() || r.right() <= nearest) continue;
    nearest = r.right();
    text = l->text();
  }
  return text;
}

TEST_F(RouteMaster, EveryBoxHasItsLabel) {
  frmVehicleMaster w;
  w.resize(900, 600);
  w.show();
  const std::pair<QWidget*, QString> cases[] = {
      {w.TxCode, "Code"},
      {w.TxName, "Route Name "},
      {w.TxVehicleNumber, "Vehicle Number"},
      {w.TxVehicleStartTime, "Vehicle Start Time"},
      {w.TxVehicleType, "Vehicle Type"},  // beside the start time
  };
  for (const auto& [box, label] : cases) EXPECT_EQ(labelOf(&w, box), label) << box->objectName().toStdString();
  // The type sits on the start time's row.
  EXPECT_NEAR(w.TxVehicleType->geometry().center().y(), w.TxVehicleStartTime->geometry().center().y(), 4);
}

// The Malayalam names are drawn with a font that has their letters, not as empty boxes.
TEST_F(RouteMaster, MalayalamNamesHaveAFont) {
  frmVehicleMaster w;
  w.show();
  w.GrVehicle->setCurrentRow(0);
  QTest::keyClick(&w, Qt::Key_F3);
  const QString name = w.TxMalVehicle->text();
  ASSERT_EQ(name, "വടക്ക്");
  for (QWidget* shown : {static_cast<QWidget*>(w.TxMalVehicle), static_cast<QWidget*>(w.GrVehicle)}) {
    const QRawFont face = QRawFont::fromFont(shown->font(), QFontDatabase::Malayalam);
    ASSERT_TRUE(face.isValid()) << shown->objectName().toStdString();
    for (const QChar c : name)
      EXPECT_TRUE(face.supportsCharacter(c)) << shown->objectName().toStdString() << " U+" << std::hex << int(c.unicode());
  }
}

TEST_F(RouteMaster, AChangedRouteMayNotTakeTheNameOfAnotherRouteOfTheProduct) {
  frmVehicleMaster w;
  w.show();
  w.GrVehicle->setCurrentRow(1);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxCode->text(), "VH0002");
  struct Case {
    QString name;
    QString message;
  } cases[] = {
      {"north", "Vehicle Already Exists.   "},
      {" East ", "Vehicle Already Exists.   "},  // another unit's route of the product
      {"Evening North", ""},                   // another product's name is free
  };
  for (const Case& c : cases) {
    plat().clear();
    retype(w.TxName, c.name);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.name.toStdString();
  }
  EXPECT_EQ(w.state(), MasterForm::State::Browse);
  EXPECT_EQ(route("VH0002"), (QStringList{"Evening North", "", "", "", "", "ZAV", "NULL", "1"}));
  EXPECT_EQ(route("VH0001", "U02")[0], "East");

  // A click during an edit picks another route; its own name is no duplicate, nor is that of
  // another unit's route with the same code. The row is rewritten in place with every box.
  QTest::keyClick(&w, Qt::Key_F3);
  w.GrVehicle->setCurrentRow(0);
  w.gridClick(0);
  EXPECT_EQ(w.TxMalVehicle->text(), "വടക്ക്");
  retype(w.TxVehicleType, " Lorry ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(test::gridRow(w.gridModel(), 0),
            (QStringList{"", "VH0001", "North", "KL-05-1234", "03:30", "Lorry", "വടക്ക്"}));
  EXPECT_EQ(route("VH0001")[4], "Lorry");
}

TEST_F(RouteMaster, OnlyTheDefaultYearIsChanged) {
  frmVehicleMaster w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F2);
  retype(w.TxName, "West");
  ctx().FinDefault = false;
  QTest::keyClick(&w, Qt::Key_F5);  // Save
  QTest::keyClick(&w, Qt::Key_F8);
  QTest::keyClick(&w, Qt::Key_F2);  // New
  QTest::keyClick(&w, Qt::Key_F3);  // Edit
  EXPECT_EQ(plat().texts(), (QStringList{kYearClosedMessage, kYearClosedMessage, kYearClosedMessage}));
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(w.state(), MasterForm::State::Browse);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_vehiclemaster").toInt(), 5);
  // Esc does nothing here.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
}
