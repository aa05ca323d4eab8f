/*
 * Covers everything between pressing start and the end of an update: the checks on the file, the
 * questions about versions, and the transfer itself. The first tests call the checks directly with
 * names and versions. The fixture tests run the whole start against an emulator, with a scripted
 * view that supplies the answers and records boxes, questions, details and the state of the
 * controls. What the emulator received is compared too, since a start that is refused or declined
 * must send nothing.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "update/updatestart.h"
#include "update_support.h"

using namespace vkttest;
using vkt::Outcome;
using vkt::UpdateTarget;

namespace {

// Asked when the version in the file name is below the installed one; equal versions raise no
// question.
const QString kQ1 = QStringLiteral(
    "File contains older firmware than installed, do you really want to install the old version (could drive the "
    "Duvuri unaccessible)?");
// In the cases below it comes with file versions 5 and 8 and a LAN driver of 3 or above, and after
// the first question when both apply.
const QString kQ2 = QStringLiteral(
    "File contains old firmware not compatible with newer LAN driver, please install firmware Vx09 or higher! "
    "Continue?");
// The opposite mismatch: file versions 10 and 19 with LAN driver 2 or 1.
const QString kQ3 = QStringLiteral(
    "Firmware is not compatible with old LAN driver, please install LAN driver V03 or higher first! Continue?");

}  // namespace

// An extension counts in all capitals or all small letters, not mixed. It is what follows the last
// dot of the file name, so "A.KWF.BIN" is a BIN file and the dot of a folder gives no extension.
TEST(StartChecks, Extensions) {
  struct {
    const char* path;
    UpdateTarget target;
    bool accepted;
  } cases[] = {
      {"/x/A.KWF", UpdateTarget::SoftwareImage, true},  {"/x/A.kwf", UpdateTarget::SoftwareImage, true},
      {"/x/A.Kwf", UpdateTarget::SoftwareImage, false}, {"/x/A.BIN", UpdateTarget::SoftwareImage, false},
      {"/x/A.BIN", UpdateTarget::LanDriver, true},      {"/x/A.bin", UpdateTarget::Firmware, true},
      {"/x/A.Bin", UpdateTarget::LanDriver, false},     {"/x.BIN/A", UpdateTarget::LanDriver, false},
      {"/x/A.KWF.BIN", UpdateTarget::Firmware, true},   {"/x/A.Mem", UpdateTarget::LanDriver, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vkt::extensionAccepted(c.target, vkt::fileExtension(QString::fromLatin1(c.path))), c.accepted) << c.path;
}

TEST(StartChecks, VersionQuestionsInOrder) {
  using V = vkt::ReceiverVersions;
  // The file's version is read from characters 9 and 10 of the name, the installed one from the
  // last two hex digits as they are written: 0x109 is 9. In the third case 25 counts as 5, below
  // the installed 6, so the first question comes as well.
  struct {
    const char* name;
    V versions;
    QStringList questions;
  } cases[] = {
      // FileVersion 10 against installed 9 with LAN driver 2: only the LAN driver question.
      {"ABCDEFGH10.KWF", V{0x02, 0x1234, 0x109}, {kQ3}},
      // FileVersion 8 against installed 10 with LAN driver 3: older, then not compatible.
      {"ABCDEFGH08.KWF", V{0x03, 0x1234, 0x110}, {kQ1, kQ2}},
      // A "2" in the tens place counts nothing: 25 is 5.
      {"ABCDEFGH25.KWF", V{0x03, 0x1234, 0x106}, {kQ1, kQ2}},
      {"ABCDEFGH12.KWF", V{0x03, 0x0001, 0x012}, {}},
      // Hex digits of the LAN driver compare above "2" and "3".
      {"ABCDEFGH05.KWF", V{0x0A, 0x0001, 0x005}, {kQ2}},
      {"ABCDEFGH19.KWF", V{0x01, 0x0001, 0x019}, {kQ3}},
      // The last two digits, however many the version has (the text then runs past 21 characters).
      {"ABCDEFGH12.KWF", V{0x03, 0x0001, 0x1012}, {}},
      {"ABCDEFGH08.KWF", V{0x03, 0x0001, std::int16_t(0x8019)}, {kQ1, kQ2}},
  };
  for (const auto& c : cases) {
    const auto q = vkt::softwareVersionQuestions(c.name, c.versions);
    EXPECT_TRUE(q.error.isEmpty()) << c.name;
    EXPECT_EQ(q.questions, c.questions) << c.name << " / " << c.versions.text().toStdString();
  }
}

// An error comes with an empty list of questions. A caller must look at the error first, or it
// would take the empty list for a version that needs no question.
TEST(StartChecks, UnreadableVersionsAreErrorsNotCrashes) {
  using V = vkt::ReceiverVersions;
  struct {
    const char* name;
    std::optional<V> versions;
  } cases[] = {
      {"SHORT.KWF", V{0x03, 0x0001, 0x012}},       // name below ten characters
      {"ABCDEFGHIJ.KWF", V{0x03, 0x0001, 0x012}},  // no digit at character 10
      {"ABCDEFGH12.KWF", std::nullopt},            // not synchronized yet
      {"ABCDEFGH12.KWF", V{0x03, 0x0001, 0x0FF}},  // a hexadecimal last digit
  };
  for (const auto& c : cases) {
    const auto q = vkt::softwareVersionQuestions(c.name, c.versions);
    EXPECT_FALSE(q.error.isEmpty()) << c.name;
    EXPECT_TRUE(q.questions.isEmpty());
  }
}

namespace {

struct StartFixture : ::testing::Test {
  // Stands first because members are built in this order: the time scale is already in force when
  // the connection is made, and it is lifted last.
  ScopedTimeScale fast{0.05};
  Connected c;
  ScriptedUpdateView view;
  TempFiles files;
  // A value no start would leave behind, so that the tests can see the counter being set back to
  // 1.
  int seq = 77;

  StartFixture() {
    c.sim.withDevice([](vktsim::SimDevice& d) {
      d.update.eraseMs = 100;
      d.status.ident = 0x1234;  // as the versions below
      d.status.softwareVersion = 0x110;
    });
    // Set by hand, so the version questions have something to compare without a probe, whose
    // commands would spoil the count of what was sent.
    c.session->setVersions(vkt::ReceiverVersions{0x03, 0x1234, 0x110});
  }
  // An input that passes the checks on listing and paths; the tests then change the one field they
  // are about.
  vkt::UpdateStartInput input(const QString& path, std::optional<UpdateTarget> target) {
    vkt::UpdateStartInput in;
    in.fileListed = true;
    in.updateFilePath = path;
    in.dialogFileName = path;
    in.target = target;
    return in;
  }
  // Hands over the fixture's own counter, so a test can look at it afterwards. Only the outcome is
  // returned; texts and questions are read from the view.
  Outcome start(const vkt::UpdateStartInput& in) {
    HangGuard guard(*c.session);
    return view.closed(vkt::runUpdateStart(*c.session, view, in, seq)).outcome;
  }
  qsizetype commandsSent() {
    QCoreApplication::processEvents();
    // The condition is never true, so this waits the full 20 ms. Counting at once could give 0
    // merely because a command had not arrived yet.
    spinUntil([] { return false; }, 20);  // let anything in flight arrive
    return c.sim.commands().size();
  }
};

}  // namespace

// Every refusal shows one box and sends nothing.
TEST_F(StartFixture, RefusalsSendNothing) {
  const QString bin = files.write(QStringLiteral("LANDRV.BIN"), patternFile(300));
  const QString kwf = files.write(QStringLiteral("ABCDEFGH12.KWF"), patternFile(300));
  const QString mixed = files.write(QStringLiteral("ABCDEFGH12.Kwf"), patternFile(300));
  const QString empty = files.write(QStringLiteral("EMPTY.BIN"), QByteArray());
  const QString shortName = files.write(QStringLiteral("SW09.KWF"), patternFile(300));
  const QString noFile = QStringLiteral("No connection or file available!");

  auto unlisted = input(bin, UpdateTarget::LanDriver);
  unlisted.fileListed = false;
  // The file to send is still the BIN file, but the name last chosen in the dialog is a Mem file.
  // The refusal expected below shows that the extension is checked on the dialog's name.
  auto memoryFileChosenLast = input(bin, UpdateTarget::LanDriver);
  memoryFileChosenLast.dialogFileName = files.dir.filePath(QStringLiteral("SLOTS.Mem"));

  // "short name" leaves its message open: the name has fewer than ten characters, so its version
  // cannot be read, and any text will do.
  struct {
    const char* name;
    vkt::UpdateStartInput in;
    QString message;  // empty: any clear text
  } cases[] = {
      {"not listed", unlisted, noFile},
      {"file gone", input(files.dir.filePath(QStringLiteral("GONE.BIN")), UpdateTarget::LanDriver), noFile},
      {"a folder", input(files.dir.path(), UpdateTarget::LanDriver), noFile},
      {"no target", input(bin, std::nullopt), QStringLiteral("No Target selected!")},
      {"bin as software", input(bin, UpdateTarget::SoftwareImage), QStringLiteral("No  *.KWF File!")},
      {"mixed case kwf", input(mixed, UpdateTarget::SoftwareImage), QStringLiteral("No  *.KWF File!")},
      {"kwf as firmware", input(kwf, UpdateTarget::Firmware), QStringLiteral("No  *.BIN File!")},
      {"dialog shared", memoryFileChosenLast, QStringLiteral("No  *.BIN File!")},
      {"empty file", input(empty, UpdateTarget::LanDriver), vkt::UpdateTransfer::emptyFileText()},
      {"short name", input(shortName, UpdateTarget::SoftwareImage), QString()},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    view.shown.clear();
    EXPECT_EQ(start(k.in), Outcome::InputError);
    ASSERT_EQ(view.shown.size(), 1);
    if (!k.message.isEmpty()) {
      EXPECT_EQ(view.shown[0], k.message);
    }
    EXPECT_TRUE(view.asked.isEmpty());
    EXPECT_TRUE(view.controls.isEmpty());
    // The counter goes back to 1 even when the start is refused; the first case shows it, coming
    // from 77.
    EXPECT_EQ(seq, 1);
  }
  // Comes last because the link stays off from here. The text is the same as for a missing file,
  // but the outcome differs.
  c.session->setWlan(false);
  view.shown.clear();
  EXPECT_EQ(start(input(bin, UpdateTarget::LanDriver)), Outcome::NotConnected);
  EXPECT_EQ(view.shown, QStringList{noFile});
  // One count at the end covers all the starts above.
  EXPECT_EQ(commandsSent(), 0);
}

TEST_F(StartFixture, AnyNoEndsTheStartSilently) {
  const QString kwf = files.write(QStringLiteral("ABCDEFGH08.KWF"), patternFile(300));
  // Version 8 against the installed 10 with LAN driver 3 raises two questions. A No to the first
  // must keep the second from being asked, so the list of questions is as long as the list of
  // answers.
  for (const QList<bool>& answers : {QList<bool>{false}, QList<bool>{true, false}}) {
    view.asked.clear();
    view.answers = answers;
    EXPECT_EQ(start(input(kwf, UpdateTarget::SoftwareImage)), Outcome::Declined);
    EXPECT_EQ(view.asked, QStringList(QList<QString>{kQ1, kQ2}.mid(0, answers.size())));
    EXPECT_TRUE(view.shown.isEmpty());
  }
  EXPECT_EQ(commandsSent(), 0);
}

TEST_F(StartFixture, YesToEveryQuestionSendsTheImage) {
  const QByteArray contents = patternFile(700);
  const QString kwf = files.write(QStringLiteral("ABCDEFGH08.KWF"), contents);
  view.answers = {true, true};
  // Checked during the transfer, when the list must hold exactly one entry: switched off once and
  // not yet on again.
  view.onBytes = [&](qint64) { EXPECT_EQ(view.controls, QList<bool>{false}) << "controls are off while sending"; };
  EXPECT_EQ(start(input(kwf, UpdateTarget::SoftwareImage)), Outcome::Ok);
  EXPECT_EQ(view.asked, (QStringList{kQ1, kQ2}));
  // The receiver is asked again afterwards; the emulator still reports what it reported before.
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
  EXPECT_EQ(view.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  EXPECT_EQ(view.details, (QStringList{QStringLiteral("The versions did not change: LAN V03; VKT1234 V110"),
                                       QStringLiteral("SHA-256 of the image: ") + digest}));
  EXPECT_EQ(view.controls, (QList<bool>{false, true}));
  vktsim::UpdateLog log;
  c.sim.withDevice([&](vktsim::SimDevice& d) { log = d.updateLog; });
  // 700 bytes travel in three packets of 256, which leaves 68 bytes of fill; the recorded image
  // must be the file without them.
  EXPECT_EQ(log.image, contents);
  EXPECT_EQ(log.nameHeader, QByteArray("\0\0ABCDEFGH08", 12));
}

TEST_F(StartFixture, AFailedTransferShowsItsTextAndRestoresTheControls) {
  // Makes the emulator turn down the transfer at its start, before anything is erased, which the
  // first detail line must say.
  c.sim.withDevice([](vktsim::SimDevice& d) { d.update.startReply = 0; });
  const QString bin = files.write(QStringLiteral("LANDRV.BIN"), patternFile(300));
  EXPECT_EQ(start(input(bin, UpdateTarget::LanDriver)), Outcome::Refused);
  EXPECT_EQ(view.shown, QStringList{QStringLiteral("NACK_RX_Queue: Configuration can not be saved!")});
  // ASSERT, as the next line reads the first entry. The controls must come back after a failure
  // just as after a success.
  ASSERT_EQ(view.details.size(), 2);
  EXPECT_EQ(view.details[0], QStringLiteral("It stopped before the erase: the receiver's memory was not erased."));
  EXPECT_EQ(view.controls, (QList<bool>{false, true}));
}
