#pragma once

#include <QByteArray>
#include <QIODevice>

#include "signal/sigmf.h"

namespace vkt {

// Turns decoded WAV sample frames (in-phase left, quadrature right) into bare complex samples of a SigMF data
// type as they are written, and passes them on: what a SigMF data file holds, for a tool that reads a stream.
// A frame split across writes is kept until its rest comes.
class IqStream : public QIODevice {
  Q_OBJECT
 public:
  IqStream(QIODevice& out, SigmfDatatype type, int bytesPerSample, QObject* parent = nullptr);

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  QIODevice& m_out;
  SigmfDatatype m_type;
  int m_bytesPerSample;
  QByteArray m_partial;  // the start of a frame whose rest has not come yet
  QByteArray m_converted;
};

}  // namespace vkt
