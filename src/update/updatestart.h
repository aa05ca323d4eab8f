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
Result runUpdateStart(Session& session, UpdateView& view, const UpdateStartInput& input, int& blockSequence);

}  // namespace vkt
