#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "memory_sim.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

using vkttest::runVktctl;

namespace {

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
  for (int s = 1; s <= 63; ++s) ASSERT_EQ(saved.mid((s - 1) * 256, 248), vktsim::demoSlotImage(s).left(248)) << s;

  r = runVktctl(port, {"slots", "clear"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Wirklich alle Speicherplätze im VKT33 löschen? [answered No]")) << r.err.toStdString();
  EXPECT_EQ(simImages(sim), vktsim::demoSlotImages()) << "answered No: nothing cleared";

  r = runVktctl(port, {"slots", "clear", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(simImages(sim), QByteArray(16128, '\0'));

  r = runVktctl(port, {"slots", "write", file});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(simImages(sim), saved);
}

TEST(VktctlSlots, FailuresExitWithTheirMessage) {
  QTemporaryDir dir;
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QFile shortFile(dir.filePath("short.Mem"));
  ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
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
    d.memory.silentAt = 0;
    d.memory.terminalAt = 7;
  });
  QFile full(dir.filePath("full.Mem"));
  ASSERT_TRUE(full.open(QIODevice::WriteOnly));
  full.write(vktsim::demoSlotImages());
  full.close();
  r = runVktctl(port, {"slots", "write", full.fileName()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Error on saving!")) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine().toStdString(), "Slot 7 was answered with 3; slots 7 to 63 were not written.");

  for (const QStringList& bad :
       {QStringList{"slots"}, QStringList{"slots", "read"}, QStringList{"slots", "read", "x.Mem"},
        QStringList{"slots", "write"}, QStringList{"slots", "write", dir.filePath("none.Mem")},
        QStringList{"slots", "clear", "--no"}, QStringList{"slots", "erase"},
        QStringList{"slots", "read", "-o", dir.filePath("no/such/x.Mem")}})
    EXPECT_EQ(runVktctl(port, bad).exitCode, 2) << bad.join(' ').toStdString();
}

}  // namespace
