// The staff phone directory: the operator's numbers with their holders, the search, the two
// sheet layouts and the contact file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "masters/core/StaffDirectory.h"
#include "masters/ui/frmCUGBSNL.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

class StaffDirectoryTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Kottayam'), "
              "('U02', 'Kochi 100%')");
    db().exec("INSERT INTO " + hrDb + ".hr_department (dept_code, dept_name, comp_code) VALUES "
              "('D1', 'Circulation', 'ZQ'), ('D2', 'O''Neil Desk', 'ZQ'), ('D3', 'Elsewhere', 'XX')");
    db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code, comp_code, "
              "emp_mail) VALUES ('E1', 'Anil', 'D1', 'U01', 'ZQ', 'anil@x'), ('E2', 'Beena', 'D2', 'U02', 'ZQ', NULL), "
              "('E3', 'Chacko', 'D3', 'U01', 'ZQ', '')");
    db().exec("INSERT INTO " + masterDb + ".acc_telnomaster (tel_no, tel_sub_code, tel_provider_code, tel_flag, "
              "tel_status) VALUES ('9400000001', 'E1', 'PSPTVM0000002', 0, 0), "
              "('9400000002', 'E2', 'PSPTVM0000002', 0, 0), ('9400000003', 'E3', 'PSPTVM0000002', 0, 0), "
              "('9400000004', 'NOBODY', 'PSPTVM0000002', 0, 0), ('9400000005', 'E1', 'PSPTVM0000009', 0, 0), "
              "('9400000006', 'E1', 'PSPTVM0000002', 1, 0), ('9400000007', 'E1', 'PSPTVM0000002', 0, 1)");
  }
  static QStringList numbers(const QList<DirectoryEntry>& rows) {
    QStringList out;
    for (const DirectoryEntry& e : rows) out << e.telNo;
    out.sort();
    return out;
  }
};

}  // namespace

TEST_F(StaffDirectoryTest, SearchByNumberNameDepartmentOrUnit) {
  struct Case {
    QString search;
    QStringList expected;
  } cases[] = {
      {"", {"9400000001", "9400000002", "9400000003", "9400000004"}},
      {"0003", {"9400000003"}},
      {"bee", {"9400000002"}},
      {"circ", {"9400000001"}},
      {"Kottayam", {"9400000001", "9400000003"}},
      {"'", {"9400000002"}},   // an apostrophe is text like any other
      {"0%", {"9400000002"}},  // "%" taken literally (the unit "Kochi 100%")
      {"Elsewhere", {}},       // a department of another company is not the employee's
  };
  for (const Case& c : cases)
    EXPECT_EQ(numbers(staffDirectory(db(), WorkingYear::current(), c.search)), c.expected) << c.search.toStdString();
  for (const DirectoryEntry& e : staffDirectory(db(), WorkingYear::current(), "")) {
    if (e.telNo == "9400000004") {
      EXPECT_EQ(e.name + e.department + e.unitName + e.mail, "");
    }
    if (e.telNo == "9400000003") {
      EXPECT_EQ(e.department, "");
    }
  }
}

// The directory list (its captions in row 2, below the title) and the address book sheet (in
// row 1): their captions and widths, the captions in bold Arial 8, boxed, on grey.
TEST(StaffDirectorySheets, KeepTheirCaptionsAndWidths) {
  struct Case {
    const char* what;
    void (*layOut)(ReportSheet&);
    int row;
    QStringList captions;
    QList<int> widths;
  } cases[] = {
      {"directory", layOutDirectoryList, 2, {"Mobile", "Name", "Department", "Unit", "e-mail"},
       {3000, 6000, 5000, 6000, 6000}},
      {"address book", layOutBlackberrySheet, 1, {"Name", "Business Phone", "E-mail Address", "Company"},
       {9000, 6000, 5000, 6000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportSheet s;
    c.layOut(s);
    ASSERT_EQ(s.columnCount(), int(c.captions.size()));
    for (int col = 1; col <= s.columnCount(); ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(s.text(c.row, col), c.captions[col - 1]);
      EXPECT_EQ(s.columnWidth(col), c.widths[col - 1]);
      EXPECT_EQ(s.style(c.row, col).font, (SheetFont{"Arial", 8, true}));
      EXPECT_EQ(s.style(c.row, col).borders, quint8(EdgeAll));
      EXPECT_EQ(s.style(c.row, col).fill, Rgb(SheetColor::LightGrey));
    }
  }
}

TEST_F(StaffDirectoryTest, WindowListsAndExports) {
  frmCUGBSNL w;
  w.show();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(1, 1), "CUG List - Vodafone");
  EXPECT_EQ(s.text(2, DirectoryCol::Mail), "e-mail");
  EXPECT_TRUE(s.text(3, DirectoryCol::Mobile).isEmpty());
  // Enter fills with the text typed so far; any other key empties the list again.
  QTest::keyClicks(w.txtSearch, "kottayam");
  QTest::keyClick(w.txtSearch, Qt::Key_Return);
  QStringList listed{s.text(3, DirectoryCol::Mobile), s.text(4, DirectoryCol::Mobile)};
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"9400000001", "9400000003"}));
  QTest::keyClick(w.txtSearch, Qt::Key_Backspace);
  EXPECT_TRUE(s.text(3, DirectoryCol::Mobile).isEmpty());

  // The contact file of one unknown holder and one known, byte for byte.
  db().exec("DELETE FROM " + masterDb + ".acc_telnomaster WHERE tel_no NOT IN ('9400000001', '9400000004')");
  w.txtSearch->clear();
  w.cmdLoad->click();
  const bool firstIsAnil = s.text(3, DirectoryCol::Mobile) == "9400000001";
  const QString path = tmp.filePath("contacts.txt");
  plat().saveAnswer = path;
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(500, 'x'));  // replaced whole, without a question
  old.close();
  w.cmdNotepad->click();
  EXPECT_TRUE(plat().messages.empty());
  const QByteArray anil = "First name:\tAnil - Circulation - Kottayam\r\nCompany:\tVodafone@Tarvessa\r\n"
                          "General mobile:\t9400000001\r\n";
  const QByteArray nobody = "First name:\t -  - \r\nCompany:\tVodafone@Tarvessa\r\nGeneral mobile:\t9400000004\r\n";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), (firstIsAnil ? anil + "\r\n" + nobody : nobody + "\r\n" + anil) + "\r\n");

  // An empty list writes no file and asks nothing.
  plat().saveCalls.clear();
  QTest::keyClick(w.txtSearch, Qt::Key_A);
  w.cmdNotepad->click();
  EXPECT_TRUE(plat().saveCalls.empty());

  // The address-book sheet is written, then the list of the same search shows again, also
  // when the save is cancelled.
  w.txtSearch->clear();
  plat().saveAnswer = tmp.filePath("book.xlsx");
  w.CmBlackberry->click();
  EXPECT_TRUE(QFile::exists(tmp.filePath("book.xlsx")));
  EXPECT_EQ(s.text(2, DirectoryCol::Mobile), "Mobile");
  EXPECT_EQ(s.text(1, 1), "CUG List - Vodafone");
  plat().saveAnswer.clear();
  w.CmBlackberry->click();
  EXPECT_EQ(s.columnCount(), DirectoryCol::Count);
  EXPECT_FALSE(s.text(3, DirectoryCol::Mobile).isEmpty());
  EXPECT_TRUE(plat().messages.empty());

  ReportSheet book;
  const auto row = [&book](int r) {
    namespace B = AddressBookCol;
    return QStringList{book.text(r, B::Name), book.text(r, B::BusinessPhone), book.text(r, B::Mail),
                       book.text(r, B::Company)};
  };
  layOutBlackberrySheet(book);
  fillBlackberrySheet(book, staffDirectory(db(), WorkingYear::current(), "9400000004"));
  EXPECT_EQ(row(1), (QStringList{"Name", "Business Phone", "E-mail Address", "Company"}));
  EXPECT_EQ(row(2), (QStringList{", , ", "9400000004", "", "Vodafone@Tarvessa"}));
}
