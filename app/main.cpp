// The desktop program: no arguments. Makes the frame with its fight-card bar, runs the event
// loop, and returns 0 after the frame is closed.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/error_boxes.h"
#include "app/frame.h"

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ringwald"));
  QApplication::setQuitOnLastWindowClosed(true);

  ringwald::app::InstallDefaultHooks();
  int result = 0;
  {
    // The bar fills its lists while the frame is made: boxes from then on are the program's.
    ringwald::app::MessageBoxPresenter* boxes = ringwald::app::InstallMessageBoxes(nullptr);
    ringwald::app::Frame frame;
    boxes->setOwner(&frame);
    frame.show();
    // RINGWALD_TIMING=1 reports how long the frame took to come up (see scripts/screenshot.sh).
    if (std::getenv("RINGWALD_TIMING")) {
      QTimer::singleShot(0, &frame, [&sinceStart] {
        std::fprintf(stderr, "ringwald: frame shown after %lld ms\n",
                     static_cast<long long>(sinceStart.elapsed()));
      });
    }
    result = QApplication::exec();
    ringwald::app::UninstallMessageBoxes();
  }
  return result;
}
