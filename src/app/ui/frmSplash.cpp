/*
 * Shows a frameless start-up picture while a short timer runs, then opens the login window and
 * disposes of itself.
 */
#include "app/ui/frmSplash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/frmLogin.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  auto* lay = new QVBoxLayout(this);
  auto* img = new QLabel("<h1>Circulation</h1><p>Tarvessa (Pvt.) LTD</p>", this);
  img->setObjectName("Image1");
  img->setAlignment(Qt::AlignCenter);
  img->setMinimumSize(420, 240);
  lay->addWidget(img);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::tick);
  Timer1->start();
  centreOnScreen(this);
}

void frmSplash::tick() {
  if (step_ < 50) {
    step_ += 5;
    level_ += 5;
  } else {
    level_ -= 5;
  }
  // Ten ticks raise level_ to 50 and ten more bring it back to 0, where the login opens.
  if (level_ > 0) return;
  Timer1->stop();
  auto* login = new frmLogin();
  login->setAttribute(Qt::WA_DeleteOnClose);
  login->show();
  close();
  // Closing only hides the splash, so it is freed here, which requires it to be created with new.
  deleteLater();
}

}  // namespace circ
