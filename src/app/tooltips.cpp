/*
 * Gives the window's controls their tooltips from one table that pairs object names with texts.
 * applyToolTips walks the table in order, looks each name up among the descendants of the given
 * root, and sets the translated text on the widget it finds. A name without a widget does not stop
 * the run but is collected for the caller. The controls must therefore exist and carry their
 * object names before the call; one created or named later gets no tooltip from it.
 */
#include "app/tooltips.h"

#include <QCoreApplication>
#include <QWidget>

namespace vkt {

namespace {

// Holds only pointers to string literals, so the table needs no construction at run time and its
// entries stay valid for the whole program.
struct ToolTip {
  // Must match the control's objectName exactly, including case: "startButton" finds the update
  // page's button, "StartButton" would end up among the missing names.
  const char* name;
  // The untranslated source text. QT_TRANSLATE_NOOP only marks it for the translation tools and
  // leaves the literal as it is; its "ToolTips" context has to be the one used for the lookup in
  // applyToolTips, or the translation is not found.
  const char* text;
};

// Texts for people: what the control does, where its caption leaves that open.
const ToolTip kToolTips[] = {
    {"wlanCheck", QT_TRANSLATE_NOOP("ToolTips", "Ticked while the link to the receiver is up.")},
    {"versionEdit",
     QT_TRANSLATE_NOOP("ToolTips", "The receiver's LAN driver and software versions, read after every connection.")},
    // Update Software
    {"pocketRadio", QT_TRANSLATE_NOOP("ToolTips", "Install a receiver software image (*.KWF).")},
    {"lanRadio", QT_TRANSLATE_NOOP("ToolTips", "Install a LAN driver image (*.BIN).")},
    {"tqmRadio", QT_TRANSLATE_NOOP("ToolTips", "Install a firmware image (*.BIN).")},
    {"browseButton", QT_TRANSLATE_NOOP("ToolTips",
                                       "Choose the image to install. A .KWF or .BIN file dropped on the page is "
                                       "taken the same way.")},
    {"startButton", QT_TRANSLATE_NOOP("ToolTips",
                                      "Install the chosen image. It cannot be stopped half-way: a "
                                      "receiver left with half an image may not start.")},
    {"syncButton", QT_TRANSLATE_NOOP("ToolTips", "Ask the receiver again which image it runs, and its versions.")},
    {"bootCheck", QT_TRANSLATE_NOOP("ToolTips", "The receiver runs its factory image (it answers so).")},
    {"configurationCheck", QT_TRANSLATE_NOOP("ToolTips", "The receiver runs its receiver software (it answers so).")},
    {"sentProgress", QT_TRANSLATE_NOOP("ToolTips", "How much of the image has been sent.")},
    // Display Copy
    {"xField", QT_TRANSLATE_NOOP("ToolTips", "First column of the area on the receiver's screen.")},
    {"yField", QT_TRANSLATE_NOOP("ToolTips", "First row of the area on the receiver's screen.")},
    {"widthField", QT_TRANSLATE_NOOP("ToolTips", "Width of the area, in columns.")},
    {"heightField", QT_TRANSLATE_NOOP("ToolTips", "Height of the area, in rows.")},
    {"gvgaRadio", QT_TRANSLATE_NOOP("ToolTips", "The whole screen of a VGA receiver: 640 x 480.")},
    {"gwvgaRadio", QT_TRANSLATE_NOOP("ToolTips", "The whole screen of a WVGA receiver: 800 x 480.")},
    {"dvgaRadio", QT_TRANSLATE_NOOP("ToolTips", "The diagram of a VGA receiver: 520 x 387 from row 93.")},
    {"dwvgaRadio", QT_TRANSLATE_NOOP("ToolTips", "The diagram of a WVGA receiver: 648 x 387 from row 93.")},
    {"frameSwatch", QT_TRANSLATE_NOOP("ToolTips", "Colour of the frame around the picture. Click to choose another.")},
    {"scanButton", QT_TRANSLATE_NOOP("ToolTips", "Copy the area of the receiver's screen once.")},
    {"abortButton", QT_TRANSLATE_NOOP("ToolTips", "Stop the scan, or the live screen, after the column on its way.")},
    {"clipboardButton", QT_TRANSLATE_NOOP("ToolTips", "Put the whole picture on the clipboard.")},
    {"scanProgressBar", QT_TRANSLATE_NOOP("ToolTips", "How much of the area has arrived.")},
    {"liveButton", QT_TRANSLATE_NOOP("ToolTips",
                                     "Scan the area again and again, as fast as the link allows, and "
                                     "show each picture once it is complete.")},
    {"livePauseField", QT_TRANSLATE_NOOP("ToolTips", "Pause of the live screen between two pictures.")},
    {"recordButton",
     QT_TRANSLATE_NOOP("ToolTips", "Keep every picture of the live screen as a numbered PNG file with its time.")},
    {"recordFolderButton", QT_TRANSLATE_NOOP("ToolTips", "Choose the folder for recorded pictures.")},
    // Recorder
    {"loadListButton", QT_TRANSLATE_NOOP("ToolTips", "Read the list of recordings from the receiver.")},
    {"copyButton", QT_TRANSLATE_NOOP("ToolTips", "Copy the chosen recording into the folder chosen below.")},
    {"uploadButton", QT_TRANSLATE_NOOP("ToolTips", "Send the .HEX file chosen in the file list to the receiver.")},
    {"sigmfType", QT_TRANSLATE_NOOP("ToolTips", "Sample type of the SigMF data file.")},
    {"folderTree", QT_TRANSLATE_NOOP("ToolTips", "The folder that copies go into.")},
    {"fileList", QT_TRANSLATE_NOOP("ToolTips",
                                   "The files in that folder. Choose a WAV file to see its "
                                   "spectrogram, or drop a WAV or SigMF file on the page.")},
    {"copyProgress", QT_TRANSLATE_NOOP("ToolTips", "How much of the recording, or of the upload, has arrived.")},
};

}  // namespace

// The root must not be null. An empty result means that every name in the table was found;
// otherwise the missing names come in table order.
QStringList applyToolTips(QWidget* root) {
  QStringList missing;
  for (const ToolTip& t : kToolTips) {
    // Searches children at every depth but not root itself. Where two widgets share a name, only
    // one of them gets the text, so names in the table should be unique in the window.
    auto* w = root->findChild<QWidget*>(QLatin1String(t.name));
    if (!w) {
      missing << QLatin1String(t.name);
      continue;
    }
    // Translated at this moment, so the translators have to be installed before the call, and a
    // later change of language shows only after another one. Without a translation the source text
    // is used. A tooltip the widget already had is replaced.
    w->setToolTip(QCoreApplication::translate("ToolTips", t.text));
  }
  return missing;
}

}  // namespace vkt
