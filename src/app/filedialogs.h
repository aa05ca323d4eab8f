#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vkt {

// The window's one open dialog, shared by the pages' File > Open. Each page sets the default
// extension and the filter before it shows the dialog; the settings and the last chosen file stay
// for the next use, whichever page that is.
class OpenDialog {
 public:
  OpenDialog();

  // "*.KWF" style.
  void setDefaultExt(const QString& ext) { m_defaultExt = ext; }
  const QString& defaultExt() const { return m_defaultExt; }
  // "Description|pattern|Description|pattern", translated.
  void setFilter(const QString& filter) { m_filter = filter; }
  const QString& filter() const { return m_filter; }
  // The filter as the dialog's name filters: "Description (pattern)".
  QStringList nameFilters() const;

  // Full path of the file last chosen; empty before the first choice.
  const QString& fileName() const { return m_fileName; }
  // The folder the dialog opens in while no file was chosen (the one of the last choice, kept between runs).
  const QString& folder() const { return m_folder; }
  void setFolder(const QString& folder) { m_folder = folder; }

  // The file the dialog offers at its start: the last one chosen while it is of the kind asked for now (its
  // extension is the default one); else none, and the dialog opens in folder().
  QString preselectedFile() const;

  // Shows the dialog modally. True when the user confirmed a file, which becomes fileName().
  bool execute(QWidget* parent);
  // A file chosen another way (dropped on the page): as if the dialog had chosen it.
  void choose(const QString& path);
  // The file chosen last could not be opened: the dialog goes back to the file and folder it had before, so
  // that it does not open next time in a folder where nothing could be read (or that blocks it).
  void undoChoice();

  // Replaces the modal dialog (tests): returns the chosen path, or an empty text for Cancel.
  using Chooser = std::function<QString(const OpenDialog&)>;
  void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

 private:
  QString m_defaultExt;
  QString m_filter;
  QString m_fileName;
  QString m_folder;
  QString m_earlierFileName, m_earlierFolder;  // before the last choice
  Chooser m_chooser;
};

}  // namespace vkt
