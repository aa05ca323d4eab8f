#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "scripted_prompter.h"
#include "update/updatestart.h"

namespace vkttest {

// Records what the page would show and answers questions from a script (No when it runs out).
class ScriptedUpdateView : public vkt::UpdateView {
 public:
  void setSendLabel(const QString& t) override {
    sendLabel = t;
    if (onSendLabel) onSendLabel(t);
  }
  void setBytesLabel(qint64 n) override {
    bytes << n;
    if (onBytes) onBytes(n);
  }
  void setProgress(int p) override { progress = p; }
  // The page's box after the operation returned.
  vkt::Result closed(const vkt::Result& r) {
    if (!r.message.isEmpty()) shown << r.message;
    details = r.details;
    return r;
  }
  bool confirm(const QString& t) override {
    asked << t;
    return answers.isEmpty() ? false : answers.takeFirst();
  }
  void setControlsEnabled(bool e) override { controls << e; }

  QString sendLabel = QStringLiteral("Bytes sent:");
  QList<qint64> bytes;  // every number bytesLabel showed, in order
  int progress = -1;
  QStringList shown, asked;
  QStringList details;  // what the last result named beside its text
  QList<bool> answers;
  QList<bool> controls;
  std::function<void(const QString&)> onSendLabel;
  std::function<void(qint64)> onBytes;
};

// Test files in a temporary folder.
struct TempFiles {
  QTemporaryDir dir;
  QString write(const QString& name, const QByteArray& contents) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(contents);
    return path;
  }
};

inline QByteArray patternFile(int size) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = char((i * 13 + 5) % 253);
  return b;
}

// A guard for tests whose failure would be a wait that never ends: ends every wait after realMs.
struct HangGuard {
  explicit HangGuard(vkt::Session& s, int realMs = 20000) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&s, this] {
      fired = true;
      s.abortWaits();
    });
    timer.start(realMs);
  }
  QTimer timer;
  bool fired = false;
};

}  // namespace vkttest

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
