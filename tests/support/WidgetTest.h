#pragma once
// Helpers for driving windows: act on the next modal window once it is open, and read or
// click the rows of a window's grid.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <ostream>

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <vector>

#include "common/core/Db.h"
#include "common/ui/GridModel.h"
#include "support/RecordingPlatform.h"

// Readable failure output for Qt's texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

namespace circ::test {

// A stored value as text: NULL as "NULL", dates and times in ISO form.
inline QString dbText(const QVariant& v) {
  if (v.isNull()) return "NULL";
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  if (v.typeId() == QMetaType::QTime) return v.toTime().toString("HH:mm:ss");
  return v.toString();
}

// The focus chain of a window from `start`: the controls named in `wanted`, in the order Tab
// visits them (a control's inner parts count as the control).
inline QStringList tabChain(QWidget* start, const QStringList& wanted) {
  QStringList chain{start->objectName()};
  for (QWidget* f = start->nextInFocusChain(); f != start && chain.size() < 200; f = f->nextInFocusChain()) {
    QWidget* owner = f;
    while (owner && !wanted.contains(owner->objectName())) owner = owner->parentWidget();
    if (owner && owner != start && !chain.contains(owner->objectName())) chain << owner->objectName();
  }
  return chain;
}

// Runs `act` on the next modal window as soon as it shows (for windows opened with exec()).
inline void onNextModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
}

// Types into a box after emptying it (text outside ASCII, which the test keyboard cannot
// type, is inserted as an input method would).
inline void retype(QLineEdit* box, const QString& text) {
  box->clear();
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii) QTest::keyClicks(box, text);
  else box->insert(text);
}

// Puts a whole text into a box at once, as stored data or an input method's commit reaches it:
// a text with an apostrophe or a backslash, which text boxes refuse from the keyboard.
inline void enterWhole(QLineEdit* box, const QString& text) {
  box->clear();
  box->insert(text);
}

// A body row of a grid (0-based) as its columns' texts.
inline QStringList gridRow(const GridModel* m, int row) {
  QStringList out;
  for (int c = 0; c < m->columnCount(); ++c) out << m->text(row, c);
  return out;
}

// Every value of every row the query finds, as dbText.
inline QStringList storedValues(Db& db, const QString& sql, const QVariantList& params = {}) {
  QSqlQuery q = db.query(sql, params);
  QStringList out;
  while (q.next())
    for (int i = 0; i < q.record().count(); ++i) out << dbText(q.value(i));
  return out;
}

// Enter in `from` (given the focus first), and the control that has the focus afterwards.
inline QWidget* enterIn(QWidget* from) {
  from->setFocus();
  QTest::keyClick(from, Qt::Key_Return);
  return QApplication::focusWidget();
}

// A box of signed whole numbers: typed letters and points are left out, a leading minus kept.
inline void expectSignedWholeNumbersOnly(QLineEdit* box) {
  box->clear();
  QTest::keyClicks(box, "1a.2m");
  EXPECT_EQ(box->text(), "12") << box->objectName().toStdString();
  box->clear();
  QTest::keyClicks(box, "-3");
  EXPECT_EQ(box->text(), "-3") << box->objectName().toStdString();
}

// The captions of the window's buttons that show, in alphabetical order.
inline QStringList shownButtons(const QWidget* window) {
  QStringList out;
  for (const QPushButton* b : window->findChildren<QPushButton*>())
    if (b->isVisible()) out << b->text();
  out.sort();
  return out;
}

// A step of an entry followed by Save, and the one message and focus it must lead to.
struct Refusal {
  std::function<void()> act;
  QString message;
  QWidget* focus;
};
inline void expectRefusals(QWidget* window, RecordingPlatform& plat, const std::vector<Refusal>& steps) {
  for (const Refusal& s : steps) {
    plat.clear();
    s.act();
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_EQ(plat.texts(), QStringList{s.message});
    EXPECT_EQ(window->focusWidget(), s.focus) << s.message.toStdString();
  }
}

}  // namespace circ::test
