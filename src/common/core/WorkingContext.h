#pragma once
// The running program's situation: who works, in which unit, product and year, which schemas
// hold that year's data, and the slots windows hand values over with. One per process.
#include <QDate>
#include <QString>

namespace circ {

struct WorkingContext {
  // Program and connection
  QString ServerAddress;
  bool ServerConnected = false;
  QString AppVersion;
  QString MacIdValue;

  // User
  QString UserId;
  QString CurrentUserName;
  QString UserGroupCode;
  bool UserTypeFlag = false;
  bool CrmLogin = false;

  // Place, product and year
  QString UnitCode;
  QString CurrentUnitName;
  QString ProductCode;
  QString ProductGroupCode;
  QString CompanyCode;
  QString FinDb;
  QString FinDb2;
  QDate FinFrom;
  QDate FinTo;
  QString FinPeriod;
  bool FinDefault = false;
  QString AccDb;
  QDate AccFrom;
  QDate AccPrevTo;
  QString AccPrevDb;

  // Schemas named by the installation (the master schema and the outside databases).
  QString MasterDb = "vennora";
  QString HrDb = "hr0910";
  QString CrmDb = "crm2017";
  QString DailyBillDb = "qrx2019";

  // Hand-over slots
  QString LookupResult1, LookupResult2, LookupResult3, LookupResult4, LookupResult5, LookupResult6,
      LookupResult7;
  QString SelectedCode;
  QString SelectedDate;
  QString PopupOwnerForm;
  QString PopupListView;

  QString& lookupResult(int i);
  void clearLookupResults();
  int userIdNumber() const { return UserId.toInt(); }
  bool isSuperUser() const { return UserId.toInt() == 1; }
};

// The context belongs to the windows' thread, which may change it at any moment (another unit,
// product or year): a build or run on a worker takes what it needs handed in as typed values.
WorkingContext& ctx();
// Back to the start values (tests).
void resetContext();

// The working unit and product and the year's schemas, taken as typed values where a build or
// run starts (`current()` on the windows' thread) and handed to what it reads on a worker.
struct WorkingYear {
  QString unit, product;
  QString finDb, seriesDb, masterDb, accDb, accPrevDb;
  QString hrDb;  // the staff schema the year's reports name departments from
  QString crmDb;  // the call centre's schema the order lists name their calls from
  static WorkingYear current();
};

// Who works and where the year keeps its number series: what every save stamps and numbers by,
// handed to a worker when its run starts (`current()` on the windows' thread).
struct WorkSession {
  QString userId;
  bool userTypeFlag = false;  // the user's rows are flagged (second view)
  QString seriesSchema;
  static WorkSession current();
};
// The user and the series schema of the thread's work: the worker's session on a worker, the
// context's on the windows' thread.
QString workingUserId();
QString workingSeriesSchema();

// Marks the calling thread as a worker with `session` for as long as it lives: every reading of
// ctx() there is counted (and told to the hook), a fault the tests fail on.
class WorkerThreadMark {
 public:
  explicit WorkerThreadMark(WorkSession session);
  ~WorkerThreadMark();
  WorkerThreadMark(const WorkerThreadMark&) = delete;
  WorkerThreadMark& operator=(const WorkerThreadMark&) = delete;

 private:
  const WorkSession* previous_;
  WorkSession session_;
};
// How many times a worker read the context since the last call (which resets the count).
int takeContextReadsOnWorkers();
// Runs on the worker at each such reading (the tests note where).
void setContextReadHook(void (*hook)());

}  // namespace circ
