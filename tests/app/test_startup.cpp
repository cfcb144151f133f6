/*
 * Runs the program's start against a real test database and checks what it leaves behind: the
 * working context, the recorded version, the messages shown and the address opened. Each test
 * begins with a set-up that starts cleanly, changes settings or rows, and then calls start(),
 * which hands a new connection to runStartup. The result is read from the return value, from ctx()
 * and from the messages that plat() collects. Settings and context are shared state, so a test
 * that tries several cases resets the context and clears the messages before each of them, and
 * must do so before it arranges the case.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/core/Startup.h"
#include "common/core/Config.h"
#include "common/core/Registry.h"
#include "support/DbTest.h"
#include "support/LimitedUser.h"
#include "support/OwnServer.h"

using namespace circ;

namespace {
// The trailing blanks and the doubled dots belong to the expected text. The tests compare whole
// strings, and the failure test also uses the length of the message to find where the cause
// begins.
const QString kFailed = "Connecting to the server failed.. Please Try again.. ";
const QString kInvalid = "Invalid Configuration.    ";
}  // namespace

// Holds a set-up from which the start reaches Ready, so that a test has to alter just the one
// setting or row it is about.
class Startup : public test::DbTest {
 protected:
  void SetUp() override {
    // The base goes first because the lines below already use its connections and schema names.
    test::DbTest::SetUp();
    resetContext();
    Registry::set("ServerIp", "ServerIP", "127.0.0.1");
    // The loopback address is in this list, so VersionCheck expects an outdated program to open
    // the local update address set on the next line.
    Config::setValue("network/local_servers", "127.0.0.1,10.1.1.1");
    Config::setValue("network/local_update_url", "http://updates.local/circ");
    // Two years, of which the second alone carries the default flag. Its schema is bound to the
    // test's own one, which is why the tests expect FinDb to equal circDb.
    db().exec("INSERT INTO ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default) VALUES "
              "('DOZ', '2011-2012', '2011-04-01', '2012-03-31', 'circulation1112', 0),"
              "('DOZ', '2012-2013', '2012-04-01', '2013-03-31', ?, 1)",
              {circDb});
    // The accounts years are in a table of the same name in the master schema, hence the qualified
    // name. This default year begins on 1 April 2013, so a year counts as the previous one when it
    // ends on 31 March 2013.
    admin().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") +
                 " (ac_db_name, ac_from_date, ac_to_date, ac_default) VALUES "
                 "('accs_13_14', '2013-04-01', '2014-03-31', 1)");
  }
  // The start gets a connection of its own, apart from db(), which the tests use to prepare rows.
  // It is kept in a member so that it outlives the call while the test looks at the results.
  StartupResult start() {
    fresh = std::make_unique<Db>("startup_" + suffix);
    return runStartup(*fresh, ctx());
  }
  std::unique_ptr<Db> fresh;
};

TEST_F(Startup, ReadsTheDefaultYearsAndRecordsTheVersion) {
  // On a failure the messages shown are printed, since the return value alone does not tell why
  // the start ended.
  ASSERT_EQ(start(), StartupResult::Ready) << plat().texts().join("|").toStdString();
  const WorkingContext& c = ctx();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_TRUE(c.ServerConnected);
  EXPECT_EQ(Registry::get("Version", "VersionCode"), "V13.1");
  EXPECT_EQ(c.FinDb, circDb);
  // Right after the start both schema names are the same. Changing the financial year later moves
  // FinDb and leaves FinDb2 where it was.
  EXPECT_EQ(c.FinDb2, circDb);
  EXPECT_EQ(c.FinFrom, QDate(2012, 4, 1));
  EXPECT_EQ(c.FinTo, QDate(2013, 3, 31));
  EXPECT_EQ(c.FinPeriod, "2012-2013");
  EXPECT_TRUE(c.FinDefault);
  EXPECT_EQ(c.AccDb, "accs_13_14");
  EXPECT_EQ(c.AccFrom, QDate(2013, 4, 1));
  // Derived from the start of the accounts year: 1 April 2013 less one day.
  EXPECT_EQ(c.AccPrevTo, QDate(2013, 3, 31));
  EXPECT_EQ(c.AccPrevDb, "");  // no year ends the day before
}

TEST_F(Startup, PreviousAccountsYearAndTwoDefaultYears) {
  // This year ends on 31 March 2013, the day before the default accounts year begins, so its
  // schema is expected as AccPrevDb although its flag is 0.
  admin().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") +
               " (ac_db_name, ac_from_date, ac_to_date, ac_default) VALUES ('accs_12_13', '2012-04-01', '2013-03-31', 0)");
  // A second row flagged as default, beside the one from the set-up.
  db().exec("INSERT INTO ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default) "
            "VALUES ('DOZ', 'later', '2013-04-01', '2014-03-31', 'circulation1314', 1)");
  ASSERT_EQ(start(), StartupResult::Ready);
  EXPECT_EQ(ctx().AccPrevDb, "accs_12_13");
  // The last default row read wins.
  EXPECT_EQ(ctx().FinDb, "circulation1314");
  EXPECT_EQ(ctx().FinPeriod, "later");
}

TEST_F(Startup, VersionCheck) {
  // A missing row or a null version lets the program start. A version that differs ends it, even
  // where just the letter case does, as with v13.1 against V13.1.
  struct Case {
    const char* name;
    QVariant version;  // invalid: no "circ" row
    QString server;
    bool ends;
    bool opensUpdate;
  } cases[] = {
      {"no circ row", QVariant(), "127.0.0.1", false, false},
      {"same version", "V13.1", "127.0.0.1", false, false},
      {"null version", QVariant(QMetaType::fromType<QString>()), "127.0.0.1", false, false},
      {"letter case differs", "v13.1", "127.0.0.1", true, true},
      {"older version", "V13.0", "127.0.0.1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is rebuilt for each case. The row for 'other' is there each time, so the check has
    // to look for the row named circ instead of taking whatever the table holds.
    db().exec("DELETE FROM versionmaster");
    db().exec("INSERT INTO versionmaster VALUES ('other', 'V1')");
    // A QVariant that holds a null string is still valid, so the null case does insert a row, with
    // NULL in it. A default QVariant is not valid and leaves the row out.
    if (c.version.isValid()) db().exec("INSERT INTO versionmaster VALUES ('circ', ?)", {c.version});
    // Messages and opened addresses pile up from one case to the next, so both are emptied before
    // the counts below are taken.
    plat().clear();
    plat().opened.clear();
    resetContext();
    Registry::set("ServerIp", "ServerIP", c.server);
    EXPECT_EQ(start(), c.ends ? StartupResult::Ended : StartupResult::Ready);
    if (c.ends) {
      // An ASSERT, because the checks below index the first message and must not run when there is
      // none.
      ASSERT_EQ(plat().messages.size(), 1u);
      EXPECT_EQ(plat().lastText(),
                "You are Currently using  Version [V13.1].\r\n\r\nTo Download Latest Update, Please Click 'OK' .");
      EXPECT_EQ(plat().messages[0].icon, Icon::Information);
    } else {
      EXPECT_TRUE(plat().messages.empty());
    }
    EXPECT_EQ(plat().opened, c.opensUpdate ? QStringList{"http://updates.local/circ"} : QStringList{});
  }
}

TEST_F(Startup, CredentialPairFollowsTheAddressAsWritten) {
  // The remote pair gets names of its own, so that the user in the parameters shows which pair was
  // chosen.
  Config::setValue("database/remote_user", "remote_u");
  Config::setValue("database/remote_password", "remote_p");
  const ConnectParams loop = connectParamsFor("127.0.0.1");
  EXPECT_EQ(loop.user, Config::loopbackUser());
  EXPECT_EQ(loop.database, circDb);
  EXPECT_EQ(loop.timeoutSeconds, 5);
  // The pair is chosen by the text of the address, not by where it leads: "localhost" and a
  // loopback address with an extra zero get the remote pair.
  for (const char* other : {"localhost", "127.0.0.01", "db.example"}) EXPECT_EQ(connectParamsFor(other).user, "remote_u");
  // The first 32 characters end right after "SERVER=", so the address that follows is not part of
  // this comparison.
  EXPECT_EQ(connectionString(loop).left(32), "DRIVER={MariaDB Unicode};SERVER=");
  EXPECT_TRUE(connectionString(loop).contains(";OPTION=3;Database=" + circDb));
}

TEST_F(Startup, FailuresEndWithTheirMessage) {
  // A connection that fails says so, then its cause: the server's refusals in the program's words,
  // anything else in the driver's.
  const QString refusedLogin = "The server refused the connection: it does not accept the configured user name or password.";
  // Each case damages one thing in arrange. A cause of "?" accepts whatever text follows as long
  // as it is not blank; another non-empty cause must match the beginning of that text.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;
    QString cause;  // a part of the cause that follows the message; empty: the message alone
  } cases[] = {
      {"host name takes the other pair, refused", [] { Registry::set("ServerIp", "ServerIP", "localhost"); }, kFailed, "?"},
      {"no server address", [] { Registry::set("ServerIp", "ServerIP", ""); }, kFailed, "?"},
      {"nothing listens on the port", [] { Config::setValue("database/port", 1); }, kFailed, "?"},
      {"wrong password", [] { Config::setValue("database/loopback_password", "not-it"); }, kFailed, refusedLogin},
      {"missing table after connecting", [this] { db().exec("DROP TABLE versionmaster"); }, kInvalid, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the case changes them and put back after it. Otherwise the port 1 of one case
    // would still be set in the next, and the wrong password would never reach a server.
    const auto port = Config::serverPort();
    const auto pw = Config::loopbackPassword();
    resetContext();
    plat().clear();
    // A good address first, then the change: arrange() may replace this very value, so the order
    // matters.
    Registry::set("ServerIp", "ServerIP", "127.0.0.1");
    c.arrange();
    EXPECT_EQ(start(), StartupResult::Ended);
    ASSERT_EQ(plat().messages.size(), 1u);
    const QString said = plat().lastText();
    if (c.cause.isEmpty()) {
      EXPECT_EQ(said, c.message);
    } else {
      EXPECT_TRUE(said.startsWith(c.message + "\r\n\r\n")) << said.toStdString();
      // The 4 skips the two \r\n pairs between message and cause.
      const QString cause = said.mid(c.message.size() + 4);
      EXPECT_FALSE(cause.trimmed().isEmpty());
      if (c.cause != "?") {
        EXPECT_TRUE(cause.startsWith(c.cause)) << cause.toStdString();
      }
    }
    Config::setValue("database/port", port);
    Config::setValue("database/loopback_password", pw);
  }
}

// The cluster's nodes listed in the configuration are the workstation's other servers, its own
// left out, each at its own port (or the configured one) with the credential pair of its address.
TEST_F(Startup, TheClustersOtherListedNodesComeWithTheirPortsAndPairs) {
  Config::setValue("database/remote_user", "remote_u");
  Config::setValue("database/remote_password", "remote_p");
  // The port for entries that name none, and also the port of the workstation's own server when it
  // is compared with the list.
  Config::setValue("database/port", "3306");
  // The list mixes the forms an entry can take: with and without a port, with a blank after the
  // comma, and an IPv6 address. The last has several colons, and its final "1" must not be taken
  // for a port, so it is expected whole with port 3306.
  Config::setValue("database/servers", "10.0.0.11, 10.0.0.12:3307,127.0.0.1,10.0.0.13:3306, fe80::1");
  // The fourth entry is this server, written with its port 3306, so it drops out and four of the
  // five remain.
  const ConnectParams p = connectParamsFor("10.0.0.13");
  QStringList others;
  for (const OtherServer& o : p.otherServers) others << QString("%1 %2 %3").arg(o.server).arg(o.port).arg(o.user);
  // The order of the setting is kept. The second entry has its own 3307, and the loopback entry
  // gets the loopback user while the others get the remote one.
  EXPECT_EQ(others, (QStringList{"10.0.0.11 3306 remote_u", "10.0.0.12 3307 remote_u",
                                 "127.0.0.1 3306 " + Config::loopbackUser(), "fe80::1 3306 remote_u"}));
  EXPECT_EQ(p.otherServers[2].password, Config::loopbackPassword());
  // An empty setting must give no servers at all, not one with an empty address.
  Config::setValue("database/servers", "");
  EXPECT_TRUE(connectParamsFor("10.0.0.13").otherServers.isEmpty());
}

// A server that has as many connections open as it allows this user refuses the login, and the
// message says so.
TEST_F(Startup, ALoginTheServerRefusesForTooManyConnectionsSaysSo) {
  // With a limit of one, the connection held below uses up all the user has, and the start's own
  // login is the second.
  const test::LimitedUser user(admin(), "lim_" + suffix, 1);
  const auto loopUser = Config::loopbackUser();
  const auto loopPassword = Config::loopbackPassword();
  // The start connects to the loopback address from the set-up, so it is the loopback pair that
  // must name the limited user.
  Config::setValue("database/loopback_user", user.name());
  Config::setValue("database/loopback_password", test::LimitedUser::password());
  Db held("held_" + suffix);
  held.open(connectParamsFor("127.0.0.1"));  // the one connection the user may have
  EXPECT_EQ(start(), StartupResult::Ended);
  EXPECT_EQ(plat().texts(),
            QStringList{kFailed + "\r\n\r\nThe server refused the connection: this user has as many connections open as "
                                  "the server allows it. Ask the administrator to allow the user more connections.   "});
  held.close();
  // The settings are shared with other tests, so the former pair goes back.
  Config::setValue("database/loopback_user", loopUser);
  Config::setValue("database/loopback_password", loopPassword);
}

// A server that has as many connections open as it allows anyone refuses the login, and the
// message says so (a server of its own, filled).
TEST_F(Startup, ALoginAFullServerRefusesSaysSo) {
  test::OwnServer server;
  ASSERT_TRUE(server.start()) << server.failure().toStdString();
  // A server of its own is needed because the limit set below holds for the whole server and would
  // shut out the other connections of the test database.
  const ConnectParams own = server.params();
  std::vector<std::unique_ptr<Db>> held;
  held.push_back(std::make_unique<Db>("full_0_" + suffix));
  held.back()->open(own);
  // The limit is lowered through the first connection, before the others are opened.
  held.back()->exec("SET GLOBAL max_connections = 10");
  // Ten and the one the server keeps beyond them for its administrators.
  for (int i = 1; i < 11; ++i) {
    // The first connection counts as well: with the ten from this loop there are eleven, which is
    // the limit of 10 and the one beyond it.
    held.push_back(std::make_unique<Db>(QString("full_%1_").arg(i) + suffix));
    held.back()->open(own);
  }
  // These four settings decide where a loopback login goes, so together they turn the start
  // towards the filled server.
  const QStringList keys{"database/port", "database/loopback_user", "database/loopback_password",
                         "database/default_schema"};
  QStringList before;
  // Kept in the order of keys, because the values are put back by index at the end.
  for (const QString& k : keys) before << Config::value(k);
  Config::setValue("database/port", QString::number(own.port));
  Config::setValue("database/loopback_user", own.user);
  Config::setValue("database/loopback_password", own.password);
  Config::setValue("database/default_schema", "own");
  EXPECT_EQ(start(), StartupResult::Ended);
  EXPECT_EQ(plat().texts(),
            QStringList{kFailed + "\r\n\r\nThe server refused the connection: it has as many connections open as it "
                                  "allows. Close a window that is working, or ask the administrator to allow the "
                                  "server more connections.   "});
  for (int i = 0; i < keys.size(); ++i) Config::setValue(keys[i], before[i]);
  // The connections are closed while their server still runs; it goes away at the end of the test.
  for (auto& d : held) d->close();
}

// A setting typed wrong is named at the start, with its line, and the program starts all the
// same with the settings it reads.
TEST_F(Startup, TheStartNamesTheSettingsItDoesNotRead) {
  // Differs from the real setting in its capital letter alone. Were it read as the port, the start
  // would try port 1 and fail, so reaching Ready also shows that it is left unused.
  Config::setValue("database/Port", "1");
  Config::setValue("print/timout", "5");
  ASSERT_EQ(start(), StartupResult::Ready) << plat().texts().join("|").toStdString();
  // Both wrong settings share one message, so the user has a single box to close.
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  const QStringList lines = plat().lastText().split("\r\n");
  // A heading, an empty line and one line for each of the two settings make four.
  ASSERT_EQ(lines.size(), 4) << plat().lastText().toStdString();
  EXPECT_EQ(lines[0], "The installation's configuration has settings the program does not read; they are left unused:");
  EXPECT_EQ(lines[1], "");
  // The line number itself is left open and just the text around it is compared.
  EXPECT_TRUE(lines[2].startsWith(Config::path() + ", line ")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(": \"Port\" of [database] is not a setting the program reads; did you mean \"port\"?"))
      << lines[2].toStdString();
  EXPECT_TRUE(lines[3].endsWith(": \"timout\" of [print] is not a setting the program reads; did you mean \"timeout\"?"))
      << lines[3].toStdString();
  EXPECT_TRUE(ctx().ServerConnected);
}

// A key of this workstation's settings typed wrong is named at the start with its file and line,
// after the configuration's, and the program starts with the keys it reads.
TEST_F(Startup, TheStartNamesTheWorkstationKeysItDoesNotRead) {
  Config::setValue("database/Port", "1");
  {
    // Written as raw text, since the message names line numbers and they must be known. Truncating
    // drops what the set-up stored, so the server address is written again. The block closes the
    // file before the start reads it.
    QFile f(Registry::file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[ServerIp]\nServerIP=127.0.0.1\n[Receipt]\nRecCout=1\n[receipt]\nRFWD=0\n");
  }
  ASSERT_EQ(start(), StartupResult::Ready) << plat().texts().join("|").toStdString();
  EXPECT_TRUE(ctx().ServerConnected);
  const QStringList configuration = Config::unknownKeys();
  // Checked by itself first, because its text then becomes part of the expected message below.
  ASSERT_EQ(configuration.size(), 1);
  EXPECT_TRUE(configuration[0].endsWith(": \"Port\" of [database] is not a setting the program reads; did you mean "
                                        "\"port\"?"));
  const QString at = Registry::file() + ", line ";
  EXPECT_EQ(plat().texts(),
            QStringList{"The installation's configuration has settings the program does not read; they are left "
                        "unused:\r\n\r\n" +
                        configuration[0] +
                        "\r\n\r\nThis workstation's settings have keys the program does not read; they are left "
                        "unused:\r\n\r\n" +
                        at + "4: \"RecCout\" of [Receipt] is not a setting the program reads; did you mean "
                             "\"RecCount\"?\r\n" +
                        at + "6: \"RFWD\" of [receipt] is not a setting the program reads there; it reads \"RFWD\" "
                             "in [RECEIPT]."});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
}

// A workstation whose settings hold no server address is told so and how to set it; the program
// does not go out to the driver's own default server under the system's user name.
TEST_F(Startup, AWorkstationWithoutAServerAddressIsToldHowToSetIt) {
  // An address of blanks counts as not set, just like an empty one.
  for (const QString address : {"", "  "}) {
    SCOPED_TRACE(address.toStdString());
    resetContext();
    plat().clear();
    Registry::set("ServerIp", "ServerIP", address);
    EXPECT_EQ(start(), StartupResult::Ended);
    EXPECT_FALSE(ctx().ServerConnected);
    EXPECT_EQ(plat().texts(),
              QStringList{kFailed + "\r\n\r\nThis workstation has no server address: the setting ServerIp/ServerIP of " +
                          Registry::file() +
                          " is not set for this system user. Set it with\r\n\r\n    CIRCULATION_CONFIG=" +
                          Config::path() +
                          " circulation-setup --workstation SERVER\r\n\r\n(the server's address; 127.0.0.1 when it "
                          "runs on this computer), or ask the administrator.   "});
  }
}

// A rights file others may write is named at the start, with the reason, and the program starts.
TEST_F(Startup, TheStartSaysWhyTheRightsFileIsNotRead) {
  const QString file = tmp.filePath("rights.ini");
  {
    // The block closes the file, so its content is on disk before the permissions change and the
    // start looks at it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[rights]\nfinalize_salary_chart=5\n");
  }
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
  // Rights are taken from the configuration in the other tests. That is turned off here so that
  // the named file is the one in question.
  Config::readRightsFromConfiguration(false);
  Config::useRightsFile(file);
  const StartupResult r = start();
  // Fetched before the two settings go back, while it still speaks of this file. The ASSERTs come
  // after the restoring, so a failing one cannot leave the shared settings pointing here.
  const QString problem = Config::rightsProblem();
  Config::useRightsFile({});
  Config::readRightsFromConfiguration(true);
  ASSERT_EQ(r, StartupResult::Ready);
  ASSERT_FALSE(problem.isEmpty());
  EXPECT_TRUE(problem.startsWith("The rights file " + file + " is not read: ")) << problem.toStdString();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().lastText(), problem);
  // Critical, where settings that are merely unknown give an Information box.
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
}
