#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>

namespace vkttest {

// One message of a Qt Linguist .ts file.
struct TsMessage {
  QString context;
  QString source;
  QString translation;
  QString type;  // of the translation: empty when finished, else "unfinished", "vanished", "obsolete"
};

// The messages of a .ts file; empty when it cannot be read (error says why).
inline QList<TsMessage> readTsFile(const QString& path, QString* error = nullptr) {
  QList<TsMessage> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return out;
  }
  QXmlStreamReader xml(&f);
  QString context;
  TsMessage m;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) {
      if (xml.isEndElement() && xml.name() == QLatin1String("message")) out << m;
      continue;
    }
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      m = TsMessage{context, {}, {}, {}};
    } else if (xml.name() == QLatin1String("source")) {
      m.source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      m.type = xml.attributes().value(QLatin1String("type")).toString();
      m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
  }
  if (xml.hasError() && error) *error = xml.errorString();
  return out;
}

inline QString tsPath(const char* language) {
  return QStringLiteral(VKT_SOURCE_DIR "/translations/vktlink_%1.ts").arg(QLatin1String(language));
}

// The words of a text, lower case: runs of letters (so file names and placeholders split into pieces).
inline QSet<QString> wordsOf(const QString& text) {
  static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
  QSet<QString> out;
  for (auto m = word.globalMatch(text); m.hasNext();) out.insert(m.next().captured().toLower());
  return out;
}

// Words only one language uses: those of the `language` translations that no translation of `other` uses.
inline QSet<QString> wordsOnlyIn(const char* language, const char* other) {
  QSet<QString> mine, theirs;
  for (const TsMessage& m : readTsFile(tsPath(language))) mine.unite(wordsOf(m.translation));
  for (const TsMessage& m : readTsFile(tsPath(other))) theirs.unite(wordsOf(m.translation));
  return mine.subtract(theirs);
}

}  // namespace vkttest
