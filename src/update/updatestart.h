#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "link/receiverversions.h"
#include "link/session.h"
#include "update/updatetransfer.h"

namespace vkt {

// The Update Software page as the Start sees it: the transfer's labels, the page's boxes and
// questions, and the controls that must not start another operation meanwhile.
class UpdateView : public TransferView {
 public:
  // Yes/No; true only for Yes.
  virtual bool confirm(const QString& text) = 0;
  // startButton, syncButton and pageTabs.
  virtual void setControlsEnabled(bool enabled) = 0;
};

// What the page holds when Start is pressed.
struct UpdateStartInput {
  bool fileListed = false;             // applicationList has a line
  QString updateFilePath;              // where the contents come from
  QString dialogFileName;              // the file last chosen in openDialog: its name and extension are checked
  std::optional<UpdateTarget> target;  // the selected radio button
  // Every check and question, then stop before the transfer start: the result says what would be sent.
  bool checkOnly = false;
};

namespace update {
// After a completed transfer: how long the receiver may take to be back, how often it is asked which image
// runs, and how long its versions may take then.
inline constexpr int kReceiverBackMs = 30000;
inline constexpr int kProbesAfterUpdate = 3;
inline constexpr int kVersionsAfterMs = 2000;
}  // namespace update

// The name without folder, in the byte form the receiver's name header takes.
QByteArray ansiFileName(const QString& path);
// The extension with its dot, as typed ("" when the name has none).
QString fileExtension(const QString& path);
// Whether the extension suits the target (case-sensitive: upper or lower case only).
bool extensionAccepted(UpdateTarget target, const QString& extension);

// The version questions for a software image, in the order they are asked; or, when the name cannot be read
// or the versions are unknown or unfit, the error to show instead (nothing is sent then).
struct VersionQuestions {
  QString error;
  QStringList questions;
};
VersionQuestions softwareVersionQuestions(const QByteArray& ansiName, const std::optional<ReceiverVersions>& versions);

// "Start": the checks, the version questions, the transfer with the controls disabled, and the
// closing box. blockSequence is set to 1 first. Declined when a version question was answered No.
// After the transfer start the result names more in its details: after success the versions before and after
// (the receiver is asked again once it is back), after a failure where it stopped; then the image's SHA-256
// (also in the trace).
Result runUpdateStart(Session& session, UpdateView& view, const UpdateStartInput& input, int& blockSequence);

// The status probe again after an update, once the link is up, and the versions the receiver then reports
// (none when it did not answer within update::kReceiverBackMs).
std::optional<ReceiverVersions> versionsAfterUpdate(Session& session);

}  // namespace vkt
