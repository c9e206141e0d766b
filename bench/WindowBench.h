// What the benchmarks that drive the editor's window share: a question
// service that answers every question at once, and the CPU time of the
// calling thread (what an action costs when the machine is busy with other
// work; the wall time then includes waiting for a core).
#pragma once

#include <ctime>

#include "ui/common/Dialogs.h"

namespace fw::bench {

struct Silence : fw::UiDialogs {
  fw::MessageResult Message(QWidget*, const fw::MessageBoxRequest&) override { return fw::MessageResult::OK; }
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
};

inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace fw::bench
