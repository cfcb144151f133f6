#pragma once
// Database access over the one shared connection: bound parameters only,
// errors as exceptions, schema names checked before they are spliced into SQL.
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QHash>
#include <QSet>
#include <QList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace circ {

class BuildControl;

class DbError : public std::runtime_error {
 public:
  // The kinds of refusal a site's server gives, each told in the program's words (ServerRefusals.cpp
  // holds the one table of them).
  enum class Refusal {
    None,                // the program's own error, or a refusal the table does not name
    RowsBusy,            // deadlock, lock wait that ended
    SameKey,             // a unique key another workstation stored at the same moment
    NodeNotReady,        // a cluster node not (yet) ready for work
    NodeCutOff,          // a cluster node that lost the rest of its cluster (the primary component)
    DiskFull,            // the server's disk has no room (errno 28)
    TableFull,           // a table (or the tablespace it lies in) can grow no further
    ServerConnections,   // as many connections open as the server allows
    UserConnections,     // as many connections open as the server allows the user
    LoginRefused,        // the user name or password
    StatementLimit,      // as many prepared statements as the server allows everyone
    ReadOnly,            // a server set read only
    ServerUnreachable,   // no connection could be made
    ConnectionLost,      // the connection went
    ValueRefused,        // a value its column cannot hold
    OlderSchema,         // a schema, table or column of an older (or missing) installation
  };

  // `code` is the server's error number (0 when the error is our own).
  explicit DbError(const QString& text, int code = 0) : DbError(text, text, code) {}
  // The server's refusal `code` as the user is told it: each kind of refusal a site meets in the
  // program's own words, which say what was stored (nothing), why and who can act; where the
  // administrator must act the server's own words follow below them. Any other in the server's.
  static DbError fromServer(const QString& serverText, int code);
  // No server could be reached (whatever the last one tried answered): the program's words, and
  // the driver's or server's `serverText` below them.
  // A node cut off from its cluster, known by asking the node: the server's own text kept as it said it.
  static DbError nodeCutOff(const QString& serverText, int code);
  static DbError serverNotReached(const QString& serverText, int code);
  const QString& text() const { return text_; }
  // The server's own words, for the few windows that show them in place of the program's.
  const QString& serverText() const { return serverText_; }
  int code() const { return code_; }
  Refusal refusal() const { return refusal_; }
  // A unique key refused the row: the caller shows its own duplicate message.
  bool isDuplicateKey() const { return code_ == 1062 || code_ == 1586; }
  // The server ended the transaction as a deadlock or a lock-wait time-out: running it
  // again from its start may succeed.
  bool isRetryable() const { return code_ == 1213 || code_ == 1205; }
  // A cluster node that is not (or no longer) ready for work, or cut off from the rest of its
  // cluster, refused the statement: nothing of it was stored, and another node may take it.
  bool isNodeNotReady() const {
    return code_ == kNodeNotReady || refusal_ == Refusal::NodeNotReady || refusal_ == Refusal::NodeCutOff;
  }
  // The server refused a statement for its limit of prepared statements.
  bool isStatementLimit() const { return code_ == kStatementLimit; }
  // The connection to the server is gone (restart, killed connection, idle time-out), or could not
  // be made.
  bool isConnectionLost() const;
  // The code of a cluster node's "WSREP has not yet prepared node for application use".
  static constexpr int kNodeNotReady = 1047;
  // "Can't create more than max_prepared_stmt_count statements".
  static constexpr int kStatementLimit = 1461;

 private:
  DbError(const QString& text, const QString& serverText, int code, Refusal refusal);
  DbError(const QString& text, const QString& serverText, int code);
  QString text_;
  QString serverText_;
  int code_ = 0;
  Refusal refusal_ = Refusal::None;
};

// Shown when the connection broke in the middle of a save: nothing of it was stored.
extern const QString kConnectionLostInSave;
// Shown when the answer to a save's commit was lost and the server could not be asked afterwards
// whether it had stored the save.
extern const QString kSaveInDoubt;
// Shown when the answer to a save's commit was lost but the server had stored it; %1 is the
// save's number in brackets (empty when it took none).
extern const QString kStoredThoughConnectionLost;
// Shown when the server did not answer a statement within the statement time-out (%1 seconds).
extern const QString kServerNotAnswering;
// The same, for a statement of a save (whose transaction the unanswered statement ended).
extern const QString kServerNotAnsweringInSave;
// Shown when the connection could not be opened again.
extern const QString kServerNotReached;
// Told once the server answers again about a save whose storing was in doubt (%1: its number).
extern const QString kDoubtfulSaveStored;
extern const QString kDoubtfulSaveNotStored;
// Told when the server could not yet say (its row of the save was still held, or it did not
// answer): it is asked again before the next save.
extern const QString kDoubtfulSaveUndecided;
// The program's words for a save the server refused after the last try: its rows kept busy by
// other workstations (deadlocks, lock waits), a key another workstation stored at the same moment,
// a cluster node not ready for work.
extern const QString kSaveRowsBusy;
extern const QString kSaveMetSameKey;
extern const QString kServerNotReady;
// The program's words for the other refusals a site's server gives (the server's own words are
// shown below them, for the administrator): its disk full; a table that can grow no further; the
// server's limit of prepared statements reached by every workstation together; a server set read
// only; a cluster node cut off from the rest of its cluster; a lost connection; a value its column
// cannot hold; a schema, table or column the database lacks.
extern const QString kServerDiskFull;
extern const QString kServerTableFull;
extern const QString kServerStatementLimit;
extern const QString kServerReadOnly;
extern const QString kServerCutOff;
extern const QString kConnectionLost;
extern const QString kValueRefused;
extern const QString kOlderSchema;
// Put between the program's words and the server's own.
extern const QString kServerSaid;
// Told once when the connection moved to another node of the cluster (%1 the server that stopped
// answering, %2 the one the workstation works with now); added to the word on a save the move settled.
extern const QString kMovedToOtherServer;
// Shown when a part of a save (a transaction inside it) ended without committing.
extern const QString kPartRolledBack;
// Shown when the server had ended a save's transaction without saying so (the save is run again a
// few times first).
extern const QString kSaveEndedByServer;

// Another node of the installation's cluster (every node holds the same data): where a connection
// goes when its own server cannot be reached.
struct OtherServer {
  QString server;
  int port = 0;  // 0: the driver's default
  QString user;
  QString password;
};

struct ConnectParams {
  QString driver = "MariaDB Unicode";
  QString server;
  int port = 0;  // 0: the driver's default
  QString user;
  QString password;
  QString database;
  int timeoutSeconds = 120;
  // Seconds a statement waits for the server to answer (read) or accept (write) before it
  // fails, so a server that stops answering never blocks a window for good.
  int readTimeoutSeconds = 60;
  int writeTimeoutSeconds = 60;
  // Seconds the server lets one of the session's transactions sit idle before it ends the
  // session and rolls it back: a workstation gone silent mid-save (a network lost, a machine
  // stopped) holds its row locks that long at most, not until the server's idle time-out of hours.
  // The program never waits for a person inside a transaction. 0: the server's default.
  int idleTransactionSeconds = 10;
  // The cluster's other nodes, tried in turn when this server cannot be reached, or refuses work as
  // not ready; the connection then stays with the node that took it. Empty: one server alone.
  QList<OtherServer> otherServers;
};

// The session settings every connection starts with: strict (a value the column cannot hold
// is refused, never changed), no zero dates.
extern const char* const kSessionSqlMode;

// The connection string in the order the installation has always used: driver, server,
// user, password, option 3, default schema (and the port when one is configured).
QString connectionString(const ConnectParams& p);

class Db {
 public:
  explicit Db(QString connectionName);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Opens the connection; throws DbError with the driver's text when it fails.
  void open(const ConnectParams& p);
  // Opens a second connection with the settings of `other` (a run on a worker thread: call it
  // on that thread, which then alone uses this connection).
  void openLike(const Db& other);
  // The settings the connection was opened with.
  const ConnectParams& connectParams() const { return params_; }
  // False once the connection was found broken and could not be opened again.
  bool isOpen() const;
  void close();

  // A statement that finds the connection broken outside a transaction opens it again once
  // and is repeated, unless it writes and the connection broke while its answer was awaited (it
  // may have been stored: it fails with kSaveInDoubt); inside a transaction it fails with
  // kConnectionLostInSave (the transaction is gone with the connection) and the next statement
  // reconnects.
  QSqlQuery query(const QString& sql, const QVariantList& params = {});
  // First column of the first row; an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  // Every row of a short result, read whole before it returns (so the statement can stay
  // prepared on the connection for the next call: see KeptStatement).
  QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});
  // Runs a statement; returns the number of rows it touched. A warning of the server that a
  // value was changed on its way in (truncated, out of range, not a valid value) fails the
  // statement as an error would.
  int exec(const QString& sql, const QVariantList& params = {});
  // Runs `sql` (placeholders only, no values) prepared once, block after block: each call of
  // `runBlock(handle)` binds the next block of rows as arrays of values on the statement's ODBC
  // handle, executes it (throwing DbError when the driver fails) and returns how many rows it
  // sent, or 0 when none is left. A lost connection, a value changed on its way in and a block
  // the server did not store whole end it as they end exec; inside a transaction its first block
  // is preceded by the save's mark, as any write is. The bulk writer's path: see insertRows.
  void execBlocks(const QString& sql, const std::function<qsizetype(void* handle)>& runBlock);
  bool inTransaction() const { return transactionDepth_ > 0; }
  // How many statements the connection holds prepared for reuse (never more than keptBound()).
  int keptStatements() const { return int(kept_.size()); }
  static constexpr int kMostKept = 32;
  // How many it may keep: kMostKept, halved each time the server refuses a statement for its limit
  // of prepared statements (which every workstation shares). A statement so refused is run again
  // once, after the connection gave back every statement it keeps.
  int keptBound() const { return keptBound_; }
  // A statement of more values than this is never kept: the driver and Qt hold about a kilobyte
  // for each value bound for as long as the statement stays prepared (a 1,000-row write of 17
  // columns, 17 MB), and such a statement (rows of a multi-row write, a long list of codes)
  // seldom comes again with as many values.
  static constexpr int kMostKeptValues = 64;
  // The shown-record check (ShownRecord.h): the tables whose shown rows the open transaction
  // checked, and whether the connection writes rows no window showed (UnshownWrites).
  void noteShownChecked(const QString& table);
  bool shownChecked(const QString& table) const { return shownChecked_.contains(table.toLower()); }
  bool writesUnshown() const { return unshown_ > 0; }
  // The first number (code) the open save took: named to the user when its commit is in doubt.
  void noteNumber(const QString& code);
  QSqlDatabase database() const;
  const QString& connectionName() const { return name_; }
  // The server the connection works with now ("host:port" when a port is set): with several nodes
  // listed, the one it moved to last.
  QString serverName() const;
  // The connection knows other nodes of a cluster (the installation lists them): saves of a
  // number series that every node takes hold its row as briefly as they can.
  bool knowsOtherServers() const { return !params_.otherServers.isEmpty(); }
  // The build that works over this connection (BuildStop.h): its stop is seen before every
  // statement, and no stop falls inside a commit. Null for a window's own connection.
  void setControl(BuildControl* control) { control_ = control; }
  BuildControl* control() const { return control_; }

  // The shared connection every window uses (DbConnection). A thread that works as a
  // workstation of its own (a run in a worker thread, a test or benchmark acting as several
  // workstations) names its own connection with ThreadConnection.
  static Db& shared();
  static bool hasShared();
  static void setShared(Db* db);

  class ThreadConnection {
   public:
    explicit ThreadConnection(Db& db);
    ~ThreadConnection();
    ThreadConnection(const ThreadConnection&) = delete;
    ThreadConnection& operator=(const ThreadConnection&) = delete;

   private:
    Db* previous_;
  };

 private:
  friend class Transaction;
  friend class UnshownWrites;
  void unshownBegun() { ++unshown_; }
  void unshownEnded() { --unshown_; }
  // A statement prepared once per connection and run again with new values: one round trip
  // where a fresh statement takes three (prepare, run, close).
  struct KeptStatement {
    QSqlQuery query;
    bool prepared = false;
    bool busy = false;  // its result is being read: a use of the same text meanwhile gets a fresh one
    quint64 used = 0;   // when it last ran, for dropping the one unused longest
  };
  // `keep`: the statement is taken from (or put into) the connection's kept statements by its
  // text, and `*lent` is that one, busy until the caller has read what it needs and frees it.
  // Only exec, scalar and rows keep statements: they read their result before they return, so no
  // caller ever holds a kept statement's result (Db::query hands its result out: never kept).
  QSqlQuery run(const QString& sql, const QVariantList& params, KeptStatement* kept = nullptr,
                std::shared_ptr<KeptStatement>* lent = nullptr);
  // The kept statement of `text`, prepared on first use; null when it cannot be kept (not a
  // statement worth keeping, or busy). The one unused longest goes when kMostKept are held: every
  // workstation's prepared statements count against one limit of the server.
  std::shared_ptr<KeptStatement> keptFor(const QString& text);
  // The kept statements belong to the connection they were prepared on.
  void dropKeptStatements();
  // The node says it is not ready for work (cut off from the rest of its cluster).
  bool cutOffFromCluster();
  // `e`, or when it is a node's "not ready" and the node is outside its cluster's primary
  // component, the refusal of a node cut off from its cluster.
  DbError nodeRefusal(const DbError& e);
  // The server refused a statement for its limit of prepared statements: the statements kept by
  // their texts that no reading holds go back to the server, and fewer are kept from now on.
  // False when the connection had none to give back and its bound was already 0.
  bool giveBackKeptStatements();
  enum class CommitOutcome { Stored, NotStored, InDoubt };
  void reconnect();
  // Seconds a node of a cluster gets to take a connection before the next node is tried.
  static constexpr int kNodeConnectSeconds = 10;
  // The move to another node not yet told: shown alone, or added to the word on the save it settled.
  QString takeMoveNotice() { return std::exchange(moveNotice_, QString()); }
  void tellMove();
  // A save whose commit lost its answer and whose outcome the server could not be asked: it is
  // noted with its connection's tag and number, and the saves after it mark a row of a new tag,
  // so the noted row keeps telling the outcome until it is asked.
  void leaveInDoubt();
  // Tells the user what became of the save left in doubt (stored with its number, or not) once
  // the server can say; says so when it cannot yet, and asks again before the next save.
  void settleDoubt();
  // What the row of `tag` says of save `saveNo`: a locking read, so a transaction still being
  // committed or rolled back is waited for. Any node of a cluster can be asked.
  CommitOutcome askMark(const QString& tag, qint64 saveNo);
  static QString newSessionTag();
  // Each save writes its number in the connection's row of save_mark before the first statement
  // of its transaction that writes or locks (one that only reads plainly holds nothing a server
  // would end the transaction over, and a transaction of such alone writes nothing at all). A commit whose answer was lost: after reconnecting, the row tells whether
  // the commit was stored (a locking read, so a transaction still being rolled back is waited
  // for). A server may also end the transaction under a statement it then answers as done (a
  // cluster node does, when another node's write needs the transaction's locks); the statements
  // after it run in a transaction of their own. Reading the row back before the commit and after
  // it tells such a save from a whole one.
  // Outside a transaction: finds the table and makes the connection's row once.
  void prepareSaveMark();
  // Before the first statement of a transaction that writes or locks: the save's number in the row.
  void openSaveMark();
  // The row holds the open (or just committed) save's number.
  bool saveMarkHolds();
  // A statement that failed after `ms` ran into the statement time-out.
  bool timedOut(qint64 ms) const {
    return params_.readTimeoutSeconds > 0 && ms >= params_.readTimeoutSeconds * 1000LL - 500;
  }
  // The error of a save whose connection broke under a statement: the server did not answer in
  // time (`unanswered`), or the connection was lost.
  DbError lostInSave(bool unanswered, int code) const;
  void forgetOldSaveMarks();
  CommitOutcome commitOutcome();
  void startSession();
  // Prepares the statement that reads a write's warnings, once per connection; throws when the
  // server's limit of prepared statements refuses it even once the kept ones were given back.
  void readyWarnings();
  // Fails the statement when the server reported a value changed on its way in, or refused it.
  void refuseChangedValues();
  // The statement `q` ran may have been refused or had a value changed with only a warning: the
  // server is asked (a round trip only then).
  bool mayHaveBeenRefused(const QString& sql, const QSqlQuery& q) const;
  // The server may have changed a value of `sql` on its way in with only a warning: the session is
  // not known strict (see strict_), or the statement asks for warnings in place of errors (IGNORE).
  bool mayChangeValues(const QString& sql) const;

  QString name_;
  ConnectParams params_;
  bool opened_ = false;
  bool lost_ = false;
  int transactionDepth_ = 0;
  // A transaction inside the open one ended without committing: the whole is rolled back.
  bool partRolledBack_ = false;
  // Commits in doubt: this connection's row of save_mark and what the open save wrote.
  QString sessionTag_;
  qint64 saveNo_ = 0;
  int markTable_ = 0;  // 1 present, -1 absent, 0 not yet asked
  bool markRow_ = false;  // the connection's row was made
  bool markDue_ = false;  // the open transaction writes its number before it writes or locks
  bool marked_ = false;   // the open transaction wrote its number
  KeptStatement markWrite_, markRead_, warnings_;
  // Statements kept prepared by their text (see keptFor).
  QHash<QString, std::shared_ptr<KeptStatement>> kept_;
  quint64 keptUses_ = 0;
  int keptBound_ = kMostKept;
  // The session runs with kSessionSqlMode, as startSession set it: the server refuses a value it
  // would change on a data-changing statement. Any statement that names sql_mode clears it until
  // the next session.
  bool strict_ = false;
  bool wrote_ = false;
  QString firstNumber_;
  // Saves left in doubt, told once the server can say: the tag of the row that tells, the save's
  // number in it, the first number the save took, and whether the user was told it cannot yet.
  struct Doubt {
    QString tag;
    qint64 saveNo = 0;
    QString number;
    bool undecidedTold = false;
  };
  std::vector<Doubt> doubts_;
  bool settling_ = false;  // a row of save_mark is being asked
  // The node refused work as not ready: the next connection tries the other nodes first.
  bool avoidOwn_ = false;
  QString moveNotice_;
  BuildControl* control_ = nullptr;
  bool repeatable_ = false;  // the statement being run may be run again after its answer was lost
  bool checkedWrite_ = false;  // the statement whose warnings are asked about writes
  QSet<QString> shownChecked_;  // since the open transaction began
  int unshown_ = 0;
};

// RAII transaction: rolls back unless commit() was called.
class Transaction {
 public:
  explicit Transaction(Db& db);
  ~Transaction();
  void commit();
  bool committed() const { return done_; }

  // Runs `work` in a transaction of its own; `work` commits it (or returns without, which
  // rolls it back). A transaction the server ends as a deadlock or a lock-wait time-out, or ends
  // without saying so (whatever then failed in the work), is rolled back and run again from its
  // start, a few times, before the error goes up (only when no transaction was open already).
  // The work must take its locks in one fixed order (a number-series row first).
  static void run(Db& db, const std::function<void(Transaction&)>& work, int attempts = 8);
  // How many times, in this process, a transaction ended that way and was run again.
  static long runsAgain();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  // Still open, but the server ended it without saying so: what ran since is not in it.
  bool endedUnseen();
  // The commit that a node not ready (or cut off from its cluster) refused, on a connection that
  // knows other nodes: the next node is asked whether the save is stored there (the refusing node
  // may have passed it on before it lost the others). Stored: told, and the commit returns;
  // not stored: `refusal` is thrown, to be run again there; unknown: in doubt.
  void settleRefusedCommit(const DbError& refusal, bool marked);
  // Tells the save stored although its connection's answer was lost, with its first number and a
  // move to another node.
  void tellStoredThoughLost();
  Db& db_;
  bool done_ = false;
  bool nested_ = false;
  bool notStored_ = false;  // its commit was refused and nothing of it stored
};

// A date a statement that writes would store outside the years 1900 to 9999 (a slip of the
// keyboard) is refused with DbError before the statement runs.
void refuseOutOfRangeDate(const QDate& d);

// A schema or table name that is spliced into SQL: letters, digits and underscores only.
bool isSafeIdentifier(const QString& name);
// Returns `name` quoted for SQL; throws DbError when it is not a safe identifier.
QString ident(const QString& name);
// `schema`.`table` with both parts checked.
QString qualified(const QString& schema, const QString& table);
// The server holds `table` in `schema` (tables of a module or year not yet laid out are absent).
bool tableExists(Db& db, const QString& schema, const QString& table);
// The refusal of a run over a product whose bill-line table the year lacks.
inline QString billTableMissingText(const QString& product, const QString& table) {
  return QStringLiteral("The bill table of product %1 (%2) does not exist.   ").arg(product, table);
}
// Escapes % and _ (and the escape character) so a typed text matches literally in LIKE.
QString likeLiteral(const QString& typed);

}  // namespace circ
