// Files compared as files, not as spellings: what the offline commands use to keep their outputs off
// their inputs; and inputs that are no regular files, told apart without opening them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fileidentity.h"
#include "test_files.h"

namespace {

TEST(FileIdentity, SameFileWhateverThePathSaysAndOnlyThen) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("in.WAV"));
  vkttest::writeFile(a, "a");
  vkttest::writeFile(dir.filePath(QStringLiteral("other.WAV")), "b");
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(dir.filePath(QStringLiteral("hard"))).constData()),
            0);
  ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("soft"))));
  ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("sub/up"))));
  const QString rel = QDir::current().relativeFilePath(a);

  struct Case {
    QString a, b;
    bool same;
  };
  const Case cases[] = {
      {a, a, true},
      {a, rel, true},                                              // relative and absolute
      {a, dir.filePath(QStringLiteral("sub/../in.WAV")), true},    // a detour
      {a, dir.filePath(QStringLiteral("hard")), true},             // a hard link
      {a, dir.filePath(QStringLiteral("soft")), true},             // a symbolic link
      {a, dir.filePath(QStringLiteral("sub/up/in.WAV")), true},    // through a linked folder
      {a, dir.filePath(QStringLiteral("other.WAV")), false},
      {a, dir.filePath(QStringLiteral("in.wav")), false},          // another name on this file system
      {a, dir.filePath(QStringLiteral("new.png")), false},         // an output not there yet
      // Two outputs not there yet: the same when they would be one file.
      {dir.filePath(QStringLiteral("x.sigmf-data")), dir.filePath(QStringLiteral("sub/up/x.sigmf-data")), true},
      {dir.filePath(QStringLiteral("x.sigmf-data")), dir.filePath(QStringLiteral("sub/x.sigmf-data")), false},
      {dir.filePath(QStringLiteral("none/x")), dir.filePath(QStringLiteral("none/../none/x")), true},
      {a, QString(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vkt::sameFile(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
    EXPECT_EQ(vkt::sameFile(c.b, c.a), c.same) << c.b.toStdString() << " / " << c.a.toStdString();
  }
}

TEST(FileIdentity, OnlyRegularFilesAreInputs) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f"));
  vkttest::writeFile(file, "x");
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_TRUE(vkt::notARegularFile(file).isEmpty());
  for (const QString& bad : {fifo, dir.path(), dir.filePath(QStringLiteral("missing")), QStringLiteral("/dev/null")})
    EXPECT_FALSE(vkt::notARegularFile(bad).isEmpty()) << bad.toStdString();
}

}  // namespace
