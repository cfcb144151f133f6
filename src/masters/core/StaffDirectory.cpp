#include "masters/core/StaffDirectory.h"

#include <QStringEncoder>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"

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

QList<DirectoryEntry> staffDirectory(Db& db, const QString& search) {
  const WorkingContext& c = ctx();
  QString sql =
      "SELECT t.tel_no, e.emp_name, d.dept_name, u.unit_name, e.emp_mail, e.emp_unit_code FROM " +
      qualified(c.MasterDb, "acc_telnomaster") + " t LEFT JOIN " + qualified(c.HrDb, "hr_employee") +
      " e ON e.emp_slno = t.tel_sub_code LEFT JOIN " + qualified(c.HrDb, "hr_department") +
      " d ON d.dept_code = e.emp_dept_code AND d.comp_code = ? LEFT JOIN " + qualified(c.MasterDb, "unitmaster") +
      " u ON u.unit_code = e.emp_unit_code WHERE t.tel_provider_code = ? AND t.tel_flag = 0 AND t.tel_status = 0";
  QVariantList params{kMainCompany, kProvider};
  if (!search.isEmpty()) {
    sql += " AND (t.tel_no LIKE ? OR e.emp_name LIKE ? OR d.dept_name LIKE ? OR u.unit_name LIKE ?)";
    const QString pattern = "%" + likeLiteral(search) + "%";
    for (int i = 0; i < 4; ++i) params << pattern;
  }
  QSqlQuery q = db.query(sql, params);
  QList<DirectoryEntry> out;
  auto text = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
  while (q.next()) out.append({text(0), text(1), text(2), text(3), text(4), text(5)});
  return out;
}

QString contactCompany() { return Config::value("directory/contact_company", "Vodafone@Tarvessa"); }

void layOutDirectoryList(ReportSheet& s) {
  s.clearAll();
  s.setColumnCount(5);
  s.raiseRowCount(2);
  s.setText(1, 1, kDirectoryTitle);
  const QStringList headers{"Mobile", "Name", "Department", "Unit", "e-mail"};
  for (int i = 0; i < headers.size(); ++i) s.setText(2, i + 1, headers[i]);
  s.setColumnWidths(1, {3000, 6000, 5000, 6000, 6000});
  s.setFont(SheetRange::row(1, 1, 5), SheetFont{"Arial", 10, true});
  headerRow(s, 2, 5);
}

int fillDirectoryList(ReportSheet& s, const QList<DirectoryEntry>& entries) {
  int row = 2;
  for (const DirectoryEntry& e : entries) {
    s.raiseRowCount(++row);
    const QStringList cells{e.telNo, e.name, e.department, e.unitName, e.mail};
    for (int i = 0; i < cells.size(); ++i) s.setText(row, i + 1, cells[i]);
    dataRow(s, row, 5);
  }
  return row;
}

void layOutBlackberrySheet(ReportSheet& s) {
  s.clearAll();
  s.setColumnCount(4);
  s.raiseRowCount(1);
  const QStringList headers{"Name", "Business Phone", "E-mail Address", "Company"};
  for (int i = 0; i < headers.size(); ++i) s.setText(1, i + 1, headers[i]);
  s.setColumnWidths(1, {9000, 6000, 5000, 6000});
  headerRow(s, 1, 4);
}

int fillBlackberrySheet(ReportSheet& s, const QList<DirectoryEntry>& entries) {
  int row = 1;
  const QString company = contactCompany();
  for (const DirectoryEntry& e : entries) {
    s.raiseRowCount(++row);
    const QStringList cells{e.name + ", " + e.department + ", " + e.unitCode, e.telNo, e.mail, company};
    for (int i = 0; i < cells.size(); ++i) s.setText(row, i + 1, cells[i]);
    dataRow(s, row, 4);
  }
  return row;
}

QByteArray nokiaContacts(const ReportSheet& s) {
  if (s.text(3, 1).isEmpty()) return {};
  const QString company = contactCompany();
  QString text;
  bool first = true;
  for (int r = 3; r <= s.rowCount(); ++r) {
    if (s.text(r, 1).isEmpty()) continue;
    if (!first) text += "\r\n";
    first = false;
    text += "First name:\t" + s.text(r, 2) + " - " + s.text(r, 3) + " - " + s.text(r, 4) + "\r\n";
    text += "Company:\t" + company + "\r\n";
    text += "General mobile:\t" + s.text(r, 1) + "\r\n";
  }
  text += "\r\n";
  QStringEncoder encode(QStringConverter::System);
  return encode(text);
}

}  // namespace circ
