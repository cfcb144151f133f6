#pragma once
// What the agent master's files share: its date boxes, the day shown for a date not stored, and
// the rule that a changed code empties what depends on it.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "common/core/Platform.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"

namespace circ::agentmaster {

inline QDateEdit* dateBox(QWidget* parent, const char* name) {
  auto* d = named(new DateBox(parent), name);
  d->setLocale(QLocale::c());
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  d->setDate(today());
  return d;
}

inline QDate orToday(const QDate& d) { return d.isValid() ? d : today(); }

// Every change of `code` empties the boxes and labels of `dependents`.
inline void emptiesOnChange(QObject* owner, QLineEdit* code, const QList<QWidget*>& dependents) {
  QObject::connect(code, &QLineEdit::textChanged, owner, [dependents] {
    for (QWidget* w : dependents) {
      if (auto* box = qobject_cast<QLineEdit*>(w)) box->clear();
      else if (auto* label = qobject_cast<QLabel*>(w)) label->clear();
    }
  });
}

}  // namespace circ::agentmaster
