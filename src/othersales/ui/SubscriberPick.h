#pragma once
// The subscriber of an entry window whose copies go through the subscriber's agent (a free copy
// entry, a sponsor deal): F1 in its code box picks one from the window's lookup, which brings the
// subscriber's name and, when the agent keeps an account of the unit, the agent (code, serial
// number, name, location); any change of the code empties what it brought.
#include <QLineEdit>
#include <QString>

namespace circ::othersales {

struct SubscriberBoxes {
  QLineEdit* code;
  QLineEdit* name;
  // Labels or boxes.
  QWidget *agentCode, *agentSerial, *agentName, *agentLocation;
  QString agentNamePrefix = {};  // shown before the agent's name
};

// Every change of the code's text empties the name and the agent.
void emptiedWithCode(QObject* owner, const SubscriberBoxes& boxes);
// The subscriber `code` (as picked or typed) shown with its name and agent; a code that names
// no subscriber shows nothing more.
void showSubscriber(const SubscriberBoxes& boxes, const QString& code);

}  // namespace circ::othersales
