#include "common/ui/FormParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <memory>

#include "common/core/MasterStore.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"

namespace circ {

QDateEdit* dayBox(const QString& name, QWidget* parent) {
  auto* d = named(new DateBox(today(), parent), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

void keepInWorkingYear(QDateEdit* d) {
  const WorkingContext& c = ctx();
  if (c.FinFrom.isValid() && d->date() < c.FinFrom) d->setDate(today());
  else if (c.FinTo.isValid() && d->date() > c.FinTo) d->setDate(c.FinTo);
}

void keepInWorkingYearOnChange(QObject* owner, QDateEdit* from, QDateEdit* to, const QList<QDateEdit*>& watched) {
  auto applying = std::make_shared<bool>(false);
  const auto rule = [from, to, applying] {
    if (*applying) return;
    *applying = true;
    keepInWorkingYear(from);
    keepInWorkingYear(to);
    *applying = false;
  };
  for (QDateEdit* d : watched) {
    QObject::connect(d, &QDateEdit::dateChanged, owner, rule);
    if (auto* b = qobject_cast<DateBox*>(d)) QObject::connect(b, &DateBox::clicked, owner, rule);
  }
}

void fitBoxesToColumns(const QString& schema, const QString& table, const QList<std::pair<QLineEdit*, QString>>& boxes) {
  if (!Db::hasShared()) return;
  QHash<QString, int> lengths;
  try {
    lengths = textColumnLengths(Db::shared(), schema, table);
  } catch (const DbError&) {
    return;  // the boxes keep their own limits; the save still refuses what does not fit
  }
  for (const auto& [box, column] : boxes) {
    const int n = lengths.value(column.toLower());
    if (n > 0 && n < box->maxLength()) box->setMaxLength(n);
  }
}

void fitBoxesToColumns(const QString& qualifiedTable, const QList<std::pair<QLineEdit*, QString>>& boxes) {
  static const QRegularExpression name(R"(^`([A-Za-z0-9_]+)`\.`([A-Za-z0-9_]+)`$)");
  const QRegularExpressionMatch m = name.match(qualifiedTable);
  if (m.hasMatch()) fitBoxesToColumns(m.captured(1), m.captured(2), boxes);
}

QLabel* headingLabel(const QString& text, QWidget* parent) {
  auto* l = named(new QLabel(text, parent), "LbHeading");
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  l->setFont(f);
  return l;
}

QLabel* shownLabel(const QString& name, QWidget* parent) {
  auto* l = named(new QLabel(parent), name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(60);
  return l;
}

QBoxLayout* layoutHolding(QWidget* form, QWidget* w) {
  for (QBoxLayout* l : form->findChildren<QBoxLayout*>())
    if (l->indexOf(w) >= 0) return l;
  return nullptr;
}

QBoxLayout* centredPair(QWidget* a, QWidget* b) {
  auto* column = new QVBoxLayout;
  column->addStretch();
  column->addWidget(a);
  column->addWidget(b);
  column->addStretch();
  return column;
}

QWidget* canvasserKindNext(const QComboBox* kind, int others, QWidget* code, QWidget* name) {
  if (kind->currentIndex() != others) return code;
  code->setEnabled(false);
  return name;
}

void setTabChain(const QList<QWidget*>& order) {
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void setTabChain(QWidget* form, const QStringList& names) {
  QList<QWidget*> order;
  for (const QString& n : names) order << form->findChild<QWidget*>(n);
  setTabChain(order);
}

}  // namespace circ
