// What holds for every window as the main window opens it, on the starting data of a new
// installation: each function key a button's caption names clicks that button, and no two of its
// labels and controls are drawn over each other, in the window's first state and in each state
// one click of a button leads to; every column of its grids and report sheets that shows codes
// or series numbers shows the program's own longest ones whole, after a Show too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "StartingRows.h"
#include "app/ui/frmMain.h"
#include "common/core/ReportSheet.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "common/ui/ReportForm.h"
#include "support/SettledSheets.h"

using namespace circ;
using namespace circ::test;

namespace {

class EveryChildWindow : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    writeStartingRows(db(), masterDb, circDb, accDb);
    plat().defaultAnswer = false;  // a question is answered No
    // A menu or a dialog a click raises is dismissed, as a user who did not want it.
    closer_.setInterval(20);
    QObject::connect(&closer_, &QTimer::timeout, [] {
      if (QWidget* p = QApplication::activePopupWidget()) p->close();
      if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    closer_.start();
    main_ = frmMain::ensure();
    main_->showMaximized();
    QApplication::processEvents();
  }
  void TearDown() override {
    closeAll();
    delete main_;
    closer_.stop();
    DbTest::TearDown();
  }

  QWidget* open(const QString& name) {
    QWidget* w = main_->OpenChildForm(name);
    QApplication::processEvents();
    return w;
  }
  void closeAll() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != main_ && top->isVisible()) top->close();
    for (QWidget* c : main_->childForms()) c->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  frmMain* main_ = nullptr;
  QTimer closer_;
};

// A button as the test names it: its object name and its caption.
struct Named {
  QString object, caption;
  bool operator==(const Named&) const = default;
};

QList<Named> buttonsNamingKeys(QWidget* w) {
  QList<Named> out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (keyNamedIn(b->text()) && b->isVisibleTo(w) && b->isEnabled() && keyWindowOf(b) == w)
      out << Named{b->objectName(), b->text()};
  return out;
}

QAbstractButton* buttonOf(QWidget* w, const Named& n) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->objectName() == n.object && b->text() == n.caption && b->isVisibleTo(w) && b->isEnabled()) return b;
  return nullptr;
}

bool closes(const Named& n) { return keyNamedIn(n.caption) == Qt::Key_F9 || n.caption.startsWith("Close"); }

// Keys a window gives an action of its own beside its button's.
struct OwnKey {
  const char* window;
  Qt::Key key;
  const char* why;
};
const OwnKey kOwnKeys[] = {
    {"frmrptDisCheques", Qt::Key_F5, "F5 lists the rows again under the titles of the last Show"},
};

bool ownKey(const QString& window, int key) {
  for (const OwnKey& k : kOwnKeys)
    if (window == QLatin1String(k.window) && key == k.key) return true;
  return false;
}

}  // namespace

TEST_F(EveryChildWindow, EachKeyACaptionNamesClicksItsButton) {
  int pressed = 0, afterAClick = 0;
  QStringList failed;
  // Presses the key of `target` after clicking the buttons of `path` in a window opened afresh.
  auto press = [&](const QString& name, const QList<Named>& path, const Named& target) {
    QPointer<QWidget> w = open(name);
    for (const Named& step : path)
      if (QAbstractButton* b = w ? buttonOf(w, step) : nullptr) {
        b->click();
        QApplication::processEvents();
      }
    QAbstractButton* b = w ? buttonOf(w, target) : nullptr;
    if (!b) {
      closeAll();
      return;
    }
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QWidget* focus = QApplication::focusWidget();
    QWidget* receiver = focus && (focus == w || w->isAncestorOf(focus)) ? focus : w.data();
    const int key = keyNamedIn(target.caption);
    QTest::keyClick(receiver, Qt::Key(key));
    QApplication::processEvents();
    ++pressed;
    if (!path.isEmpty()) ++afterAClick;
    if (clicked.count() != 1 && !ownKey(name, key))
      failed << QString("%1%2: %3 clicked %4 times")
                    .arg(name, path.isEmpty() ? QString() : " after " + path.first().caption, target.caption)
                    .arg(clicked.count());
    closeAll();
  };

  for (const QString& name : WindowRegistry::names()) {
    SCOPED_TRACE(name.toStdString());
    QList<Named> first;
    if (QPointer<QWidget> w = open(name)) first = buttonsNamingKeys(w);
    closeAll();
    for (const Named& b : first) press(name, {}, b);
    // The states one click leads to: the buttons that show there and not before.
    for (const Named& step : first) {
      if (closes(step)) continue;
      QList<Named> then;
      if (QPointer<QWidget> w = open(name); w) {
        if (QAbstractButton* b = buttonOf(w, step)) {
          b->click();
          QApplication::processEvents();
        }
        if (w) then = buttonsNamingKeys(w);
      }
      closeAll();
      for (const Named& b : then)
        if (!first.contains(b)) press(name, {step}, b);
    }
  }
  EXPECT_EQ(failed.join("\n").toStdString(), "");
  EXPECT_GT(pressed, 600);
  EXPECT_GT(afterAClick, 20);
}

namespace {

// What a control draws in its window: a label its text (or its frame, or its picture), any other
// control its whole rectangle.
QRect drawnPart(QWidget* c, QWidget* w) {
  QRect part = c->rect();
  if (auto* l = qobject_cast<QLabel*>(c); l && l->frameShape() == QFrame::NoFrame) {
    if (!l->pixmap().isNull()) part = QRect(QPoint(), l->pixmap().deviceIndependentSize().toSize()) & l->rect();
    else if (l->text().trimmed().isEmpty()) return {};
    else
      part = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0),
                                           l->text()) & l->rect();
  }
  // What stands outside a parent's rectangle is not drawn.
  QRect drawn(c->mapTo(w, part.topLeft()), part.size());
  for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
    drawn &= QRect(p->mapTo(w, QPoint()), p->size());
  return drawn;
}

bool isControl(const QWidget* c) {
  return qobject_cast<const QLabel*>(c) || qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QAbstractSpinBox*>(c) ||
         qobject_cast<const QAbstractItemView*>(c);
}

// The controls of a window a user sees, each once: not the parts a control is built of, nor a
// report sheet's own panes (a list laid over a sheet is shown and hidden over it on purpose).
QList<QWidget*> seenControls(QWidget* w) {
  QList<QWidget*> out;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!isControl(c) || !c->isVisibleTo(w) || keyWindowOf(c) != w) continue;
    bool part = false;
    for (QWidget* p = c->parentWidget(); p && p != w && !part; p = p->parentWidget())
      part = (isControl(p) && !qobject_cast<QLabel*>(p)) || qobject_cast<ReportSheetView*>(p);
    if (!part) out << c;
  }
  return out;
}

QString described(QWidget* c) {
  QString text;
  if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
  return QString("%1 %2 \"%3\"").arg(c->metaObject()->className(), c->objectName(), text.left(40));
}

QStringList overlaps(QWidget* w) {
  QStringList out;
  const QList<QWidget*> cs = seenControls(w);
  for (int i = 0; i < cs.size(); ++i)
    for (int j = i + 1; j < cs.size(); ++j) {
      if (cs[i]->isAncestorOf(cs[j]) || cs[j]->isAncestorOf(cs[i])) continue;
      const QRect a = drawnPart(cs[i], w), b = drawnPart(cs[j], w);
      if (!a.isEmpty() && !b.isEmpty() && a.intersects(b)) out << described(cs[i]) + " over " + described(cs[j]);
    }
  return out;
}

}  // namespace

TEST_F(EveryChildWindow, NoTwoControlsAreDrawnOverEachOther) {
  int looked = 0;
  QStringList found;
  auto look = [&](const QString& name, const QString& state, QWidget* w) {
    ++looked;
    for (const QString& o : overlaps(w)) found << name + state + ": " + o;
  };
  for (const QString& name : WindowRegistry::names()) {
    SCOPED_TRACE(name.toStdString());
    QList<Named> first;
    if (QPointer<QWidget> w = open(name)) {
      look(name, QString(), w);
      first = buttonsNamingKeys(w);
    }
    closeAll();
    for (const Named& step : first) {
      if (closes(step)) continue;
      if (QPointer<QWidget> w = open(name); w)
        if (QAbstractButton* b = buttonOf(w, step)) {
          b->click();
          QApplication::processEvents();
          if (w) look(name, " after " + step.caption, w);
        }
      closeAll();
    }
  }
  EXPECT_EQ(found.join("\n").toStdString(), "");
  EXPECT_GT(looked, 600);
}

namespace {

// Codes of the program: an agent's code as a site gives them, and the next code of each of the
// installation's number series (a receipt's number of a three-letter unit is fourteen
// characters, of the weekly paper fifteen).
QStringList g_longCodes;

// The pixels the longest of them needs in `font`, with a cell's margins of `margins`.
int roomForCodes(const QFont& font, int margins) {
  int widest = 0;
  for (const QString& c : g_longCodes) widest = std::max(widest, QFontMetrics(font).horizontalAdvance(c));
  return widest + margins;
}

// The code columns of a window's grids and sheets drawn too narrow for the codes, as texts.
QStringList narrowCodeColumns(QWidget* w) {
  QStringList out;
  for (QTableView* v : w->findChildren<QTableView*>()) {
    if (!v->isVisibleTo(w) || !v->model()) continue;
    if (auto* m = qobject_cast<ReportSheetModel*>(v->model())) {
      // A sheet's pane: its heading cells (the frozen rows, or the first rows) name the columns.
      const ReportSheet* s = m->sheet();
      for (int mr = 0; mr < std::min(m->rowCount(), 12); ++mr)
        for (int mc = 0; mc < m->columnCount(); ++mc) {
          const int r = m->sheetRow(mr), c = m->sheetColumn(mc);
          if (v->isColumnHidden(mc) || s->isNumber(r, c) || !namesACode(s->text(r, c))) continue;
          const int body = std::min(r + 1, s->rowCount());
          const int need = roomForCodes(m->font(s->styleId(body, c)), 4);
          if (v->columnWidth(mc) < need)
            out << QString("sheet %1 \"%2\" %3 < %4").arg(v->parentWidget()->objectName(), s->text(r, c))
                       .arg(v->columnWidth(mc))
                       .arg(need);
        }
      continue;
    }
    for (int c = 0; c < v->model()->columnCount(); ++c) {
      const QString heading = v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      if (v->isColumnHidden(c) || v->columnWidth(c) == 0 || !namesACode(heading)) continue;
      const int need = roomForCodes(v->font(), 8);
      if (v->columnWidth(c) < need)
        out << QString("grid %1 \"%2\" %3 < %4").arg(v->objectName(), heading).arg(v->columnWidth(c)).arg(need);
    }
  }
  out.removeDuplicates();
  return out;
}

}  // namespace

TEST_F(EveryChildWindow, CodeColumnsShowTheProgramsLongestCodesWhole) {
  g_longCodes = queryRows(db(), "SELECT TRIM(no_value) FROM numbersetup");
  ASSERT_TRUE(g_longCodes.contains("RCWKLYU01000001")) << g_longCodes.join(" ").toStdString();
  g_longCodes << "AGBRN000123";
  int columns = 0;
  QStringList found;
  for (const QString& name : WindowRegistry::names()) {
    SCOPED_TRACE(name.toStdString());
    QPointer<QWidget> w = open(name);
    if (!w) continue;
    settleSheets(w);
    for (const QString& n : narrowCodeColumns(w)) found << name + ": " + n;
    auto* show = w->findChild<QPushButton*>("CmShow");
    if (show && show->isVisible() && show->isEnabled()) {
      show->click();
      // The sheet is measured as the build left it, however long the build takes.
      if (auto* report = dynamic_cast<ReportForm*>(w.data())) report->waitForBuild();
      if (w) settleSheets(w);
      if (w)
        for (const QString& n : narrowCodeColumns(w)) found << name + " after Show: " + n;
    }
    if (w)
      for (QTableView* v : w->findChildren<QTableView*>())
        if (v->model())
          for (int c = 0; c < v->model()->columnCount(); ++c)
            if (namesACode(v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())) ++columns;
    closeAll();
  }
  found.removeDuplicates();
  EXPECT_EQ(found.join("\n").toStdString(), "");
  EXPECT_GT(columns, 40) << "grid columns of codes looked at";
}
