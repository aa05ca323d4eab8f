/*
 * Runs the vktctl slots commands read, write and clear against an emulated receiver and compares
 * its slot memory, the saved files, the output and the exit codes. A read fills a .Mem file, a
 * clear zeroes the memory, and a write of that file brings the images back. Unless told otherwise,
 * write and clear first save a backup, and a failed backup stops them before a slot is sent.
 * Simulator and folder last for a whole test, so later steps build on the state left by earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "memory_sim.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

using vkttest::runVktctl;

namespace {

// Copies out the images of slots 1 to 63 as one block, 256 bytes each, laid out as in a .Mem file.
QByteArray simImages(vktsim::Simulator& sim) {
  QByteArray out;
  sim.withDevice([&](vktsim::SimDevice& d) { out = d.memory.images; });
  return out;
}

TEST(VktctlSlots, ReadWriteAndClearAgainstTheEmulator) {
  QTemporaryDir dir;
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  const QString file = dir.filePath("all.Mem");

  auto r = runVktctl(port, {"slots", "read", "-o", file});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QByteArray saved = readFile(file);
  ASSERT_EQ(saved.size(), 16128);
  // Slots count from 1, so slot s starts at (s - 1) * 256: slot 63 starts at 15872 and ends at
  // 16128. Only the first 248 of its 256 bytes are compared with the demo image.
  for (int s = 1; s <= 63; ++s) ASSERT_EQ(saved.mid((s - 1) * 256, 248), vktsim::demoSlotImage(s).left(248)) << s;

  r = runVktctl(port, {"slots", "clear"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Wirklich alle Speicherplätze im VKT33 löschen? [answered No]")) << r.err.toStdString();
  EXPECT_EQ(simImages(sim), vktsim::demoSlotImages()) << "answered No: nothing cleared";

  // Clear and write read a backup first: by default into the current folder, or where --backup says.
  r = runVktctl(port, {"slots", "clear", "--yes"}, 1.0, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(simImages(sim), QByteArray(16128, '\0'));
  const QStringList backups = QDir(dir.path()).entryList({"slots-backup-*.Mem"}, QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(QRegularExpression("^slots-backup-\\d{8}-\\d{6}\\.Mem$").match(backups[0]).hasMatch())
      << backups[0].toStdString();
  const QString defaultBackup = QDir(dir.path()).filePath(backups[0]);
  EXPECT_EQ(readFile(defaultBackup), saved) << "the slots as they were before the clear";
  EXPECT_EQ(r.out, QDir::toNativeSeparators(defaultBackup) + "\n");
  EXPECT_TRUE(
      r.err.contains("The receiver's slots as they were are saved in " + QDir::toNativeSeparators(defaultBackup)))
      << r.err.toStdString();

  const QString backup = dir.filePath("before-write.Mem");
  r = runVktctl(port, {"slots", "write", file, "--backup", backup});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The file was read before the clear, so this shows that a write restores what a read saved,
  // here with all 256 bytes of a slot compared.
  EXPECT_EQ(simImages(sim), saved);
  EXPECT_EQ(readFile(backup), QByteArray(16128, '\0')) << "the cleared slots, as the write found them";

  r = runVktctl(port, {"slots", "clear", "--yes", "--no-backup"}, 1.0, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList({"slots-backup-*.Mem"}, QDir::Files), backups);
}

// A backup that cannot be read completely stops the write: not one slot is sent.
TEST(VktctlSlots, AFailedBackupWritesNothing) {
  QTemporaryDir dir;
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QByteArray zero(16128, '\0');
  const QString file = dir.filePath("zero.Mem");
  writeFile(file, zero);
  sim.withDevice([](vktsim::SimDevice& d) { d.memory.silentAt = 40; });
  for (const QStringList& args : {QStringList{"slots", "write", file}, QStringList{"slots", "clear", "--yes"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    // Forgets the commands of the previous run, so the check below sees only what this one sent.
    sim.clearReceived();
    const auto r = runVktctl(port, args, 0.05, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lastErrLine().toStdString(),
              "The backup of the receiver's slots could not be read: 62 of 63 slots were read; missing: slot 40. "
              "Nothing was written.");
    EXPECT_EQ(simImages(sim), vktsim::demoSlotImages());
    // The backup's read requests are in this list too, so it is not expected to be empty; the
    // first byte, 0x11, tells a slot write from them.
    for (const QByteArray& c : sim.commands()) EXPECT_NE(c.at(0), char(0x11)) << "a slot write went out";
    EXPECT_TRUE(QDir(dir.path()).entryList({"slots-backup-*"}, QDir::Files).isEmpty());
  }
  // --no-backup writes all the same.
  const auto r = runVktctl(port, {"slots", "write", file, "--no-backup"}, 1.0, dir.path());
  // silentAt is still 40 here: it holds back the answer to a read, not to a write, so without a
  // backup all 63 slots go through.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(simImages(sim), zero);
}

TEST(VktctlSlots, FailuresExitWithTheirMessage) {
  QTemporaryDir dir;
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QFile shortFile(dir.filePath("short.Mem"));
  ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
  // 1000 bytes are three whole slots (768) and 232 bytes of a fourth, short of the 16128 of a
  // complete file.
  shortFile.write(vktsim::demoSlotImages().left(1000));
  shortFile.close();

  // A short file: nothing is sent.
  auto r = runVktctl(port, {"slots", "write", shortFile.fileName()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.lastErrLine().endsWith("short.Mem is not a complete memory-slot file; nothing was sent."))
      << r.err.toStdString();
  QList<QByteArray> commands;
  sim.withDevice([&](vktsim::SimDevice& d) { commands = d.commands(); });
  EXPECT_TRUE(commands.isEmpty());

  // A read missing one slot saves no file. The reply timer (300 ms here) also guards the 62 answered
  // requests, so it is not scaled further down.
  sim.withDevice([](vktsim::SimDevice& d) { d.memory.silentAt = 40; });
  const QString file = dir.filePath("part.Mem");
  r = runVktctl(port, {"slots", "read", "-o", file}, 0.05);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.lastErrLine().toStdString(), "62 of 63 slots were read; missing: slot 40.");
  EXPECT_FALSE(QFile::exists(file));

  // A refused write names the slot.
  sim.withDevice([](vktsim::SimDevice& d) {
    // 0 matches no slot, as they count from 1, so the silence ends and the refusal at slot 7 is
    // the only fault left.
    d.memory.silentAt = 0;
    d.memory.terminalAt = 7;
  });
  QFile full(dir.filePath("full.Mem"));
  ASSERT_TRUE(full.open(QIODevice::WriteOnly));
  full.write(vktsim::demoSlotImages());
  full.close();
  r = runVktctl(port, {"slots", "write", full.fileName(), "--no-backup"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Error on saving!")) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine().toStdString(), "Slot 7 was answered with 3; slots 7 to 63 were not written.");

  // These command lines must end with 2, not 1. Among them are a backup option on a read, --backup
  // together with --no-backup, a folder as the backup file, and a backup onto the very file to be
  // written, which would put the old slots over the new ones.
  for (const QStringList& bad :
       {QStringList{"slots"}, QStringList{"slots", "read"}, QStringList{"slots", "read", "x.Mem"},
        QStringList{"slots", "write"}, QStringList{"slots", "write", dir.filePath("none.Mem")},
        QStringList{"slots", "clear", "--no"}, QStringList{"slots", "erase"},
        QStringList{"slots", "read", "-o", dir.filePath("no/such/x.Mem")},
        QStringList{"slots", "read", "-o", dir.filePath("x.Mem"), "--no-backup"},
        QStringList{"slots", "clear", "--backup", dir.filePath("b.Mem"), "--no-backup"},
        QStringList{"slots", "clear", "--yes", "--backup", dir.path()},
        QStringList{"slots", "write", full.fileName(), "--backup", full.fileName()}})
    EXPECT_EQ(runVktctl(port, bad).exitCode, 2) << bad.join(' ').toStdString();
}

}  // namespace
