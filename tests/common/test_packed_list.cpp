#include <gtest/gtest.h>

#include <QSqlQuery>

#include "common/core/PackedList.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

using K = PackedList::Kind;

// Rows with what a list's marks could be mistaken for: texts holding ":", ";", "," and digits
// before a colon, an empty text and NULL texts, texts of several bytes a character; negative,
// decimal and NULL numbers; dates and a NULL date.
class PackedListTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("CREATE TABLE t (id INT PRIMARY KEY, code VARCHAR(30) NULL, name VARCHAR(60) NULL, amount DECIMAL(14,3) NULL,"
              " copies INT NULL, day DATE NULL)");
    const QVariant none(QMetaType::fromType<QString>());
    const QList<QVariantList> rows{
        {1, "A1", "Plain", "112.125", 7, "2012-12-10"},
        {2, "12:3;", "a,b;c:d", "-0.125", -5, "2013-01-31"},
        {3, "", "", "0", 0, "2012-02-29"},
        {4, none, none, none, none, none},
        {5, QString::fromUtf8("ഏജന്റ് 7"), "3:abc;", "-1234567.5", 2147483647, "2012-12-31"},
        {6, ";", ":", "99999999999.999", -2147483647, "2013-01-01"},
        {7, "9", none, "1", none, "2012-03-01"}};
    for (const QVariantList& r : rows) db().exec("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)", r);
  }

  static const std::vector<K>& kinds() {
    static const std::vector<K> k{K::Number, K::Text, K::Text, K::Number, K::Number, K::Number};
    return k;
  }
  static QString listStatement() {
    return "SELECT COUNT(*), " +
           PackedList::listSql(PackedList::entrySql({{"id", K::Number},
                                                     {"code", K::Text},
                                                     {"name", K::Text},
                                                     {"amount", K::Number},
                                                     {"copies", K::Number},
                                                     {"day", K::Number}})) +
           " FROM t";
  }
  // Each row as read from its list, by its id: the fields' bytes, "<NULL>" for NULL.
  QMap<qint64, QStringList> readList() {
    const QList<QVariantList> got = db().rows(listStatement());
    const QByteArray list = got[0][1].toByteArray();
    PackedList l(list, kinds(), got[0][0].toLongLong(), "rows of t");
    QMap<qint64, QStringList> out;
    while (l.next()) {
      QStringList fields;
      for (int c = 1; c < 6; ++c) fields << (l.isNull(c) ? "<NULL>" : QString::fromUtf8(l.bytes(c)));
      EXPECT_FALSE(out.contains(l.integer(0)));
      out.insert(l.integer(0), fields);
    }
    return out;
  }
  // The same rows read plainly, a row a row.
  QMap<qint64, QStringList> readPlainly() {
    QSqlQuery q = db().query("SELECT id, code, name, amount, copies, day FROM t");
    QMap<qint64, QStringList> out;
    while (q.next()) {
      QStringList fields;
      for (int c = 1; c < 6; ++c)
        fields << (q.value(c).isNull() ? "<NULL>" : c == 5 ? q.value(c).toDate().toString("yyyy-MM-dd") : q.value(c).toString());
      out.insert(q.value(0).toLongLong(), fields);
    }
    return out;
  }
};

TEST_F(PackedListTest, EveryFieldComesBackAsTheRowsHoldIt) {
  const QMap<qint64, QStringList> plain = readPlainly();
  ASSERT_EQ(plain.size(), 7);
  EXPECT_EQ(readList(), plain);
  // The typed readings of a few fields.
  const QList<QVariantList> got = db().rows(listStatement() + " WHERE id IN (2, 4, 5)");
  const QByteArray list = got[0][1].toByteArray();
  PackedList l(list, kinds(), got[0][0].toLongLong(), "rows of t");
  QMap<qint64, std::tuple<int, QDate, bool>> typed;
  while (l.next()) typed.insert(l.integer(0), {l.toInt(4), l.date(5), l.isNull(1)});
  EXPECT_EQ(typed.value(2), std::make_tuple(-5, QDate(2013, 1, 31), false));
  EXPECT_EQ(typed.value(4), std::make_tuple(0, QDate(), true));
  EXPECT_EQ(typed.value(5), std::make_tuple(2147483647, QDate(2012, 12, 31), false));
  EXPECT_EQ(typed.size(), 3);
}

// The server cuts the list at its room, anywhere: within a text, a number, a mark, or right at
// an entry's end (which only the count tells). Every list shorter than the whole is refused.
TEST_F(PackedListTest, AListTheServerCutsShortIsRefusedNeverReadAsFewer) {
  const QMap<qint64, QStringList> plain = readPlainly();
  const qint64 whole = db().rows(listStatement())[0][1].toByteArray().size();
  for (qint64 room = 4; room <= whole + 3; ++room) {
    SCOPED_TRACE(room);
    db().exec(QString("SET SESSION group_concat_max_len = %1").arg(room));
    try {
      EXPECT_EQ(readList(), plain);
      EXPECT_GE(room, whole);
    } catch (const DbError& e) {
      EXPECT_EQ(e.text(), "The rows of t came incomplete.");
      EXPECT_LT(room, whole);
    }
  }
}

// Lists not as written, or of another count than their row's, are refused; a list of no rows is
// read as none. An entry's last number ends with the entry's mark, any other with its own.
TEST_F(PackedListTest, AListNotAsWrittenOrOfAnotherCountIsRefused) {
  const std::vector<K> textNumber{K::Text, K::Number}, numberText{K::Number, K::Text},
      numbers{K::Number, K::Text, K::Number};
  struct Case {
    const std::vector<K>& kinds;
    const char* list;
    qint64 count;
    int entries;  // -1: refused
  };
  for (const Case& c : std::initializer_list<Case>{{textNumber, "", 0, 0},
                                                   {textNumber, "", 1, -1},
                                                   {textNumber, "2:A1-5;", 1, 1},
                                                   {textNumber, "2:A1-5;:;", 2, 2},
                                                   {textNumber, "2:A1-5;", 2, -1},
                                                   {textNumber, "2:A1-5;1:B3;", 1, -1},
                                                   {textNumber, "2:A1-5,", 1, -1},
                                                   {textNumber, "2:A1-5,;", 1, -1},
                                                   {textNumber, "3:A1-5;", 1, 1},  // "A1-" and 5
                                                   {textNumber, "5:A1-5;", 1, -1},
                                                   {textNumber, "9:A1", 1, -1},
                                                   {textNumber, "2A1-5;", 1, -1},
                                                   {textNumber, "99999999999:A", 1, -1},
                                                   {numberText, "-0.5,2:;,;", 1, 1},
                                                   {numberText, ",:;", 1, 1},
                                                   {numberText, "-0.5,2:;,", 1, -1},
                                                   {numberText, "-0.5;2:;,;", 1, -1},
                                                   {numbers, "7,1:x12.5;", 1, 1},
                                                   {numbers, "7;1:x12.5;", 1, -1},
                                                   {numbers, "7,1:x12.5,", 1, -1}}) {
    SCOPED_TRACE(c.list);
    int read = 0;
    try {
      PackedList l(QByteArrayView(c.list), c.kinds, c.count, "test lines");
      while (l.next()) ++read;
      EXPECT_EQ(read, c.entries);
    } catch (const DbError& e) {
      EXPECT_EQ(c.entries, -1) << "read " << read;
      EXPECT_EQ(e.text(), "The test lines came incomplete.");
    }
  }
}

}  // namespace
