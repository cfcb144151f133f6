#include "support/ShownWrites.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <execinfo.h>
#include <unistd.h>

#include "common/core/Db.h"
#include "common/core/ShownRecord.h"

namespace circ::test {

namespace {

QMutex g_lock;
QStringList g_unchecked;
QSet<const Db*> g_notProgram;
QString g_censusDir;  // CIRC_SHOWN_CENSUS: every unchecked write noted there, none failed

QString caseName() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  return t ? QString("%1.%2").arg(t->test_suite_name(), t->name()) : QString();
}

void census(const WriteSeen& w) {
  void* frames[24];
  const int n = backtrace(frames, 24);
  char** names = backtrace_symbols(frames, n);
  QStringList where;
  for (int i = 3; i < n && names; ++i) where << QString::fromLocal8Bit(names[i]).section('(', 1).section(')', 0, 0);
  free(names);
  QFile f(g_censusDir + QString("/%1.log").arg(getpid()));
  if (!f.open(QIODevice::Append)) return;
  const QString line = QStringList{caseName(), w.table, w.inTransaction ? "T" : "-", w.db->connectionName(),
                                   w.sql.simplified().left(160), where.join(' ')}
                           .join('\t');
  f.write(line.toUtf8() + '\n');
}

void watch(const WriteSeen& w) {
  // Only the program's writes: a connection a test opens for another workstation's plain
  // statements is no thread's shared one.
  if (w.checked || w.unshown || !w.shared) return;
  QMutexLocker l(&g_lock);
  if (g_notProgram.contains(w.db)) return;
  if (!g_censusDir.isEmpty()) {
    census(w);
    return;
  }
  // Outside a transaction no row is locked for a compare: the check needs the save's transaction.
  if (!w.inTransaction) return;
  if (!tablesWindowsEdit().contains(w.table) || tablesStillUnchecked().contains(w.table)) return;
  g_unchecked << w.table + " | " + w.sql.simplified().left(200);
}

}  // namespace

const QStringList& tablesWindowsEdit() {
  static const QStringList tables = {
      // The agent master, the groups, the priority lists and the holiday list (a set written
      // back whole).
      "circ_agmaster", "circ_agdetails", "circ_ag_det", "agentgroup", "agentgroupdetails", "productgroup",
      "productgroupdetails", "circ_area", "circ_droppingpoint", "holiday_master",
      // The other masters and registers, the users and their groups.
      "circ_amd_reason", "accountheads", "productmaster", "circ_vehiclemaster", "circ_edition", "copytypemaster",
      "surveytype", "districtmaster", "thalukmaster", "panchayathmaster", "circ_pauseprofile", "fieldpromoter",
      "fieldinspector", "circ_subscribermaster", "circ_survey", "circ_wellwisher", "circ_resassociation",
      "circ_shakha", "circ_event", "circ_union", "circ_shakhamaster", "userdetails", "usergroups",
      // Schemes and deals, free copies, sponsors' deals and other-sales orders.
      "circ_schememaster", "circ_schemedetails", "circ_schemedet", "circ_yq", "circ_yqtrans", "circ_freedet",
      "circ_sponsor", "circ_jx",
      // Receipts, post-dated cheques, general receipts and journals.
      "circ_receipt", "circ_receiptmaster", "circ_pdc", "circ_pdcmaster", "circ_genreceipt", "acc_genreceipt",
      "circ_journalentry",
      // Returns of unsold copies; the saved special commission rows (edited and finalised).
      "circ_return", "circ_spl_comm",
      // The dated changes of copies (their one writer takes what the window showed), and the
      // staged week-day and specific-date changes.
      "amendment", "auto_amendment", "spec_amendment"};
  return tables;
}

const QStringList& tablesStillUnchecked() {
  // Every table windows edit is watched now; one whose store does not take the shown record yet
  // is named here until it does.
  static const QStringList tables;
  return tables;
}

void watchShownWrites() {
  static const bool once = [] {
    g_censusDir = qEnvironmentVariable("CIRC_SHOWN_CENSUS");
    if (!g_censusDir.isEmpty()) QDir().mkpath(g_censusDir);
    setWriteWatch(&watch);
    return true;
  }();
  Q_UNUSED(once);
}

QStringList takeUncheckedWrites() {
  QMutexLocker l(&g_lock);
  return std::exchange(g_unchecked, {});
}

void notTheProgram(const Db& db) {
  QMutexLocker l(&g_lock);
  g_notProgram.insert(&db);
}

void theProgramAgain(const Db& db) {
  QMutexLocker l(&g_lock);
  g_notProgram.remove(&db);
}

}  // namespace circ::test
