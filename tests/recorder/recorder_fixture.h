#pragma once

// A connected emulator with the Recorder page's logic on top, and a view that records what it shows.

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include "display/displayimage.h"
#include "recorder/decoder.h"
#include "recorder/recorder.h"
#include "recorder_sim.h"
#include "scripted_prompter.h"

namespace rectest {

struct RecordingView : vkt::RecorderView {
  QStringList rows;
  QString caption = QStringLiteral("(unset)");
  QList<int> progress;
  QStringList rates;
  bool buttons = true;
  bool deco = true, swap = true;
  int savedCount = 0, imageCount = 0;
  void listCleared() override { rows.clear(); }
  void entryAdded(int row, const QString& text) override {
    while (rows.size() <= row) rows << QString();
    rows[row] = text;
  }
  void setDecodeCaption(const QString& c) override { caption = c; }
  void setButtonsEnabled(bool e) override { buttons = e; }
  void setDecodeEnabled(bool d, bool s) override { deco = d, swap = s; }
  void setProgress(int p) override { progress << p; }
  void setCompressionText(const QString& t) override { rates << t; }
  void filesChanged() override { ++savedCount; }
  void imageChanged() override { ++imageCount; }
};

struct RecorderFixture : vkttest::Connected {
  RecordingView view;
  vkt::DisplayImage image;
  vkt::Recorder recorder{*session, view, &image};
  QTemporaryDir dir;

  RecorderFixture() = default;

  void recSim(const std::function<void(vktsim::RecorderSim&)>& f) {
    sim.withDevice([&](vktsim::SimDevice& d) { f(d.recorder); });
  }

  // The operations as a front end runs them: the result's box after the call.
  bool loadList() { return closed(recorder.loadList()).ok(); }
  template <class R>
  R closed(R result) {
    vkt::showResult(prompter, result);
    return result;
  }

  // How a copy ended, as the tests tell them apart.
  enum class Copied { Saved, ToDisplayCopy, Declined, Failed };
  static Copied copied(const vkt::DownloadResult& r) {
    if (r.ok()) return r.savedTo == vkt::SavedTo::DisplayCopy ? Copied::ToDisplayCopy : Copied::Saved;
    return r.outcome == vkt::Outcome::Declined ? Copied::Declined : Copied::Failed;
  }
  Copied download(int row, bool decode = true, bool swap = false) {
    vkt::Recorder::DownloadOptions o;
    o.row = row;
    o.decode = decode;
    o.swap = swap;
    o.folder = dir.path();
    const vkt::DownloadResult r = closed(recorder.copyRecording(o));
    if (r.savedTo == vkt::SavedTo::File) {
      EXPECT_EQ(r.path, recorder.lastTarget());
    }
    lastCopy = r;
    return copied(r);
  }
  vkt::DownloadResult lastCopy;

  QString lastMessage() const { return prompter.shown.isEmpty() ? QString() : prompter.shown.last(); }
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

  // Every command the receiver has taken, read on the emulator's thread (its answers may be out
  // before the emulator's log is updated).
  QList<QByteArray> commands() {
    QList<QByteArray> c;
    sim.withDevice([&](vktsim::SimDevice& d) { c = d.commands(); });
    return c;
  }
  // Commands the receiver got that start with these bytes.
  int commandsStartingWith(const QByteArray& prefix) {
    int n = 0;
    for (const auto& c : commands()) n += c.startsWith(prefix);
    return n;
  }
};

// What the recording becomes when its blocks are decoded in one go, offline.
inline QByteArray decodedOffline(const vktsim::SimRecording& rec, bool decode, bool swap, vkt::DisplayImage* image) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder dec(&buf, image, decode, swap);
  dec.header(rec.flags, rec.pages);
  auto maker = rec.blocks();
  for (std::uint32_t i = 0; i < (rec.pages + 15) / 16; ++i) {
    const QByteArray b = maker(i);
    dec.block(reinterpret_cast<const std::uint8_t*>(b.constData()));
  }
  dec.finish();
  return out;
}

}  // namespace rectest
