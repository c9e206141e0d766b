// TMainForm: the editor's main window. It owns the current score.
#pragma once

#include <QMainWindow>
#include <memory>

#include "model/Score.h"

class QLabel;

namespace fw {

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  cPartition& Partition() { return *partition_; }

  // Rebuilds the window caption from the score's name.
  void MajTitre();
  // Refreshes the status bar texts for the cursor position.
  void MajBarreEtat();

 private:
  std::unique_ptr<cPartition> partition_;
  QLabel* infoLabel_ = nullptr;
  QLabel* mesureLabel_ = nullptr;
};

}  // namespace fw
