#pragma once

#include <QIODevice>

namespace vkt::cli {

// Standard output as the target of a copy (download --stdout): the bytes go out as they come, in binary, with no
// file to put in place. A reader that closes the pipe makes the next write fail with the system's reason (no
// signal ends the program), and a write that waits for a slow reader ends when Ctrl+C is pressed.
class StdoutSink : public QIODevice {
  Q_OBJECT
 public:
  StdoutSink();
  bool isSequential() const override { return true; }
  // A write was ended by Ctrl+C.
  bool interrupted() const { return m_interrupted; }
  // Standard output is a terminal, where binary data has no place.
  static bool isTerminal();

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  void prepare();
  bool m_interrupted = false;
};

}  // namespace vkt::cli
