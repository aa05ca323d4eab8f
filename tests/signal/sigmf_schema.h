/*
 * Walks a SigMF meta object once from top to bottom and gathers each broken rule as a line of
 * text, so a test can compare the result with an empty list and see all the reasons at once. A
 * failed check does not end the walk: Qt reads an absent or mistyped JSON value as an empty one,
 * and the later checks run on that. The global part has to come first, because the extensions it
 * declares decide which field namespaces are accepted there and in the captures and annotations.
 */
#pragma once

// The rules a SigMF 1.2 meta file must follow, as the standard states them, written as checks: the
// three top-level parts; the global fields' types and forms (datatype, version, sample rate, hash,
// extensions); captures and annotations with their sample_start, in order; every field in a namespace,
// the core one known by name and any other declared in core:extensions.

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace sigmftest {

// JSON numbers arrive as doubles, so a whole number is recognised by surviving the trip through
// qint64: 3.0 passes, while 2.5 becomes 2 and fails. An absent key gives an undefined value, which
// is not a double, so it fails too.
inline bool isCount(const QJsonValue& v) { return v.isDouble() && v.toDouble() >= 0 && v.toDouble() == qint64(v.toDouble()); }

// Empty when `meta` is a valid SigMF 1.2 description; else one line per broken rule.
inline QStringList schemaProblems(const QJsonObject& meta) {
  QStringList problems;
  auto need = [&](bool ok, const QString& what) {
    if (!ok) problems << what;
  };
  // This loop only finds surplus keys; a part that is absent is caught by the three type checks
  // after it.
  for (const QString& key : meta.keys())
    need(key == QLatin1String("global") || key == QLatin1String("captures") || key == QLatin1String("annotations"),
         QStringLiteral("unknown top-level key %1").arg(key));
  need(meta.value(QStringLiteral("global")).isObject(), QStringLiteral("global is not an object"));
  need(meta.value(QStringLiteral("captures")).isArray(), QStringLiteral("captures is not an array"));
  need(meta.value(QStringLiteral("annotations")).isArray(), QStringLiteral("annotations is not an array"));
  // If global is absent or no object, this is an empty object, so the datatype and version
  // problems are reported as well.
  const QJsonObject global = meta.value(QStringLiteral("global")).toObject();

  // Types wider than a byte need a byte order and 8-bit ones must have none: cf32_le and cu8
  // match, cf32 and ci8_le do not.
  static const QRegularExpression datatype(QStringLiteral("^[cr](f32|f64|i32|i16|u32|u16)(_le|_be)$|^[cr](i8|u8)$"));
  static const QRegularExpression version(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
  static const QRegularExpression sha512(QStringLiteral("^[0-9a-fA-F]{128}$"));
  static const QRegularExpression field(QStringLiteral("^[a-z0-9_]+:[a-z0-9_]+$"));
  // A value that is no string reads as an empty one, which the pattern rejects, so this one check
  // covers absent, mistyped and malformed.
  need(datatype.match(global.value(QStringLiteral("core:datatype")).toString()).hasMatch(),
       QStringLiteral("core:datatype missing or malformed"));
  // The pattern alone would let 2.0.0 through; the prefix limits the major version to 1.
  need(version.match(global.value(QStringLiteral("core:version")).toString()).hasMatch() &&
           global.value(QStringLiteral("core:version")).toString().startsWith(QLatin1String("1.")),
       QStringLiteral("core:version missing or not 1.x.y"));
  if (global.contains(QStringLiteral("core:sample_rate"))) {
    const QJsonValue r = global.value(QStringLiteral("core:sample_rate"));
    need(r.isDouble() && r.toDouble() > 0 && r.toDouble() <= 1e12, QStringLiteral("core:sample_rate out of range"));
  }
  if (global.contains(QStringLiteral("core:sha512")))
    need(sha512.match(global.value(QStringLiteral("core:sha512")).toString()).hasMatch(),
         QStringLiteral("core:sha512 is not 128 hex digits"));
  // These fields are optional, so their type is checked only when the key is there; without that
  // guard an absent one would be reported.
  for (const char* text : {"core:recorder", "core:hw", "core:description", "core:author", "core:license",
                           "core:dataset", "core:collection"})
    if (global.contains(QLatin1String(text)))
      need(global.value(QLatin1String(text)).isString(), QStringLiteral("%1 is not a string").arg(QLatin1String(text)));
  for (const char* count : {"core:offset", "core:trailing_bytes"})
    if (global.contains(QLatin1String(count)))
      need(isCount(global.value(QLatin1String(count))), QStringLiteral("%1 is not a count").arg(QLatin1String(count)));
  // isCount accepts 0, hence the separate lower bound.
  if (global.contains(QStringLiteral("core:num_channels")))
    need(isCount(global.value(QStringLiteral("core:num_channels"))) &&
             global.value(QStringLiteral("core:num_channels")).toDouble() >= 1,
         QStringLiteral("core:num_channels below 1"));

  QSet<QString> namespaces{QStringLiteral("core")};
  if (global.contains(QStringLiteral("core:extensions"))) {
    const QJsonValue ext = global.value(QStringLiteral("core:extensions"));
    need(ext.isArray(), QStringLiteral("core:extensions is not an array"));
    for (const QJsonValue& e : ext.toArray()) {
      const QJsonObject o = e.toObject();
      need(e.isObject() && o.value(QStringLiteral("name")).isString() &&
               version.match(o.value(QStringLiteral("version")).toString()).hasMatch() &&
               o.value(QStringLiteral("optional")).isBool(),
           QStringLiteral("an extension without name, version or optional"));
      // The name is added even when the entry is faulty, so an extension lacking only its version
      // gives one problem, not another for each field that uses its namespace.
      namespaces << o.value(QStringLiteral("name")).toString();
    }
  }
  static const QSet<QString> globalCore{
      QStringLiteral("core:datatype"),    QStringLiteral("core:sample_rate"),   QStringLiteral("core:version"),
      QStringLiteral("core:num_channels"), QStringLiteral("core:sha512"),       QStringLiteral("core:offset"),
      QStringLiteral("core:description"), QStringLiteral("core:author"),        QStringLiteral("core:meta_doi"),
      QStringLiteral("core:data_doi"),    QStringLiteral("core:recorder"),      QStringLiteral("core:license"),
      QStringLiteral("core:hw"),          QStringLiteral("core:dataset"),       QStringLiteral("core:trailing_bytes"),
      QStringLiteral("core:metadata_only"), QStringLiteral("core:geolocation"), QStringLiteral("core:extensions"),
      QStringLiteral("core:collection")};
  // Takes the namespace as the text before the first colon. A key without a colon, such as hw, is
  // its own namespace and so gives two problems, malformed and undeclared. Names in a declared
  // extension are not looked up; only core ones are.
  auto checkKeys = [&](const QJsonObject& o, const QSet<QString>& core, const QString& where) {
    for (const QString& key : o.keys()) {
      need(field.match(key).hasMatch(), QStringLiteral("%1: %2 is not namespace:name").arg(where, key));
      const QString ns = key.section(QLatin1Char(':'), 0, 0);
      need(namespaces.contains(ns), QStringLiteral("%1: namespace of %2 not declared").arg(where, key));
      if (ns == QLatin1String("core")) need(core.contains(key), QStringLiteral("%1: unknown %2").arg(where, key));
    }
  };
  checkKeys(global, globalCore, QStringLiteral("global"));

  static const QSet<QString> captureCore{QStringLiteral("core:sample_start"), QStringLiteral("core:global_index"),
                                         QStringLiteral("core:header_bytes"), QStringLiteral("core:frequency"),
                                         QStringLiteral("core:datetime")};
  static const QSet<QString> annotationCore{
      QStringLiteral("core:sample_start"),    QStringLiteral("core:sample_count"), QStringLiteral("core:generator"),
      QStringLiteral("core:label"),           QStringLiteral("core:comment"),      QStringLiteral("core:freq_lower_edge"),
      QStringLiteral("core:freq_upper_edge"), QStringLiteral("core:uuid")};
  for (const char* part : {"captures", "annotations"}) {
    // Starts below the smallest valid sample_start, so a first entry at 0 passes, and begins anew
    // for each part.
    double last = -1;
    for (const QJsonValue& v : meta.value(QLatin1String(part)).toArray()) {
      const QJsonObject o = v.toObject();
      need(v.isObject(), QStringLiteral("%1: an entry is not an object").arg(QLatin1String(part)));
      const QJsonValue start = o.value(QStringLiteral("core:sample_start"));
      need(isCount(start), QStringLiteral("%1: core:sample_start missing").arg(QLatin1String(part)));
      // Equal starts are allowed: 0, 500, 500 passes and 0, 500, 400 does not. A missing start
      // counts as 0, so after 500 it is reported both as missing and as out of order, and the next
      // entry is then compared with 0.
      need(start.toDouble() >= last, QStringLiteral("%1: not in sample order").arg(QLatin1String(part)));
      last = start.toDouble();
      if (o.contains(QStringLiteral("core:frequency")))
        need(o.value(QStringLiteral("core:frequency")).isDouble(), QStringLiteral("core:frequency is not a number"));
      // The frequency type check above runs for both parts, but annotationCore has no
      // core:frequency, so in an annotation even a numeric one is reported here as unknown.
      checkKeys(o, QLatin1String(part) == QLatin1String("captures") ? captureCore : annotationCore,
                QLatin1String(part));
    }
  }
  return problems;
}

}  // namespace sigmftest
