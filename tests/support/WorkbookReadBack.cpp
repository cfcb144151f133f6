/*
 * Reads an .xlsx package back as data by running the unzip program on it and streaming the XML
 * parts it prints. One path picks the cells and layout of a single worksheet into a ReadSheet; the
 * other turns the package's parts into indented text. Both load the shared strings first, because
 * a cell of type s holds only an index into them. Nothing is kept between calls, so each one reads
 * the file anew.
 */
#include "support/WorkbookReadBack.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace circ::test {

// Blocks until unzip ends or the default wait of QProcess runs out. The exit code is not looked
// at: a member that cannot be read comes back as empty bytes, which the XML readers here take as a
// document without elements.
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
  // Set at each c element and used by the f, v and t elements inside it, which do not carry the
  // cell's address themselves.
  QString ref, type;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = x.attributes();
    if (x.name() == u"c") {
      ref = a.value("r").toString();
      type = a.value("t").toString();
    } else if (x.name() == u"t" && type == u"inlineStr") {
      out.values[ref] = x.readElementText();
      out.numeric[ref] = false;
    } else if (x.name() == u"f") {
      out.formulas[ref] = x.readElementText();
    } else if (x.name() == u"v") {
      const QString v = x.readElementText();
      // For type s the v text is an index: with shared strings Name and Total, a v of 1 gives
      // Total. An index outside the list gives an empty text.
      out.values[ref] = type == "s" ? shared.value(v.toInt()) : v;
      // A cell without a type is a number by the format's default.
      out.numeric[ref] = type.isEmpty() || type == "n";
    } else if (x.name() == u"col") {
      out.cols.append({a.value("min").toInt(), a.value("max").toInt(), a.value("width").toDouble(),
                       a.value("hidden") == u"1"});
    } else if (x.name() == u"mergeCell") {
      out.merges << a.value("ref").toString();
    } else if (x.name() == u"pane") {
      if (a.value("state") == u"frozen") out.frozenTopLeft = a.value("topLeftCell").toString();
    } else if (x.name() == u"sheetView") {
      // A missing attribute counts as shown, since only 0 turns the lines off.
      out.gridLinesShown = a.value("showGridLines") != u"0";
    } else if (x.name() == u"dimension") {
      out.dimension = a.value("ref").toString();
    } else if (x.name() == u"row" && a.hasAttribute("ht")) {
      out.rowHeights[a.value("r").toInt()] = a.value("ht").toDouble();
    }
  }
  return out;
}

namespace {

// The texts of the shared strings, each with the xml:space its text was written under.
struct SharedText {
  QString text, space;
};
QList<SharedText> sharedTexts(const QString& file) {
  QList<SharedText> out;
  QXmlStreamReader ss(zipMember(file, "xl/sharedStrings.xml"));
  while (!ss.atEnd())
    if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t") {
      // Taken before readElementText, which moves the reader on to the end tag, where the
      // attributes are gone.
      const QString space = ss.attributes().value("xml:space").toString();
      out.append({ss.readElementText(), space});
    }
  return out;
}

void writeLine(QString& out, int depth, const QString& text) {
  out += QString(depth * 2, QLatin1Char(' ')) + text + QLatin1Char('\n');
}

QString tagOf(const QXmlStreamReader& x, const QStringList& leftOut = {}) {
  QString t = QLatin1Char('<') + x.qualifiedName().toString();
  for (const QXmlStreamAttribute& a : x.attributes())
    if (!leftOut.contains(a.qualifiedName().toString()))
      t += QStringLiteral(" %1=\"%2\"").arg(a.qualifiedName().toString(), a.value().toString());
  return t + QLatin1Char('>');
}

// One part, element by element; a shared text stands in its cell as an inline one.
QString partContents(const QByteArray& xml, const QList<SharedText>& shared) {
  QString out;
  QXmlStreamReader x(xml);
  int depth = 0;
  bool sharedCell = false;
  while (!x.atEnd()) {
    switch (x.readNext()) {
      case QXmlStreamReader::StartElement: {
        const QString name = x.qualifiedName().toString();
        const auto a = x.attributes();
        // The shared strings' own entries of the package go with the shared strings.
        if ((name == u"Override" && a.value("PartName") == u"/xl/sharedStrings.xml") ||
            (name == u"Relationship" && a.value("Target") == u"sharedStrings.xml")) {
          // Consumes the end tag too, so depth stays as it was.
          x.skipCurrentElement();
          break;
        }
        if (name == u"c") {
          sharedCell = a.value("t") == u"s";
          // The type is taken out and put back last, so its place among the attributes makes no
          // difference. With shared string 0 being Name, a cell A1 of type s and v 0 prints as
          // type inlineStr with Name inside is and t, just as a cell written inline would.
          QString t = tagOf(x, {"t"});
          t.chop(1);
          if (a.hasAttribute("t")) t += QStringLiteral(" t=\"%1\"").arg(sharedCell ? "inlineStr" : a.value("t").toString());
          writeLine(out, depth++, t + QLatin1Char('>'));
          break;
        }
        if (name == u"v" && sharedCell) {
          const SharedText s = shared.value(x.readElementText().toInt());
          writeLine(out, depth, "<is>");
          writeLine(out, depth + 1, s.space.isEmpty() ? QStringLiteral("<t>") : QStringLiteral("<t xml:space=\"%1\">").arg(s.space));
          writeLine(out, depth + 2, s.text);
          writeLine(out, depth + 1, "</t>");
          writeLine(out, depth, "</is>");
          break;
        }
        // The spans of a row are an optional hint and say nothing about its contents.
        writeLine(out, depth++, tagOf(x, name == u"row" ? QStringList{"spans"} : QStringList{}));
        break;
      }
      case QXmlStreamReader::EndElement:
        writeLine(out, --depth, QStringLiteral("</%1>").arg(x.qualifiedName().toString()));
        break;
      case QXmlStreamReader::Characters:
        if (!x.isWhitespace()) writeLine(out, depth, x.text().toString());
        break;
      default: break;
    }
  }
  return out;
}

}  // namespace

QString workbookContents(const QString& file) {
  QProcess list;
  list.start("unzip", {"-Z1", file});
  list.waitForFinished();
  QStringList members = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Makes the result independent of the order in which the parts were packed.
  members.sort();
  const QList<SharedText> shared = sharedTexts(file);
  QString out;
  for (const QString& m : members) {
    if (m == u"docProps/core.xml" || m == u"xl/sharedStrings.xml" || m.startsWith(u"xl/theme/")) continue;
    out += QStringLiteral("== %1\n").arg(m) + partContents(zipMember(file, m), shared);
  }
  return out;
}

ReadSheet readBackSaved(const QString& folder, const QString& name) {
  const QString file = QDir(folder).filePath(name);
  // The name is tried as given first, then with the extension: list is read from list.xlsx if no
  // file list exists.
  return readBack(QFile::exists(file) ? file : file + ".xlsx");
}

}  // namespace circ::test
