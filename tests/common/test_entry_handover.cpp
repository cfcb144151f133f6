// A record handed to an entry window that is already open: the window starts from what its
// opening left (boxes, labels, ticks, choices, dates, no edit under way, its own state), then
// shows the record; nothing of the record shown before stays beside the new one.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimer>

#include <QBoxLayout>

#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/EntryForm.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

// One stored record; a field left out of it leaves its control as the load found it.
struct Record {
  QString name;
  bool tick = false;
  int choice = -1;
  QDate date;
  bool second = false;
  QString kept;
  bool marked = false;
};

const QMap<QString, Record>& records() {
  static const QMap<QString, Record> r{
      {"A", {"Anil", true, 2, QDate(2012, 1, 5), true, "kept A", true}},
      {"B", {}},  // found, but with nothing more than its code
  };
  return r;
}

class tstHandOver : public EntryForm {
 public:
  // `takes`: the window takes hand-overs; `freshOnHandOver`: the base starts it afresh itself.
  explicit tstHandOver(bool takes = true, bool freshOnHandOver = true) : takes_(takes), selfFresh_(!freshOnHandOver) {
    setObjectName("tstHandOver");
    setCaption("Hand-over", "Hand-over");
    TxCode = addCodeBox("Code");
    TxName = addNameBox("Name");
    TxKept = addBox("TxKept", "Kept");
    keepOnClear(TxKept);
    LbShown = named(new QLabel("opening"), "LbShown");
    ChTick = named(new QCheckBox("Tick"), "ChTick");
    CbChoice = addComboBox("CbChoice", "Choice", {"one", "two", "three"});
    CbChoice->setCurrentIndex(0);
    DtDay = named(new QDateEdit(QDate(2012, 12, 1)), "DtDay");
    OpFirst = named(new QRadioButton("First"), "OpFirst");
    OpSecond = named(new QRadioButton("Second"), "OpSecond");
    OpFirst->setChecked(true);
    addRow("More", {LbShown, ChTick, DtDay, OpFirst, OpSecond});
    LbMarker = named(new QLabel("Marked"), "LbMarker");
    LbMarker->hide();
    bodyLayout()->addWidget(LbMarker);
    Timer = new QTimer(this);
    Timer->setInterval(100);
    // A rule that follows the tick, as windows have them: it must not run on the opening's values.
    connect(ChTick, &QCheckBox::toggled, this, [](bool on) {
      if (!on) info("The tick was taken off.   ");
    });
    setCancelClears(false);
    setFreshOnHandOver(freshOnHandOver);
    openWindow();
  }
  QLineEdit *TxCode, *TxName, *TxKept;
  QLabel *LbShown, *LbMarker;
  QCheckBox* ChTick;
  QComboBox* CbChoice;
  QDateEdit* DtDay;
  QRadioButton *OpFirst, *OpSecond;
  QTimer* Timer;

 protected:
  bool loadRecord(const QString& key) override {
    if (!takes_) return false;
    const auto it = records().find(key);
    if (it == records().end()) return true;  // not found: the window as the load found it
    if (selfFresh_) startFresh();
    TxCode->setText(key);
    const Record& r = *it;
    if (!r.name.isEmpty()) TxName->setText(r.name);
    if (r.tick) ChTick->setChecked(true);
    if (r.choice >= 0) CbChoice->setCurrentIndex(r.choice);
    if (r.date.isValid()) DtDay->setDate(r.date);
    if (r.second) OpSecond->setChecked(true);
    if (!r.kept.isEmpty()) TxKept->setText(r.kept);
    if (r.marked) {
      LbShown->setText("shown " + key);
      LbMarker->show();
      Timer->start();
    }
    return true;
  }
  void clearExtraState() override {
    Timer->stop();
    LbMarker->hide();
  }

 private:
  bool takes_;
  bool selfFresh_;
};

CIRC_REGISTER_WINDOW(tstHandOver);

class EntryHandOverTest : public test::DbTest {
 protected:
  void TearDown() override {
    while (QWidget* w = openWindowNamed("tstHandOver")) delete w;
    DbTest::TearDown();
  }
};

// What the window shows, control by control.
QStringList shown(const tstHandOver& w) {
  return {w.TxCode->text(),
          w.TxName->text(),
          w.TxKept->text(),
          w.LbShown->text(),
          w.ChTick->isChecked() ? "ticked" : "-",
          w.CbChoice->currentText(),
          w.DtDay->date().toString(Qt::ISODate),
          w.OpFirst->isChecked() ? "first" : w.OpSecond->isChecked() ? "second" : "none",
          w.LbMarker->isHidden() ? "-" : "marker",
          w.Timer->isActive() ? "timer" : "-"};
}

const QStringList kShownA{"A", "Anil", "kept A", "shown A", "ticked", "three", "2012-01-05", "second", "marker", "timer"};
const QStringList kShownB{"B", "", "", "opening", "-", "one", "2012-12-01", "first", "-", "-"};

}  // namespace

// A list's View into the open window, also while it edits the record shown: the next record
// is shown on the window as the opening left it, quietly, in view, with no edit under way.
TEST_F(EntryHandOverTest, ASecondRecordStartsFromTheOpening) {
  auto* w = static_cast<tstHandOver*>(EntryForm::showRecord("tstHandOver", "A"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(shown(*w), kShownA);
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "viewing");
    EntryForm::showRecord("tstHandOver", "A");
    if (editing) {
      QTest::keyClick(w, Qt::Key_F3);
      ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
      test::retype(w->TxName, "typed");
    }
    EXPECT_EQ(EntryForm::showRecord("tstHandOver", "B"), w);
    EXPECT_EQ(shown(*w), kShownB);
    EXPECT_EQ(w->state(), EntryForm::State::Browse);
    EXPECT_FALSE(w->EditMode());
    EXPECT_TRUE(w->OldName().isEmpty());
    EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  }
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  // A key no record has: the window is as its opening left it.
  EntryForm::showRecord("tstHandOver", "A");
  EntryForm::showRecord("tstHandOver", "Z");
  EXPECT_EQ(shown(*w), (QStringList{"", "", "", "opening", "-", "one", "2012-12-01", "first", "-", "-"}));
}

// A window whose load finds the record first starts afresh only when it is found; a window that
// takes no hand-over keeps what it shows and leaves the key to the window it was meant for.
TEST_F(EntryHandOverTest, WindowsThatDecideThemselvesOrTakeNone) {
  {
    tstHandOver w(true, false);
    ctx().SelectedCode = "A";
    w.CmCancel_Click();
    ASSERT_EQ(shown(w), kShownA);
    ctx().SelectedCode = "Z";
    w.CmCancel_Click();
    EXPECT_EQ(shown(w), kShownA);  // not found: nothing changes
    ctx().SelectedCode = "B";
    w.CmCancel_Click();
    EXPECT_EQ(shown(w), kShownB);
  }
  {
    tstHandOver w(false);
    w.TxName->setText("typed");
    w.ChTick->setChecked(true);
    plat().clear();
    ctx().SelectedCode = "A";
    w.CmCancel_Click();
    EXPECT_EQ(w.TxName->text(), "typed");
    EXPECT_TRUE(w.ChTick->isChecked());
    EXPECT_EQ(ctx().SelectedCode, "A");
    EXPECT_TRUE(plat().messages.empty());
  }
}
