#include "support/WorkbookReadBack.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace circ::test {

QByteArray zipMember(const QString& file, const QString& member) {
  QProcess unzip;
  unzip.start("unzip", {"-p", file, member});
  unzip.waitForFinished();
  return unzip.readAllStandardOutput();
}

ReadSheet readBack(const QString& file, int sheetNo) {
  QStringList shared;
  QXmlStreamReader ss(zipMember(file, "xl/sharedStrings.xml"));
  while (!ss.atEnd())
    if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t") shared << ss.readElementText();

  ReadSheet out;
  QXmlStreamReader x(zipMember(file, QString("xl/worksheets/sheet%1.xml").arg(sheetNo)));
  QString ref, type;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = x.attributes();
    if (x.name() == u"c") {
      ref = a.value("r").toString();
      type = a.value("t").toString();
    } else if (x.name() == u"f") {
      out.formulas[ref] = x.readElementText();
    } else if (x.name() == u"v") {
      const QString v = x.readElementText();
      out.values[ref] = type == "s" ? shared.value(v.toInt()) : v;
      out.numeric[ref] = type.isEmpty() || type == "n";
    } else if (x.name() == u"col") {
      out.cols.append({a.value("min").toInt(), a.value("max").toInt(), a.value("width").toDouble(),
                       a.value("hidden") == u"1"});
    } else if (x.name() == u"mergeCell") {
      out.merges << a.value("ref").toString();
    } else if (x.name() == u"pane") {
      if (a.value("state") == u"frozen") out.frozenTopLeft = a.value("topLeftCell").toString();
    } else if (x.name() == u"sheetView") {
      out.gridLinesShown = a.value("showGridLines") != u"0";
    } else if (x.name() == u"dimension") {
      out.dimension = a.value("ref").toString();
    } else if (x.name() == u"row" && a.hasAttribute("ht")) {
      out.rowHeights[a.value("r").toInt()] = a.value("ht").toDouble();
    }
  }
  return out;
}

ReadSheet readBackSaved(const QString& folder, const QString& name) {
  const QString file = QDir(folder).filePath(name);
  return readBack(QFile::exists(file) ? file : file + ".xlsx");
}

}  // namespace circ::test
