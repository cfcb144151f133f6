#include "masters/core/StaffDirectory.h"

#include <QStringEncoder>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportSheet.h"

namespace circ {

namespace {
const QString kProvider = QStringLiteral("PSPTVM0000002");
const QString kMainCompany = QStringLiteral("ZQ");

void headerRow(ReportSheet& s, int row, int columns) {
  const SheetRange r = SheetRange::row(row, 1, columns);
  s.setCellBorders(r);
  s.setFont(r, SheetFont{QStringLiteral("Arial"), 8, true});
  s.setFill(r, SheetColor::LightGrey);
}

void dataRow(ReportSheet& s, int row, int columns) { s.setFont(SheetRange::row(row, 1, columns), SheetFont{"Arial", 8}); }

}  // namespace

QList<DirectoryEntry> staffDirectory(Db& db, const WorkingYear& year, const QString& search) {
  QString sql =
      "SELECT t.tel_no, e.emp_name, d.dept_name, u.unit_name, e.emp_mail, e.emp_unit_code FROM " +
      qualified(year.masterDb, "acc_telnomaster") + " t LEFT JOIN " + qualified(year.hrDb, "hr_employee") +
      " e ON e.emp_slno = t.tel_sub_code LEFT JOIN " + qualified(year.hrDb, "hr_department") +
      " d ON d.dept_code = e.emp_dept_code AND d.comp_code = ? LEFT JOIN " + qualified(year.masterDb, "unitmaster") +
      " u ON u.unit_code = e.emp_unit_code WHERE t.tel_provider_code = ? AND t.tel_flag = 0 AND t.tel_status = 0";
  QVariantList params{kMainCompany, kProvider};
  if (!search.isEmpty()) {
    sql += " AND (t.tel_no LIKE ? OR e.emp_name LIKE ? OR d.dept_name LIKE ? OR u.unit_name LIKE ?)";
    const QString pattern = "%" + likeLiteral(search) + "%";
    for (int i = 0; i < 4; ++i) params << pattern;
  }
  QSqlQuery q = db.query(sql, params);
  QList<DirectoryEntry> out;
  enum Field { TelNo, EmpName, DeptName, UnitName, Mail, UnitCode };  // the select list's order
  auto text = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
  while (q.next())
    out.append({text(TelNo), text(EmpName), text(DeptName), text(UnitName), text(Mail), text(UnitCode)});
  return out;
}

QString contactCompany() { return Config::value("directory/contact_company", "Vodafone@Tarvessa"); }

void layOutDirectoryList(ReportSheet& s) {
  namespace C = DirectoryCol;
  s.clearAll();
  s.setColumnCount(C::Count);
  s.raiseRowCount(2);
  s.setText(1, C::Mobile, kDirectoryTitle);
  writeColumnHeads(s, 2, namedColumns({{C::Mobile, {"Mobile", 3000}},
                                      {C::Name, {"Name", 6000}},
                                      {C::Department, {"Department", 5000}},
                                      {C::Unit, {"Unit", 6000}},
                                      {C::Mail, {"e-mail", 6000}}}));
  s.setFont(SheetRange::row(1, C::Mobile, C::Count), SheetFont{"Arial", 10, true});
  headerRow(s, 2, C::Count);
}

int fillDirectoryList(ReportSheet& s, const QList<DirectoryEntry>& entries) {
  int row = 2;
  for (const DirectoryEntry& e : entries) {
    s.raiseRowCount(++row);
    namespace C = DirectoryCol;
    const std::pair<int, QString> cells[] = {
        {C::Mobile, e.telNo}, {C::Name, e.name}, {C::Department, e.department}, {C::Unit, e.unitName}, {C::Mail, e.mail}};
    for (const auto& [c, text] : cells) s.setText(row, c, text);
    dataRow(s, row, C::Count);
  }
  return row;
}

void layOutBlackberrySheet(ReportSheet& s) {
  namespace C = AddressBookCol;
  s.clearAll();
  s.setColumnCount(C::Count);
  s.raiseRowCount(1);
  writeColumnHeads(s, 1, namedColumns({{C::Name, {"Name", 9000}},
                                      {C::BusinessPhone, {"Business Phone", 6000}},
                                      {C::Mail, {"E-mail Address", 5000}},
                                      {C::Company, {"Company", 6000}}}));
  headerRow(s, 1, C::Count);
}

int fillBlackberrySheet(ReportSheet& s, const QList<DirectoryEntry>& entries) {
  int row = 1;
  const QString company = contactCompany();
  for (const DirectoryEntry& e : entries) {
    s.raiseRowCount(++row);
    namespace C = AddressBookCol;
    const std::pair<int, QString> cells[] = {{C::Name, e.name + ", " + e.department + ", " + e.unitCode},
                                             {C::BusinessPhone, e.telNo},
                                             {C::Mail, e.mail},
                                             {C::Company, company}};
    for (const auto& [c, text] : cells) s.setText(row, c, text);
    dataRow(s, row, C::Count);
  }
  return row;
}

QByteArray nokiaContacts(const ReportSheet& s) {
  namespace C = DirectoryCol;
  if (s.text(3, C::Mobile).isEmpty()) return {};
  const QString company = contactCompany();
  QString text;
  bool first = true;
  for (int r = 3; r <= s.rowCount(); ++r) {
    if (s.text(r, C::Mobile).isEmpty()) continue;
    if (!first) text += "\r\n";
    first = false;
    text += "First name:\t" + s.text(r, C::Name) + " - " + s.text(r, C::Department) + " - " + s.text(r, C::Unit) +
            "\r\n";
    text += "Company:\t" + company + "\r\n";
    text += "General mobile:\t" + s.text(r, C::Mobile) + "\r\n";
  }
  text += "\r\n";
  QStringEncoder encode(QStringConverter::System);
  return encode(text);
}

}  // namespace circ
