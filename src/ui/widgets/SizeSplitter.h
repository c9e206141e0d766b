// A splitter whose handle reports double clicks (the track area's handle
// sets the height that shows every track).
#pragma once

#include <QSplitter>

namespace fw {

class SizeSplitter : public QSplitter {
  Q_OBJECT

 public:
  using QSplitter::QSplitter;

 signals:
  void HandleDoubleClicked();

 protected:
  QSplitterHandle* createHandle() override;
};

}  // namespace fw
