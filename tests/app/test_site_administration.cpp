// A site's administrator on a new installation, with the README and the set-up tool alone: a
// second workstation of another system user, clerks added, given a new password and disabled
// without SQL, and a working unit's bill reached from the head office. Each user signs in
// through the login window as a clerk does.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

#include "NewInstallationFixture.h"
#include "app/ui/frmLogin.h"
#include "app/ui/frmMain.h"
#include "common/core/Password.h"
#include "common/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class SiteAdministration : public NewInstallation {
 protected:
  void TearDown() override {
    if (frmMain::instance()) delete frmMain::instance();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmProductList") delete w;
    NewInstallation::TearDown();
  }
  QStringList shown() {
    const QStringList out = plat.texts();
    plat.clear();
    return out;
  }
  // The user signs in through the login window of a program just started; what the login said.
  QStringList signIn(const QString& user, const QString& password) {
    if (!started) {
      // What the start left before anyone signed in.
      const WorkingContext c = ctx();
      started.emplace();
      for (auto field : {&WorkingContext::MasterDb, &WorkingContext::HrDb, &WorkingContext::CrmDb,
                         &WorkingContext::DailyBillDb, &WorkingContext::AppVersion, &WorkingContext::ServerAddress,
                         &WorkingContext::FinDb, &WorkingContext::FinDb2, &WorkingContext::FinPeriod,
                         &WorkingContext::AccDb, &WorkingContext::AccPrevDb})
        (*started).*field = c.*field;
      started->FinFrom = c.FinFrom;
      started->FinTo = c.FinTo;
      started->FinDefault = c.FinDefault;
      started->AccFrom = c.AccFrom;
      started->AccPrevTo = c.AccPrevTo;
      started->ServerConnected = c.ServerConnected;
    }
    ctx() = *started;
    plat.clear();
    frmLogin w;
    w.show();
    w.TxtUserName->setText(user);
    w.TxtPassword->setText(password);
    w.CmOk->click();
    return shown();
  }
  QStringList rows(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    QSqlQuery q = db->query(sql, params);
    while (q.next()) {
      QStringList cols;
      for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
      out << cols.join('|');
    }
    return out;
  }
  QString m() const { return Config::masterSchema(); }
  std::optional<WorkingContext> started;
};

}  // namespace

// Another system user on the same installation (the same configuration) has a workstation store
// of its own, without a server address: the program says so and how to set it, and the set-up
// tool's --workstation sets the workstation up, its receipt slips' settings included.
TEST_F(SiteAdministration, ASecondWorkstationIsToldItHasNoServerAddressAndIsSetUp) {
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  const QString adminPassword = "Admin pass 1";
  ASSERT_EQ(runSetUpTool({"--set-password", "admin"}, nullptr, adminPassword.toUtf8() + "\n"), 0);
  const QByteArray ownHome = qgetenv("XDG_CONFIG_HOME");
  const QString otherHome = tmp.filePath("other-user/.config");
  ASSERT_TRUE(QDir().mkpath(otherHome));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(otherHome));
  Registry::useFile({});
  const QString otherStore = Registry::file();
  EXPECT_TRUE(otherStore.startsWith(otherHome + "/Vennora/installations/")) << otherStore.toStdString();

  resetContext();
  Db other("DbConnection_other");
  EXPECT_EQ(runStartup(other, ctx()), StartupResult::Ended);
  EXPECT_FALSE(ctx().ServerConnected);
  const QStringList said = shown();
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].startsWith("Connecting to the server failed.. Please Try again.. \r\n\r\nThis workstation has no "
                                 "server address: the setting ServerIp/ServerIP of " +
                                 otherStore + " is not set for this system user."))
      << said[0].toStdString();
  EXPECT_TRUE(said[0].contains("CIRCULATION_CONFIG=" + ini + " circulation-setup --workstation SERVER"));

  QString out;
  // A settings file the user cannot write (here a folder stands in its place) sets up nothing,
  // and the tool says so rather than that the workstation is ready.
  ASSERT_TRUE(QFile::remove(otherStore));
  ASSERT_TRUE(QDir().mkpath(otherStore));
  EXPECT_EQ(runSetUpTool({"--workstation", "127.0.0.1"}, &out, {}, otherHome), 1);
  EXPECT_EQ(out, "This workstation's settings cannot be written to " + otherStore +
                     " by this system user, so it is not set up: let the user write that file and its folder.\n");
  ASSERT_TRUE(QDir(otherStore).removeRecursively());
  EXPECT_EQ(runSetUpTool({"--workstation", "127.0.0.1"}, &out, {}, otherHome), 0) << out.toStdString();
  EXPECT_EQ(out, "This workstation's settings are in " + otherStore +
                     ": the server 127.0.0.1.\nThe server answers: start the program with this configuration.\n");
  EXPECT_EQ(Registry::get("ServerIp", "ServerIP"), "127.0.0.1");
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "1");
  EXPECT_EQ(Registry::get("RECEIPT", "RFWD"), "0");
  // A server that does not take the connection is said so.
  EXPECT_EQ(runSetUpTool({"--workstation", "127.0.0.2"}, &out, {}, otherHome), 1);
  EXPECT_TRUE(out.contains("The server 127.0.0.2 does not take this installation's connection yet: "))
      << out.toStdString();
  ASSERT_EQ(runSetUpTool({"--workstation", "127.0.0.1"}, &out, {}, otherHome), 0);

  resetContext();
  EXPECT_EQ(runStartup(other, ctx()), StartupResult::Ready) << plat.lastText().toStdString();
  Db::setShared(&other);
  EXPECT_EQ(signIn("admin", adminPassword), QStringList{});
  EXPECT_EQ(ctx().UnitCode, "DOZ");
  Db::setShared(db.get());
  qputenv("XDG_CONFIG_HOME", ownHome);
  Registry::useFile({});
}

// The administrator adds a clerk with the set-up tool, the password typed (here fed on stdin,
// never on the command line), and the clerk signs in through the login window in the units
// given; a group of the product choice opens the choice. A new password replaces the old one,
// a disabled user is refused, and what cannot be stored is said with nothing written.
TEST_F(SiteAdministration, ClerksAreAddedGivenPasswordsAndDisabledWithTheSetUpTool) {
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  QString out;
  ASSERT_EQ(runSetUpTool({"--add-unit", "BRN", "Branch Office"}, &out), 0) << out.toStdString();
  ASSERT_EQ(runSetUpTool({"--add-user", "clerk", "--group", "5", "--group-name", "Clerks", "--units", "BRN"}, &out,
                         "Clerk pass 1\n"),
            0)
      << out.toStdString();
  EXPECT_EQ(out, "The user clerk (user id 2, group 5) signs in to BRN.\n");
  // The rows the login reads, and the group's code kept out of the unit's series of groups.
  EXPECT_EQ(rows("SELECT user_id, user_name, user_group_code, unit_code, user_login_circ, user_login_crm, user_type "
                 "FROM " + qualified(m(), "userdetails") + " WHERE user_name = 'clerk'"),
            QStringList{"2|clerk|5|BRN|1|0|0"});
  const QString stored =
      rows("SELECT user_password FROM " + qualified(m(), "userdetails") + " WHERE user_id = 2").value(0);
  EXPECT_TRUE(isHashedPassword(stored));
  EXPECT_FALSE(stored.contains("Clerk pass 1"));
  EXPECT_EQ(rows("SELECT unit_code FROM " + qualified(m(), "unitaccess") + " WHERE user_id = 2"), QStringList{"BRN"});
  EXPECT_EQ(rows("SELECT unit_code, user_group_name FROM " + qualified(m(), "usergroups") + " WHERE user_group_code = '5'"),
            QStringList{"BRN|Clerks"});
  EXPECT_EQ(rows("SELECT no_value FROM numbersetup WHERE no_id = 'GRP_BRN'"), QStringList{"6"});

  EXPECT_EQ(signIn("clerk", "Clerk pass 1"), QStringList{});
  ASSERT_NE(frmMain::instance(), nullptr);
  EXPECT_TRUE(frmMain::instance()->isVisible());
  EXPECT_EQ(ctx().UserId, "2");
  EXPECT_EQ(ctx().UnitCode, "BRN");
  EXPECT_EQ(ctx().UserGroupCode, "5");
  EXPECT_EQ(ctx().ProductCode, "ZAV");
  EXPECT_EQ(frmMain::instance()->panelText(3), "Work Group : Clerks");
  delete frmMain::instance();

  // A user of a group that chooses the product, in two units, who acts for the call centre.
  ASSERT_EQ(runSetUpTool({"--add-user", "sales", "--group", "3", "--group-name", "Sales", "--units", "BRN,DOZ",
                          "--call-centre"},
                         &out, "s3cret\n"),
            0)
      << out.toStdString();
  EXPECT_EQ(rows("SELECT unit_code FROM " + qualified(m(), "unitaccess") + " WHERE user_id = 3 ORDER BY unit_code"),
            (QStringList{"BRN", "DOZ"}));
  EXPECT_EQ(signIn("sales", "s3cret"), QStringList{});
  EXPECT_EQ(ctx().UnitCode, "DOZ");  // the unit of the first priority
  EXPECT_TRUE(ctx().CrmLogin);
  bool choice = false;
  for (QWidget* w : QApplication::topLevelWidgets()) choice |= w->objectName() == "frmProductList" && w->isVisible();
  EXPECT_TRUE(choice);

  // A new password: the old one no longer signs in, the new one does.
  ASSERT_EQ(runSetUpTool({"--set-password", "clerk"}, &out, "Clerk pass 2\n"), 0) << out.toStdString();
  EXPECT_EQ(out, "The password of clerk is set.\n");
  EXPECT_EQ(signIn("clerk", "Clerk pass 1"), QStringList{"Invalid Password.   "});
  EXPECT_EQ(signIn("clerk", "Clerk pass 2"), QStringList{});
  delete frmMain::instance();

  // Disabled: the password still matches, the login refuses.
  ASSERT_EQ(runSetUpTool({"--disable-user", "clerk"}, &out), 0) << out.toStdString();
  EXPECT_EQ(out, "The user clerk no longer signs in.\n");
  EXPECT_EQ(signIn("clerk", "Clerk pass 2"), QStringList{"Login Denied!.... Please Contact System Administrator.   "});

  // Refused, nothing written.
  const QStringList before = rows("SELECT user_id, user_name FROM " + qualified(m(), "userdetails") + " ORDER BY 1");
  struct Refusal {
    QStringList args;
    QByteArray typed;
    QString said;
  } refusals[] = {
      {{"--add-user", "clerk", "--group", "5", "--units", "BRN"}, "x\n", "User Already Exists.  May be in Other Units."},
      {{"--add-user", "other", "--group", "7", "--units", "BRN"}, "x\n",
       "There is no user group \"7\": name it (--group-name) to make it."},
      {{"--add-user", "other", "--group", "5", "--units", "NOPE"}, "x\n",
       "There is no unit \"NOPE\" that works with this program."},
      {{"--add-user", "other", "--group", "5"}, "x\n", "Name the units the user works in (--units)."},
      {{"--add-user", "other", "--group", "5", "--units", "BRN"}, "  \n", "A user needs a password."},
      {{"--add-user", "other", "--group", "5", "--units", "BRN"}, "", "No password was given; nothing was changed."},
      {{"--set-password", "nobody"}, "x\n", "There is no user \"nobody\"."},
      {{"--disable-user", "nobody"}, {}, "There is no user \"nobody\"."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.args.join(' ').toStdString());
    EXPECT_EQ(runSetUpTool(r.args, &out, r.typed), 2);
    EXPECT_EQ(out, r.said + "\n");
  }
  EXPECT_EQ(rows("SELECT user_id, user_name FROM " + qualified(m(), "userdetails") + " ORDER BY 1"), before);
}

// A unit's bill is run from the head office: the administrator signs in there (the unit set-up
// gives the administrator's access to each working unit), changes to the unit and opens Generate
// Bill from Administrative Tools; a clerk who signs in to the unit itself has no such menu.
TEST_F(SiteAdministration, AUnitsBillIsRunFromTheHeadOffice) {
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  QString out;
  ASSERT_EQ(runSetUpTool({"--add-unit", "BRN", "Branch Office"}, &out), 0) << out.toStdString();
  ASSERT_EQ(runSetUpTool({"--set-password", "admin"}, &out, "Admin pass 1\n"), 0) << out.toStdString();
  ASSERT_EQ(runSetUpTool({"--add-user", "clerk", "--group", "5", "--group-name", "Clerks", "--units", "BRN"}, &out,
                         "Clerk pass 1\n"),
            0);

  EXPECT_EQ(signIn("clerk", "Clerk pass 1"), QStringList{});
  ASSERT_NE(frmMain::instance(), nullptr);
  EXPECT_FALSE(frmMain::instance()->menu("mnuAdministrativeTools")->menuAction()->isVisible());
  delete frmMain::instance();

  EXPECT_EQ(signIn("admin", "Admin pass 1"), QStringList{});
  frmMain* main = frmMain::instance();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(ctx().UnitCode, "DOZ");
  EXPECT_TRUE(main->menu("mnuAdministrativeTools")->menuAction()->isVisible());
  // Tools > Change Unit, to the branch.
  main->action("mnuChangeUnit")->trigger();
  QWidget* sw = main->openForm("frmSwitch");
  ASSERT_NE(sw, nullptr);
  chooseUnit(sw, "BRN");
  ASSERT_EQ(ctx().UnitCode, "BRN");
  shown();
  EXPECT_TRUE(main->menu("mnuAdministrativeTools")->menuAction()->isVisible());
  main->action("mnuGenerateBill")->trigger();
  EXPECT_EQ(shown(), QStringList{});
  EXPECT_NE(main->openForm("frmGenerateBill"), nullptr);
}
