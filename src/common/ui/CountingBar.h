#pragma once
// A progress bar for work whose total is not known yet: while it moves to and fro a plain bar
// draws no text, so the count it is given (rows read so far) would never show. This one shows
// its format then, and behaves as a plain bar once it has a range.
#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include "common/ui/FormParts.h"
#include "common/ui/WorkerRun.h"

namespace circ {

class CountingBar : public QProgressBar {
 public:
  using QProgressBar::QProgressBar;
  QString text() const override { return minimum() == 0 && maximum() == 0 ? format() : QProgressBar::text(); }
};

// The bar a window's run counts on and the Cancel button that stops the run, added side by side
// to `row` (the bar takes its width), so every window that shows them shows the same pair.
struct CountingBarPair {
  CountingBar* bar;
  QPushButton* cancel;
};
inline CountingBarPair addCountingBar(QWidget* owner, QBoxLayout* row, const QString& barName,
                                      const QString& cancelName) {
  CountingBarPair p{named(new CountingBar(owner), barName), named(new QPushButton(QStringLiteral("Cancel"), owner), cancelName)};
  row->addWidget(p.bar, 1);
  row->addWidget(p.cancel);
  return p;
}

// A reading stopped before anything was listed: the bar stays, still, with the words said of a
// stopped run, so the empty list is not taken for one with nothing to list.
inline void showStopped(QProgressBar* bar) {
  bar->setRange(0, 1);
  bar->setValue(0);
  bar->setFormat(kRunStopped.trimmed());
  bar->setTextVisible(true);
  bar->setVisible(true);
}

}  // namespace circ
