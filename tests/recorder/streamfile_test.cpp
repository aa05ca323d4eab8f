// The streamed output file: what arrives on disk, where patches behind the end land, and that the
// target is only ever replaced whole.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "common/streamfile.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

TEST(StreamFile, PiecesAndPatchesArriveInPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.wav"));
  constexpr qint64 seg = qint64(vkt::StreamFile::kSegmentBytes);
  // Sizes around the segment boundaries, one past several segments, and one long enough for the
  // background writer (the first few MiB are written without it).
  // Writes of random lengths, and of whole pages (which can go straight to the file).
  for (const qint64 total : {qint64(0), qint64(100), seg - 1, seg, seg + 1, 3 * seg + 12345, 9 * seg + 777})
    for (const qint64 piece : {qint64(0), qint64(64) << 10}) {
      SCOPED_TRACE(total);
      SCOPED_TRACE(piece);
      QByteArray expected(total, '\0');
      std::mt19937 rng{std::uint32_t(total)};
      for (auto& c : expected) c = char(rng());
      vkt::StreamFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(f.errorString());
      for (qint64 at = 0; at < total;) {
        const qint64 n = std::min<qint64>(total - at, piece > 0 ? piece : 1 + qint64(rng() % 300000));
        ASSERT_EQ(f.write(expected.constData() + at, n), n);
        at += n;
      }
      ASSERT_EQ(f.size(), total);
      // Patches as a WAV header gets them: near the start (long gone to disk in big files), and one
      // in the last, still unwritten piece.
      for (const qint64 at : {qint64(4), qint64(40), total - 8}) {
        if (at < 0 || at + 4 > total) continue;
        const QByteArray p = QByteArray::number(at).rightJustified(4, '#').right(4);
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(p), 4);
        expected.replace(at, 4, p);
      }
      ASSERT_TRUE(f.seek(total));
      EXPECT_FALSE(f.seek(total + 1));  // no holes
      ASSERT_TRUE(f.commit()) << qPrintable(f.errorString());
      EXPECT_EQ(readFile(path), expected);
    }
}

TEST(StreamFile, TargetReplacedOnlyByCommit) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.wav"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  const QByteArray big(3 * qint64(vkt::StreamFile::kSegmentBytes), 'x');
  {
    vkt::StreamFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(big), big.size());
    EXPECT_EQ(readFile(path), "old contents");  // segments are on their way, the target untouched
  }                                             // destroyed without commit
  EXPECT_EQ(readFile(path), "old contents");
  {
    vkt::StreamFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(big), big.size());
    f.cancelWriting();
    EXPECT_FALSE(f.commit());
  }
  EXPECT_EQ(readFile(path), "old contents");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("out.wav")});  // no leftovers

  // A replaced file keeps its permissions.
  const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(path, perms));
  {
    vkt::StreamFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(big), big.size());
    ASSERT_TRUE(f.commit()) << qPrintable(f.errorString());
  }
  EXPECT_EQ(readFile(path), big);
#ifndef Q_OS_WIN  // Windows keeps no group or other permissions in the file
  const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;  // depend on who asks
  EXPECT_EQ(QFile::permissions(path) & ~user, perms);
#endif
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.wav")});

  vkt::StreamFile missing(dir.filePath(QStringLiteral("no/such/folder/out.wav")));
  EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
  EXPECT_FALSE(missing.errorString().isEmpty());
}

}  // namespace
