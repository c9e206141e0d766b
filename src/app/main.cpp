// The editor's entry point.
#include <QApplication>

#include "ui/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Fretwright");
  fw::TMainForm window;
  window.show();
  return QApplication::exec();
}
