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

WorkingContext& ctx();
// Back to the start values (tests).
void resetContext();

}  // namespace circ
