/*
 * Installs a splitter handle that turns a left-button double click into the owning SizeSplitter's
 * HandleDoubleClicked signal. Every handle the splitter creates goes through createHandle, so each
 * one reports it.
 */
#include "ui/widgets/SizeSplitter.h"

#include <QMouseEvent>

namespace fw {
namespace {

class Handle : public QSplitterHandle {
 public:
  Handle(Qt::Orientation o, SizeSplitter* parent) : QSplitterHandle(o, parent), owner_(parent) {}

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Other buttons fall through to nothing: they do not reach QSplitterHandle's own double-click
    // handling either.
    if (e->button() == Qt::LeftButton) emit owner_->HandleDoubleClicked();
  }

 private:
  SizeSplitter* owner_;
};

}  // namespace

QSplitterHandle* SizeSplitter::createHandle() { return new Handle(orientation(), this); }

}  // namespace fw
