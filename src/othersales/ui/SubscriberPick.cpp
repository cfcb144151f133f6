/*
 * Fills and empties the boxes that show a subscriber and its agent: showSubscriber sets the code,
 * and the connection made by emptiedWithCode answers that change by clearing what belonged to the
 * previous one.
 */
#include "othersales/ui/SubscriberPick.h"

#include <QLabel>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "othersales/core/OtherSalesList.h"

namespace circ::othersales {

namespace {

void setShown(QWidget* w, const QString& text) {
  if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
}

}  // namespace

void emptiedWithCode(QObject* owner, const SubscriberBoxes& b) {
  // The boxes are captured by value, so the caller may pass a temporary.
  QObject::connect(b.code, &QLineEdit::textChanged, owner, [b] {
    b.name->clear();
    for (QWidget* w : {b.agentCode, b.agentSerial, b.agentName, b.agentLocation}) setShown(w, {});
  });
}

void showSubscriber(const SubscriberBoxes& b, const QString& code) {
  // Set before the rest: its change signal clears the name and agent, which would wipe values
  // filled in earlier.
  b.code->setText(code);
  if (code.isEmpty()) return;
  const std::optional<SubscriberAgent> a = subscriberAgent(Db::shared(), code, WorkingYear::current());
  if (!a) return;
  b.name->setText(a->subName);
  if (!a->agentKept) return;
  setShown(b.agentCode, a->agentCode);
  setShown(b.agentSerial, a->agentSerial);
  setShown(b.agentName, b.agentNamePrefix + a->agentName);
  setShown(b.agentLocation, a->agentLocation);
}

}  // namespace circ::othersales
