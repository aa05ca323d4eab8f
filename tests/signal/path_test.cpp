// Paths as users write them, reduced to one form: what every "inside the folder" and "is this the input"
// check compares. The Windows cases run in the Windows build (under Wine in scripts/windows/test.sh).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/fileidentity.h"
#include "common/userfolders.h"
#include "recorder/entry.h"
#include "test_files.h"

namespace {

using vkt::fullPath;

const QString kName = QStringLiteral("File1_40960Spls_145500000Hz.WAV");

// The current folder, as the system writes it.
QString here() { return QDir::cleanPath(QDir::currentPath()); }

struct PathCase {
  QString path;
  QString full;
};

TEST(PathIdentity, EverySpellingComesOutInOneForm) {
  const QString longName(200, QLatin1Char('n'));
  std::vector<PathCase> cases = {
      {QString(), QString()},
      {QStringLiteral("x"), here() + QStringLiteral("/x")},
      {QStringLiteral("./a/../x/"), here() + QStringLiteral("/x")},
      {QStringLiteral("."), here()},
  };
#ifndef Q_OS_WIN
  cases.push_back({QStringLiteral("/a/./b/../c/"), QStringLiteral("/a/c")});
  // Long paths stay whole.
  cases.push_back({QStringLiteral("/t/") + longName + QLatin1Char('/') + longName,
                   QStringLiteral("/t/") + longName + QLatin1Char('/') + longName});
#else
  // A rooted path takes the current folder's drive.
  const QString drive = here().left(2);
  cases.insert(cases.end(), {
                                // Long paths stay whole (Windows' old limit was 260 characters).
                                {QStringLiteral("\\t\\") + longName + QLatin1Char('\\') + longName,
                                 drive + QStringLiteral("/t/") + longName + QLatin1Char('/') + longName},
                                {QStringLiteral("\\Users\\me\\Music"), drive + QStringLiteral("/Users/me/Music")},
                                {QStringLiteral("/tmp/x"), drive + QStringLiteral("/tmp/x")},
                                {QStringLiteral("c:\\x\\..\\y\\"), QStringLiteral("C:/y")},
                                {QStringLiteral("C:/"), QStringLiteral("C:/")},
                                {QStringLiteral("\\\\server\\share\\x\\"), QStringLiteral("//server/share/x")},
                                {QStringLiteral("\\\\?\\C:\\Users\\me"), QStringLiteral("C:/Users/me")},
                                {QStringLiteral("\\\\?\\UNC\\server\\share\\x"), QStringLiteral("//server/share/x")},
                                {QStringLiteral(".\\a\\..\\x"), here() + QStringLiteral("/x")},
                            });
#endif
  for (const PathCase& c : cases) EXPECT_EQ(fullPath(c.path), c.full) << c.path.toStdString();
}

TEST(PathIdentity, InsideTheFolderWhateverTheSpelling) {
  struct Case {
    QString path, folder;
    bool directlyIn;
  };
  std::vector<Case> cases = {
      {QStringLiteral("/a/b"), QStringLiteral("/a"), true},
      {QStringLiteral("/a/b"), QStringLiteral("/a/"), true},
      {QStringLiteral("/a/./b"), QStringLiteral("/x/../a"), true},
      {QStringLiteral("/a/b/c"), QStringLiteral("/a"), false},  // deeper down
      {QStringLiteral("/a"), QStringLiteral("/a"), false},      // the folder itself
      {QStringLiteral("/a/../b"), QStringLiteral("/a"), false},
      {QStringLiteral("/ab"), QStringLiteral("/a"), false},
      {QStringLiteral("x"), QStringLiteral("."), true},
      {QStringLiteral("sub/../x"), here(), true},
      {here() + QStringLiteral("/x"), QStringLiteral("."), true},
      {QStringLiteral("x"), QString(), false},
      {QString(), QStringLiteral("."), false},
  };
#ifdef Q_OS_WIN
  const QString drive = here().left(2);
  cases.insert(cases.end(),
               {
                   // The case that refused every rooted --dir: the folder without its drive.
                   {drive + QStringLiteral("\\Users\\me\\Music\\") + kName, QStringLiteral("\\Users\\me\\Music"), true},
                   {QStringLiteral("\\Users\\me\\Music\\") + kName, drive + QStringLiteral("/users/ME/music"), true},
                   {QStringLiteral("\\\\server\\share\\x\\y"), QStringLiteral("//SERVER/share/x"), true},
                   {QStringLiteral("\\\\?\\C:\\x\\y"), QStringLiteral("c:\\x"), true},
                   {QStringLiteral("C:\\x\\y"), QStringLiteral("D:\\x"), false},
               });
#else
  cases.push_back({QStringLiteral("/A/b"), QStringLiteral("/a"), false});  // letter case counts here
#endif
  for (const Case& c : cases)
    EXPECT_EQ(vkt::liesDirectlyIn(c.path, c.folder), c.directlyIn)
        << c.path.toStdString() << " in " << c.folder.toStdString();
}

// The download's target for every way of naming a folder, and a file really written there.
TEST(PathIdentity, DownloadTargetForEveryFolderSpelling) {
  QTemporaryDir dir;
  const QString real = fullPath(dir.path());
  const QString rel = QDir::current().relativeFilePath(real);
  std::vector<QString> spellings = {real, real + QLatin1Char('/'), rel, real + QStringLiteral("/sub/..")};
#ifdef Q_OS_WIN
  // Rooted (without the drive, the current folder being on the same one), backslashes, another letter case.
  if (real.at(1) == QLatin1Char(':') && here().left(2).compare(real.left(2), Qt::CaseInsensitive) == 0)
    spellings.push_back(QDir::toNativeSeparators(real.mid(2)));
  spellings.push_back(QDir::toNativeSeparators(real).toLower());
  spellings.push_back(QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(real));
#endif
  ASSERT_TRUE(QDir(real).mkdir(QStringLiteral("sub")));
  for (const QString& folder : spellings) {
    const QString target = vkt::targetPathIn(folder, kName);
    ASSERT_FALSE(target.isEmpty()) << folder.toStdString();
    EXPECT_TRUE(vkt::samePath(target, real + QLatin1Char('/') + kName)) << folder.toStdString();
    QFile::remove(target);
    vkttest::writeFile(target, "x");
    EXPECT_TRUE(QFileInfo::exists(real + QLatin1Char('/') + kName)) << folder.toStdString();
  }
  // A folder path past Windows' old 260-character limit.
  QString deep = real;
  for (int i = 0; i < 3; ++i) {
    deep += QLatin1Char('/') + QString(100, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
  }
  const QString target = vkt::targetPathIn(deep, kName);
  ASSERT_FALSE(target.isEmpty());
  vkttest::writeFile(target, "x");
  EXPECT_EQ(vkttest::readFile(deep + QLatin1Char('/') + kName), "x");
}

// Where copies and dialogs go on a first start: the user's Music, else Documents, else home; never the
// program's folder, even when that is the current one (as under a shortcut that starts it there).
TEST(UserFolders, FirstFolderIsTheUsersNeverTheProgramsOwn) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QCoreApplication::applicationDirPath()));
  EXPECT_TRUE(vkt::isProgramFolder(QDir::currentPath()));
  EXPECT_TRUE(vkt::isProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/translations")));
  EXPECT_FALSE(vkt::isProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("-other")));
#ifdef Q_OS_WIN
  EXPECT_TRUE(vkt::samePath(vkt::defaultUserFolder(), QStandardPaths::writableLocation(QStandardPaths::MusicLocation)));
#else
  // The test's own home (tests/common/test_main.cpp).
  const QDir home(QDir::homePath());
  ASSERT_TRUE(home.mkpath(QStringLiteral("Music")) && home.mkpath(QStringLiteral("Documents")));
  EXPECT_EQ(vkt::defaultUserFolder(), vkt::fullPath(home.filePath(QStringLiteral("Music"))));
  ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Music"))).removeRecursively());
  EXPECT_EQ(vkt::defaultUserFolder(), vkt::fullPath(home.filePath(QStringLiteral("Documents"))));
  ASSERT_TRUE(QDir(home.filePath(QStringLiteral("Documents"))).removeRecursively());
  EXPECT_EQ(vkt::defaultUserFolder(), vkt::fullPath(home.path()));
  // From a terminal, the folder it was started in, unless that is the program's.
  const QString elsewhere = home.filePath(QStringLiteral("here"));
  ASSERT_TRUE(home.mkpath(elsewhere) && QDir::setCurrent(elsewhere));
  EXPECT_EQ(vkt::defaultUserFolder(),
            vkt::startedFromTerminal() ? vkt::fullPath(elsewhere) : vkt::fullPath(home.path()));
#endif
  QDir::setCurrent(before);
  EXPECT_FALSE(vkt::isProgramFolder(vkt::defaultUserFolder()));
}

}  // namespace
