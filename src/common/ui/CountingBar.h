#pragma once
// A progress bar for work whose total is not known yet: while it moves to and fro a plain bar
// draws no text, so the count it is given (rows read so far) would never show. This one shows
// its format then, and behaves as a plain bar once it has a range.
#include <QProgressBar>

namespace circ {

class CountingBar : public QProgressBar {
 public:
  using QProgressBar::QProgressBar;
  QString text() const override { return minimum() == 0 && maximum() == 0 ? format() : QProgressBar::text(); }
};

}  // namespace circ
