// Character letters: the typed letters kept in their order, the derived letters appended in the
// order C, B, X, Y, Z from the daily product's journals of the last six or three months.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <QtTest/QTest>

#include "AgentFixture.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WorkerRun.h"
#include "masters/core/AgentCharacters.h"
#include "masters/ui/frmUpdateChar.h"
#include "support/LongBuild.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

class AgentCharactersTest : public test::AgentTest {
 protected:
  struct Journal {
    QString product, head;
    QDate date;
    double bonus;
  };
  void agent(const QString& serial, const QString& letters, const QList<Journal>& journals) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_char, agent_character) "
              "VALUES ('U01', ?, 'X', ?, 'stale')",
              {serial, letters});
    for (const Journal& j : journals)
      db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_serialno, "
                "je_journal_code, je_bonus_per) VALUES ('U01', ?, ?, ?, ?, ?, ?)",
                {QString("J%1").arg(++n_), j.product, j.date, serial, j.head, j.bonus});
  }
  QStringList letters(const QString& serial) {
    return test::storedValues(db(), "SELECT agent_char, agent_character FROM circ_agmaster WHERE agent_slno = ?",
                              {serial});
  }
  // Starts a run of the window (`start`) while a second workstation holds agent S2's row, waits
  // until its UPDATE of the agents waits for that row with the window's timer still firing, and
  // stops it by Cancel, Esc or closing. Neither agent's letters change and nothing is said.
  void stopEveryWayWhileHeld(const std::function<void(frmUpdateChar&)>& start) {
    test::SecondWorkstation second(suffix, circDb);
    Db& holder = second.holder;
    for (const test::Stop stop : test::kStops) {
      SCOPED_TRACE(test::name(stop));
      plat().clear();
      holder.exec("START TRANSACTION");
      holder.rows("SELECT agent_slno FROM circ_agmaster WHERE agent_slno = 'S2' FOR UPDATE");
      frmUpdateChar w;
      w.show();
      start(w);
      ASSERT_TRUE(w.isBuilding());
      int update = 0;
      for (int i = 0; i < 600 && !update; ++i) {
        QTest::qWait(5);
        // This test's own schema: other tests share the server.
        update = holder
                     .scalar("SELECT id FROM information_schema.processlist WHERE db = ?"
                             " AND info LIKE 'UPDATE %circ_agmaster%' LIMIT 1",
                             {circDb})
                     .toInt();
      }
      ASSERT_NE(update, 0);
      ASSERT_TRUE(test::waitsForLock(holder, update));
      second.letTimerFire();
      ASSERT_TRUE(w.isBuilding());
      switch (stop) {
        case test::Stop::CancelButton: w.CmCancel->click(); break;
        case test::Stop::EscKey: QTest::keyClick(w.cmdUpdate, Qt::Key_Escape); break;
        case test::Stop::CloseWindow: w.close(); break;
      }
      w.waitForBuild();
      holder.exec("ROLLBACK");
      EXPECT_TRUE(plat().texts().isEmpty());
      EXPECT_EQ(letters("S1"), (QStringList{"LN", "stale"}));
      EXPECT_EQ(letters("S2"), (QStringList{"", "stale"}));
      EXPECT_EQ(w.FBook->sheet().text(2, CharacterCol::Serial), "");
      EXPECT_EQ(w.isVisible(), stop != test::Stop::CloseWindow);
    }
  }
  int n_ = 0;
};

QDate d(int y, int m, int day) { return QDate(y, m, day); }

}  // namespace

TEST_F(AgentCharactersTest, WindowsOfTheLetters) {
  struct Case {
    QDate today, dishonour, bonus;
  } cases[] = {
      {d(2013, 1, 15), d(2012, 7, 1), d(2012, 10, 1)},
      {d(2013, 3, 31), d(2012, 9, 1), d(2012, 12, 1)},
      {d(2012, 12, 1), d(2012, 6, 1), d(2012, 9, 1)},
  };
  for (const Case& c : cases) {
    const CharacterWindows w = characterWindows(c.today);
    EXPECT_EQ(w.dishonourFrom, c.dishonour) << c.today.toString().toStdString();
    EXPECT_EQ(w.bonusFrom, c.bonus) << c.today.toString().toStdString();
  }
}

TEST_F(AgentCharactersTest, LettersKeptAndDerived) {
  const QDate today = d(2013, 1, 15);  // dishonour from 01-Jul-2012, bonus from 01-Oct-2012
  const Journal dishonour{"ZAV", "JE00011", d(2012, 7, 1), 0};
  const Journal bonus2{"ZAV", "JE00050", d(2012, 10, 1), 2};
  const Journal bonus1{"ZAV", "JE00050", d(2013, 2, 1), 1};  // after today still counts
  struct Case {
    const char* name;
    QString typed;
    QList<Journal> journals;
    QString expected;
  } cases[] = {
      {"typed L then C, no dishonour", "LC", {}, "L"},
      {"a 2% bonus", "", {bonus2}, "BX"},
      {"bonuses of 2% and 1%", "", {bonus2, bonus1}, "BXZ"},
      {"with a dishonour too", "", {bonus1, dishonour, bonus2}, "CBXZ"},
      {"lower-case c is typed", "cNXH", {{"ZAV", "JE00050", d(2012, 12, 5), 1.5}}, "cNHBY"},
      {"bonus before its window", "N", {{"ZAV", "JE00050", d(2012, 9, 30), 2}}, "N"},
      {"another product", "", {{"BRV", "JE00011", d(2012, 12, 1), 2}}, ""},
      {"dishonour before its window", "H", {{"ZAV", "JE00011", d(2012, 6, 30), 0}}, "H"},
  };
  for (int i = 0; i < int(std::size(cases)); ++i) agent(QString("S%1").arg(i), cases[i].typed, cases[i].journals);
  const QList<CharacterSection> sections = updateAgentCharacters(db(), today, WorkingYear::current());
  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_EQ(letters(QString("S%1").arg(i)), (QStringList{cases[i].expected, cases[i].expected})) << cases[i].name;

  // Run again: the same letters (none doubled).
  updateAgentCharacters(db(), today, WorkingYear::current());
  EXPECT_EQ(letters("S3"), (QStringList{"CBXZ", "CBXZ"}));

  ASSERT_EQ(sections.size(), 5);
  EXPECT_EQ(sections[0].title, "Cheque Dishonoured between 01-Jul-2012 and 15-Jan-2013");
  EXPECT_EQ(sections[4].title, "1% Bonus Recieved between 01-Oct-2012 and 15-Jan-2013");
  ReportSheet sheet;
  const int last = fillCharacterSheet(sheet, sections);
  EXPECT_EQ(sheet.columnCount(), CharacterCol::Count);
  EXPECT_EQ(sheet.columnWidth(CharacterCol::Letter), 1000);
  EXPECT_EQ(sheet.columnWidth(CharacterCol::Serial), 15000);
  QStringList rows;
  for (int r = 1; r <= last; ++r) rows << sheet.text(r, CharacterCol::Letter) + "|" + sheet.text(r, CharacterCol::Serial);
  EXPECT_EQ(rows, (QStringList{"Cheque Dishonoured between 01-Jul-2012 and 15-Jan-2013|", "C|S3", "|",
                               "Bonus Recieved between 01-Oct-2012 and 15-Jan-2013|", "B|S1", "B|S2", "B|S3", "B|S4",
                               "|", "2% Bonus Recieved between 01-Oct-2012 and 15-Jan-2013|", "X|S1", "X|S2", "X|S3",
                               "|", "1.5% Bonus Recieved between 01-Oct-2012 and 15-Jan-2013|", "Y|S4", "|",
                               "1% Bonus Recieved between 01-Oct-2012 and 15-Jan-2013|", "Z|S2", "Z|S3"}));
}

// A failure part-way changes nothing: the letters stay as they were.
TEST_F(AgentCharactersTest, AFailedUpdateChangesNothing) {
  agent("S1", "LC", {{"ZAV", "JE00050", d(2012, 12, 1), 2}});
  db().exec("DROP TABLE circ_journalentry");
  EXPECT_THROW(updateAgentCharacters(db(), d(2013, 1, 15), WorkingYear::current()), DbError);
  EXPECT_EQ(letters("S1"), (QStringList{"LC", "stale"}));
}

TEST_F(AgentCharactersTest, WindowUpdatesAndClears) {
  plat().setNow(QDateTime(d(2013, 1, 15), QTime(15, 0)));
  agent("S1", "LN", {{"ZAV", "JE00011", d(2012, 12, 1), 0}});
  frmUpdateChar w;
  w.show();
  // Update, Clear and Excel are its buttons; no Close button shows.
  QStringList shown;
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->isVisible()) shown << b->text();
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"Clear  All Values", "Excel", "Update"}));
  w.cmdUpdate->click();
  EXPECT_EQ(plat().texts(), QStringList{"Time taken to update Agency Character - 00:00:00"});
  EXPECT_EQ(plat().messages[0].title, "Update Agent Character");
  EXPECT_EQ(letters("S1"), (QStringList{"LNC", "LNC"}));
  EXPECT_EQ(w.FBook->sheet().text(2, CharacterCol::Serial), "S1");
  EXPECT_EQ(w.dtpDate->date(), d(2012, 10, 1));

  struct Clear {
    QString user;
    bool yes;
    QStringList messages;
    QStringList after;
  } clears[] = {
      {"7", true, {"You are not allowed to Perform this Task.   "}, {"LNC", "LNC"}},
      {"125", false, {"Are you sure you want to Clear All LNH Values"}, {"LNC", "LNC"}},
      {"125", true, {"Are you sure you want to Clear All LNH Values", "Agent Character Values Cleared.   "}, {"", "LNC"}},
  };
  for (const Clear& c : clears) {
    ctx().UserId = c.user;
    plat().clear();
    plat().answers.clear();
    plat().answer(c.yes);
    w.CmClear->click();
    EXPECT_EQ(plat().texts(), c.messages) << c.user.toStdString();
    EXPECT_EQ(letters("S1"), c.after);
  }
  // After the clearing, an update leaves the derived letters only.
  w.cmdUpdate->click();
  EXPECT_EQ(letters("S1"), (QStringList{"C", "C"}));
}

// The update runs off the window's thread: while it waits for an agent row a second workstation
// holds, the window's timer keeps firing; Cancel, Esc or closing stops it, and no agent's letters
// are stored (the one statement rewrites them all or none).
TEST_F(AgentCharactersTest, TheUpdateRunsOffTheWindowsThreadAndAStopStoresNoLetters) {
  plat().setNow(QDateTime(d(2013, 1, 15), QTime(15, 0)));
  plat().awaitWork = false;
  agent("S1", "LN", {{"ZAV", "JE00011", d(2012, 12, 1), 0}});
  agent("S2", "", {{"ZAV", "JE00050", d(2012, 12, 1), 2}});
  stopEveryWayWhileHeld([](frmUpdateChar& w) { w.cmdUpdate->click(); });
  // Not held, it stores every agent's letters and says how long it took.
  frmUpdateChar w;
  w.show();
  w.cmdUpdate->click();
  w.waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{"Time taken to update Agency Character - 00:00:00"});
  EXPECT_EQ(letters("S1"), (QStringList{"LNC", "LNC"}));
  EXPECT_EQ(letters("S2"), (QStringList{"BX", "BX"}));
}

// The clearing of every agent's letters runs off the window's thread the same way: a stop
// clears no agent's letters, and the question comes before the run.
TEST_F(AgentCharactersTest, TheClearingRunsOffTheWindowsThreadAndAStopClearsNoLetters) {
  plat().awaitWork = false;
  ctx().UserId = "125";
  agent("S1", "LN", {});
  agent("S2", "", {});
  stopEveryWayWhileHeld([this](frmUpdateChar& w) {
    plat().answers.clear();
    plat().answer(true);
    w.CmClear->click();
    EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Clear All LNH Values"});
    plat().clear();
  });
  // Not held, it clears every agent's letters and says so once it has.
  frmUpdateChar w;
  w.show();
  plat().answer(true);
  w.CmClear->click();
  w.waitForBuild();
  EXPECT_EQ(plat().texts(),
            (QStringList{"Are you sure you want to Clear All LNH Values", "Agent Character Values Cleared.   "}));
  EXPECT_EQ(letters("S1"), (QStringList{"", "stale"}));
}

// The update's or the clearing's one transaction has committed when the user presses Cancel or
// Esc (its end not yet handled on the window's thread): the letters stay stored and the window
// says so, the update's sheet showing them.
TEST_F(AgentCharactersTest, AStopOnceTheLettersAreStoredSaysTheyStayStored) {
  plat().setNow(QDateTime(d(2013, 1, 15), QTime(15, 0)));
  ctx().UserId = "125";
  agent("S1", "LN", {{"ZAV", "JE00011", d(2012, 12, 1), 0}});
  struct Case {
    const char* name;
    bool clear;
    test::Stop stop;
    QStringList stored;
  };
  const Case cases[] = {{"update, Cancel", false, test::Stop::CancelButton, {"LNC", "LNC"}},
                        {"update, Esc", false, test::Stop::EscKey, {"LNC", "LNC"}},
                        {"clearing, Cancel", true, test::Stop::CancelButton, {"", "LNC"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("UPDATE circ_agmaster SET agent_char = ?, agent_character = 'LNC' WHERE agent_slno = 'S1'",
              {c.clear ? "LNC" : "LN"});
    plat().clear();
    frmUpdateChar w;
    w.show();
    plat().awaitWork = false;
    if (c.clear) plat().answer(true);
    (c.clear ? w.CmClear : w.cmdUpdate)->click();
    ASSERT_TRUE(w.isBuilding());
    // The run's end waits for the window's events, which are not handled meanwhile.
    for (int i = 0; i < 1000 && letters("S1") != c.stored; ++i) QThread::msleep(10);
    ASSERT_EQ(letters("S1"), c.stored);
    ASSERT_TRUE(w.isBuilding());
    test::stopBy(c.stop, w.CmCancel, w.cmdUpdate, &w);
    w.waitForBuild();
    plat().awaitWork = true;
    EXPECT_EQ(letters("S1"), c.stored);
    QStringList said = plat().texts();
    if (c.clear) said.removeFirst();  // the question
    EXPECT_EQ(said, QStringList{kRunStoppedAfterStoring}) << plat().texts().join("|").toStdString();
    if (!c.clear) {
      EXPECT_EQ(w.FBook->sheet().text(2, CharacterCol::Serial), "S1");
    }
  }
}
