#pragma once
// The scheme report windows on the scheme report fixture: two enrolments of U01 (SD1 of RAVI
// with 500 paid, SD2 of MINI) and a cash receipt of 300 against SD1; the windows a test opened
// are closed after it.
#include <QApplication>

#include "SchemeReportFixture.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/SchemeReportForm.h"

namespace circ::test {

class SchemeWindowFixture : public SchemeReportFixture {
 protected:
  void SetUp() override {
    SchemeReportFixture::SetUp();
    enrol({.slno = "SD1", .paid = "500"});
    enrol({.slno = "SD2", .scheme = "S2", .sub = "SUB2", .canvasser = "E2"});
    receipt({.no = "R1", .slno = "SD1", .payType = 0, .amount = "300"});
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<SchemeReportForm*>(w)) delete w;
    SchemeReportFixture::TearDown();
  }
  template <class W>
  W* open(const QString& name) {
    auto* w = qobject_cast<W*>(WindowRegistry::open(name));
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
};

}  // namespace circ::test
