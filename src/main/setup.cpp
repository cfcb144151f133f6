// Creates the schemas of a local installation and its starting data: a unit, the default
// circulation year, the accounts years, the version row, the products, the starting rows of
// the year schema (number series, journal heads, area groups, demo regions), the chart of
// accounts, a demo bank, the settings the bill runs read and one user whose password is made
// up here and printed once. On an installation set up before it adds a working unit, sets up a
// further workstation, and adds, re-passwords, disables and unlocks users.
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

#include "app/core/StartingData.h"
#include "app/core/Users.h"
#include "app/core/Startup.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Password.h"
#include "common/core/Registry.h"
#include "common/core/SchemaLoader.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"

using namespace circ;

namespace {
QString makePassword() {
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
  QString out;
  for (int i = 0; i < 12; ++i) out += QChar(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
  return out;
}

// The server the tool's commands reach on an installation set up before: this workstation's, or
// this computer when the workstation has none yet. In the master schema; no schema is created,
// so the program's own database user may run them.
void openInstallation(Db& db) {
  QString server = Registry::get("ServerIp", "ServerIP").trimmed();
  if (server.isEmpty()) server = QStringLiteral("127.0.0.1");
  ConnectParams p = connectParamsFor(server);
  p.database = Config::masterSchema();
  p.timeoutSeconds = 10;
  db.open(p);
  WorkingContext& c = ctx();
  c.MasterDb = Config::masterSchema();
  c.FinDb = c.FinDb2 = Config::defaultSchema();
  c.UserId = QStringLiteral("1");  // the administrator acts
}

// `--add-unit CODE NAME`: the unit and its rows, on the installation's schemas as they stand.
int addUnit(const QStringList& args, QTextStream& out, QTextStream& err) {
  const int i = args.indexOf("--add-unit");
  if (i + 2 >= args.size()) {
    err << "usage: circulation-setup --add-unit CODE NAME\n";
    return 2;
  }
  const QString code = args.at(i + 1), name = args.at(i + 2);
  try {
    Db db("setup");
    openInstallation(db);
    Transaction t(db);
    const QString refused = addWorkingUnit(db, Config::masterSchema(), Config::defaultSchema(), code, name);
    if (!refused.isEmpty()) {
      err << refused << "\n";
      return 2;
    }
    t.commit();
  } catch (const DbError& e) {
    err << "Set-up failed: " << e.text() << "\n";
    return 1;
  }
  out << "The unit " << code << " is ready; the user 'admin' works in it after Tools > Change Unit.\n";
  return 0;
}

// One line typed on the terminal without its echo, or read from stdin when it is no terminal.
bool readLine(const QString& prompt, QString* line) {
  const bool terminal = isatty(STDIN_FILENO);
  termios before{};
  if (terminal) {
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    tcgetattr(STDIN_FILENO, &before);
    termios quiet = before;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  QByteArray text;
  bool any = false;
  for (int ch; (ch = std::fgetc(stdin)) != EOF;) {
    any = true;
    if (ch == '\n') break;
    text += char(ch);
  }
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    std::fputs("\n", stderr);
  }
  if (text.endsWith('\r')) text.chop(1);
  *line = QString::fromLocal8Bit(text);
  return any;
}

// A password, never from the command line: asked twice on the terminal, or one line of stdin
// (a script's or a test's) when stdin is no terminal.
bool readPassword(const QString& user, QString* password, QTextStream& err) {
  if (!readLine(QStringLiteral("Password for %1: ").arg(user), password)) {
    err << "No password was given; nothing was changed.\n";
    return false;
  }
  if (!isatty(STDIN_FILENO)) return true;
  QString again;
  if (!readLine(QStringLiteral("The password again: "), &again) || again != *password) {
    err << "The two passwords differ; nothing was changed.\n";
    return false;
  }
  return true;
}

// The value after `option` in the arguments (empty when it is not given).
QString option(const QStringList& args, const QString& name) {
  const int i = args.indexOf(name);
  return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// `--add-user NAME --group CODE [--group-name NAME] --units UNIT[,UNIT...] [--call-centre]`,
// `--set-password NAME`, `--disable-user NAME`, `--unlock-user NAME`: the rows the login reads.
int userCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString command = args.value(1), name = args.value(2).trimmed();
  if (name.isEmpty() || name.startsWith("--")) {
    err << "usage: circulation-setup " << command << " NAME"
        << (command == "--add-user" ? " --group CODE [--group-name NAME] --units UNIT[,UNIT...] [--call-centre]" : "")
        << "\n";
    return 2;
  }
  if (sodium_init() < 0) return 1;
  QString password;
  const bool asksPassword = command == "--add-user" || command == "--set-password";
  if (asksPassword && !readPassword(name, &password, err)) return 2;
  try {
    Db db("setup");
    openInstallation(db);
    QString refused;
    if (command == "--add-user") {
      SiteUser u;
      u.name = name;
      u.groupCode = option(args, "--group").trimmed();
      u.groupName = option(args, "--group-name");
      for (const QString& unit : option(args, "--units").split(',', Qt::SkipEmptyParts)) u.units << unit.trimmed();
      u.callCentre = args.contains("--call-centre");
      int id = 0;
      refused =
          addSiteUser(db, WorkingYear::current(), WorkSession::current(), Config::defaultSchema(), u, password, &id);
      if (refused.isEmpty())
        out << "The user " << name << " (user id " << id << ", group " << u.groupCode << ") signs in to "
            << u.units.join(", ") << ".\n";
    } else if (command == "--set-password") {
      refused = setUserPassword(db, WorkingYear::current(), WorkSession::current(), name, password);
      if (refused.isEmpty()) out << "The password of " << name << " is set.\n";
    } else if (command == "--disable-user") {
      refused = disableUser(db, WorkingYear::current(), WorkSession::current(), name);
      if (refused.isEmpty()) out << "The user " << name << " no longer signs in.\n";
    } else {
      refused = unlockUser(db, WorkingYear::current(), name);
      if (refused.isEmpty()) out << "The user " << name << " may try a password again at once.\n";
    }
    if (!refused.isEmpty()) {
      err << refused.trimmed() << "\n";
      return 2;
    }
  } catch (const DbError& e) {
    err << "Set-up failed: " << e.text() << "\n";
    return 1;
  }
  return 0;
}

// `--return-amounts CODE AMOUNT [SALE_RETURN_AMOUNT]`: the amounts a product's returned copies are
// credited at, on the installation as it stands.
int setReturnAmounts(const QStringList& args, QTextStream& out, QTextStream& err) {
  const int i = args.indexOf("--return-amounts");
  if (i + 2 >= args.size() || i + 4 < args.size()) {
    err << "usage: circulation-setup --return-amounts PRODUCT AMOUNT [SALE_RETURN_AMOUNT]\n";
    return 2;
  }
  const QString code = args.at(i + 1);
  try {
    Db db("setup");
    openInstallation(db);
    QString amounts;
    const QString refused =
        writeReturnAmounts(db, Config::defaultSchema(), code, args.at(i + 2), args.value(i + 3, args.at(i + 2)), &amounts);
    if (!refused.isEmpty()) {
      err << refused << "\n";
      return 2;
    }
    out << "The returned copies of " << code << " are credited at " << amounts << " from the next bill on.\n";
  } catch (const DbError& e) {
    err << "Set-up failed: " << e.text() << "\n";
    return 1;
  }
  return 0;
}

// `--workstation SERVER`: this system user's workstation of the installation: the server's
// address and the receipt slips' settings in its own store, then a connection tried.
int setUpWorkstation(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString server = args.value(2).trimmed();
  if (args.size() != 3 || server.isEmpty()) {
    err << "usage: circulation-setup --workstation SERVER\n";
    return 2;
  }
  const bool address = Registry::set("ServerIp", "ServerIP", server);
  bool slips = false;
  Registry::writeSlipDefaults(&slips);
  if (!address || !slips) {
    err << "This workstation's settings cannot be written to " << Registry::file()
        << " by this system user, so it is not set up: let the user write that file and its folder.\n";
    return 1;
  }
  out << "This workstation's settings are in " << Registry::file() << ": the server " << server << ".\n";
  try {
    Db db("setup");
    ConnectParams p = connectParamsFor(server);
    p.timeoutSeconds = 10;
    db.open(p);
  } catch (const DbError& e) {
    err << "The server " << server << " does not take this installation's connection yet: " << e.text() << "\n";
    return 1;
  }
  out << "The server answers: start the program with this configuration.\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (!Config::load()) {
    err << "circulation-setup: the configuration is refused: " << Config::problem() << "\n";
    return 1;
  }
  // A setting typed wrong is named wherever the files are read, the scripts' readings included:
  // the configuration's, then this workstation's.
  for (const QString& unknown : Config::unknownKeys() + Registry::unknownKeys())
    err << "circulation-setup: " << unknown << "\n";
  err.flush();
  // Scripts read the configuration through the program, as the program reads it.
  if (args.value(1) == "--value" && (args.size() == 3 || args.size() == 4)) {
    out << Config::value(args[2], args.value(3)) << "\n";
    return 0;
  }
  if (args.value(1) == "--registry-file" && args.size() == 2) {
    out << Registry::file() << "\n";
    return 0;
  }
  if (args.value(1) == "--adopt-shared-store" && args.size() == 2) {
    bool copied = false;
    QString problem;
    if (!Registry::adoptSharedStore(&copied, &problem)) {
      err << "circulation-setup: " << problem << "\n";
      return 1;
    }
    if (copied)
      out << "The workstation settings of " << Registry::sharedFile() << " are kept for this installation in "
          << Registry::file() << " from now on.\n";
    return 0;
  }
  if (args.contains("--add-unit")) return addUnit(args, out, err);
  for (const char* command : {"--add-user", "--set-password", "--disable-user", "--unlock-user"})
    if (args.value(1) == command) return userCommand(args, out, err);
  if (args.value(1) == "--workstation") return setUpWorkstation(args, out, err);
  if (args.contains("--return-amounts")) return setReturnAmounts(args, out, err);
  const int i = args.indexOf("--db-dir");
  if (i < 0 || i + 1 >= args.size()) {
    err << "usage: circulation-setup --db-dir DIR | --add-unit CODE NAME | --workstation SERVER |"
           " --add-user NAME --group CODE [--group-name NAME] --units UNIT[,UNIT...] [--call-centre] |"
           " --set-password NAME | --disable-user NAME | --unlock-user NAME |"
           " --return-amounts PRODUCT AMOUNT [SALE_RETURN_AMOUNT] |"
           " --value SECTION/KEY [DEFAULT] | --registry-file | --adopt-shared-store\n";
    return 2;
  }
  const QString dbDir = args.at(i + 1);
  if (sodium_init() < 0) return 1;

  try {
    Db db("setup");
    ConnectParams p = connectParamsFor("127.0.0.1");
    p.database = "mysql";
    p.timeoutSeconds = 10;
    db.open(p);

    const QString master = Config::masterSchema();
    const QString circ = Config::defaultSchema();
    const QDate today = QDate::currentDate();
    const int startYear = today.month() >= 4 ? today.year() : today.year() - 1;
    const QString acc = "accs_" + QString::number(startYear % 100).rightJustified(2, '0') + "_" +
                        QString::number((startYear + 1) % 100).rightJustified(2, '0');
    const QString accPrev = "accs_" + QString::number((startYear - 1) % 100).rightJustified(2, '0') + "_" +
                            QString::number(startYear % 100).rightJustified(2, '0');

    loadSchema(db, dbDir, "master", master);
    loadSchema(db, dbDir, "circulation", circ);
    // Amendments written before copy spans were kept get theirs now.
    rebuildMissingCopySpans(db, circ);
    loadSchema(db, dbDir, "accounts", acc);
    loadSchema(db, dbDir, "accounts", accPrev);
    loadSchema(db, dbDir, "hr", Config::hrSchema());
    // The outside daily-bill system's table, for a demonstration installation.
    loadSchema(db, dbDir, "dailybill", Config::dailyBillSchema());
    // The call-centre application's call records, for a demonstration installation.
    loadSchema(db, dbDir, "crm", Config::crmSchema());

    const QDate from(startYear, 4, 1), to(startYear + 1, 3, 31);
    Transaction t(db);
    const QString m = ident(master);
    const QString c = ident(circ);
    db.exec("INSERT IGNORE INTO " + m + ".unitmaster (unit_code, unit_name, unit_priority) VALUES (?, ?, 1)",
            {"DOZ", "Head Office"});
    db.exec("INSERT IGNORE INTO " + m + ".usergroups (unit_code, user_group_code, user_group_name) VALUES (?, ?, ?)",
            {"DOZ", "1", "Administrators"});
    db.exec("INSERT IGNORE INTO " + m + ".ac_fin_year (ac_db_name, ac_from_date, ac_to_date, ac_period, ac_default) "
            "VALUES (?, ?, ?, ?, 1), (?, ?, ?, ?, 0)",
            {acc, from, to, QString("%1-%2").arg(startYear).arg(startYear + 1), accPrev, from.addYears(-1),
             to.addYears(-1), QString("%1-%2").arg(startYear - 1).arg(startYear)});
    db.exec("INSERT IGNORE INTO " + c + ".versionmaster (pack_code, version_code) VALUES ('circ', ?)", {kAppVersion});
    if (db.scalar("SELECT COUNT(*) FROM " + c + ".ac_fin_year").toInt() == 0)
      db.exec("INSERT INTO " + c + ".ac_fin_year (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default) "
              "VALUES ('DOZ', ?, ?, ?, ?, 1)",
              {QString("%1-%2").arg(startYear).arg(startYear + 1), from, to, circ});
    // A returned copy is credited at what it was billed for on the agent master's default terms
    // (27 % off the daily, 2.70 a copy off the evening paper, 25 % off the others); a site sets
    // its own with --return-amounts.
    db.exec("INSERT IGNORE INTO " + c + ".productmaster (product_code, product_name, product_bill_cycle, "
            "product_priority, product_rate, product_ret_amt, product_sal_ret_amt) VALUES "
            "('ZAV', 'Daily', 1, 1, 6.00, 4.38, 4.38), ('BRV', 'Brivo', 1, 2, 4.00, 1.30, 1.30), "
            "('WKLY', 'Weekly', 0, 3, 15.00, 11.25, 11.25)");
    writeStartingData(db, circ, "DOZ");
    // The weekly paper is billed by proforma, on each Sunday of the year.
    db.exec("UPDATE " + c + ".productmaster SET product_proforma = 1 WHERE product_code = 'WKLY'");
    {
      QVariantList days;
      QString marks;
      for (QDate d = from.addDays(7 - from.dayOfWeek()); d <= to; d = d.addDays(7)) {
        days << d;
        marks += QString(marks.isEmpty() ? "" : ", ") + "('WKLY', ?)";
      }
      db.exec("INSERT IGNORE INTO " + c + ".circ_monthlybilldate (product_code, bill_date) VALUES " + marks, days);
    }
    // What every window needs to save its first record: a number series of every kind for each
    // product and unit, the journal heads the program books, the chart of accounts of this
    // year and the year before, and a bank.
    writeNumberSeries(db, circ, master);
    writeJournalHeads(db, circ, "DOZ");
    writeAccountHeads(db, acc, circ);
    writeAccountHeads(db, accPrev, circ);
    writeDemoBank(db, master);
    writeBillSettings(db, circ);
    // The payment modes; a receipt stores the position of its mode in this list.
    db.exec("INSERT IGNORE INTO " + m + ".paymenttype (payment_code, payment_name) VALUES ('01', 'Cash'),"
            " ('02', 'Cheque'), ('03', 'DD'), ('04', 'Card')");
    QString password;
    if (db.scalar("SELECT COUNT(*) FROM " + m + ".userdetails").toInt() == 0) {
      password = makePassword();
      db.exec("INSERT INTO " + m + ".userdetails (user_id, user_name, user_password, user_group_code, unit_code, "
              "user_login_circ, user_login_crm) VALUES (1, 'admin', ?, '1', 'DOZ', 1, 1)",
              {hashPassword(password)});
      db.exec("INSERT IGNORE INTO " + m + ".unitaccess (user_id, unit_code) VALUES (1, 'DOZ')");
    }
    t.commit();
    if (Registry::get("ServerIp", "ServerIP").isEmpty()) Registry::set("ServerIp", "ServerIP", "127.0.0.1");
    // The receipt slips print on the first day: one copy, no extra feed.
    Registry::writeSlipDefaults();
    // Made now, not at the first print or export, so that the administrator can give it to the
    // users of further workstations.
    Config::dataFolder();
    if (!password.isEmpty()) {
      out << "\nThe local database is ready. Log in as user 'admin' with the password\n\n    " << password
          << "\n\nIt is shown only this once.\n\n";
    }
  } catch (const DbError& e) {
    err << "Set-up failed: " << e.text() << "\n";
    return 1;
  }
  return 0;
}
