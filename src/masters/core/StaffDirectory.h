#pragma once
// The staff phone directory: the company's closed-user-group numbers of one operator with the
// holder's name, department, unit and e-mail; its sheet layouts and the phone contact file.
#include <QByteArray>
#include <QList>
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

struct DirectoryEntry {
  QString telNo, name, department, unitName, mail, unitCode;
};

inline const QString kDirectoryTitle = QStringLiteral("CUG List - Vodafone");

// The operator's numbers in use (in the year's master and staff schemas); with a search text, those whose number, name,
// department or unit name contains it (taken literally). In the order the server returns them.
QList<DirectoryEntry> staffDirectory(Db& db, const WorkingYear& year, const QString& search);

// The company text written into every exported contact (an installation setting).
QString contactCompany();

// The list's columns, and the address-book sheet's, in sheet order.
namespace DirectoryCol {
enum : int { Mobile = 1, Name, Department, Unit, Mail, Count = Mail };
}  // namespace DirectoryCol
namespace AddressBookCol {
enum : int { Name = 1, BusinessPhone, Mail, Company, Count = Company };
}  // namespace AddressBookCol

// The list layout: title in row 1, headers in row 2, data from row 3. Returns the last row.
void layOutDirectoryList(ReportSheet& sheet);
int fillDirectoryList(ReportSheet& sheet, const QList<DirectoryEntry>& entries);
// The address-book import layout: headers in row 1, data from row 2.
void layOutBlackberrySheet(ReportSheet& sheet);
int fillBlackberrySheet(ReportSheet& sheet, const QList<DirectoryEntry>& entries);

// The contact blocks of the list as shown (rows 3 on with a number), CR LF line ends, in the
// system's code page; empty when the list is empty.
QByteArray nokiaContacts(const ReportSheet& sheet);

}  // namespace circ
