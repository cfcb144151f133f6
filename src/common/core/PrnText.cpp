/*
 * Turns one printed line into its two spellings: prnFileText() gives Unicode text, printerBytes()
 * the PC437 bytes. Both recognise printer marks through PrnMarker::letterOf(), while the _prn
 * literal works the other way and turns a layout's backslash notation into mark characters.
 * printerBytes() copies what the character table holds and hands each run of other characters to
 * inTable(), which transliterates it with ICU and replaces what still does not fit. The table is
 * built once for the process and the transliterator once per thread, each on first use.
 */
#include "common/core/PrnText.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace circ {

namespace {

// PC437, bytes 0x80 to 0xFF.
constexpr char16_t kPc437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x03BC, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The marks are consecutive code points, and a mark's offset from here indexes kMarkLetters:
// 0xFDD2 is offset 2, the letter "C". The order of the letters must match the PrnMarker constants.
constexpr char16_t kFirstMark = 0xFDD0;
constexpr char kMarkLetters[] = "EeCcDdR";

// The printer's byte of each character it prints; 0 for the others.
const std::array<unsigned char, 0x10000>& table() {
  // One entry for every 16-bit value, so any QChar can index it without a range check. Halves of
  // surrogate pairs keep 0 and count as not printable.
  static const auto t = [] {
    std::array<unsigned char, 0x10000> a{};
    for (char16_t c = 0x20; c < 0x7F; ++c) a[c] = static_cast<unsigned char>(c);
    // The last entry maps the no-break space U+00A0 to byte 0xFF, which is why isControl() stops
    // short of 0xA0.
    for (int i = 0; i < 128; ++i) a[kPc437High[i]] = static_cast<unsigned char>(0x80 + i);
    // Both code points give byte 0xE6.
    a[0x00B5] = a[0x03BC];  // the micro sign prints as mu
    return a;
  }();
  return t;
}

bool printable(QChar c) { return table()[c.unicode()] != 0; }
bool isMark(QChar c) { return PrnMarker::letterOf(c) != 0; }
bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c == QChar(0x2028) || c == QChar(0x2029); }

// Into Latin letters, then into plain ones, only for what the table lacks.
icu::Transliterator* transliterator() {
  // An ICU transliterator must not be used by two threads at once, so each thread owns one. A
  // failed creation is kept as null and not tried again on that thread.
  thread_local std::unique_ptr<icu::Transliterator> t = [] {
    QString keep = QStringLiteral("\\u0020-\\u007E");
    for (char16_t c : kPc437High) keep += QStringLiteral("\\u%1").arg(int(c), 4, 16, QChar('0'));
    // The negated set limits both Latin steps to characters the table lacks, so an accented letter
    // that an earlier step produces and PC437 has keeps its accent.
    const QString filter = "[^" + keep + "]";
    const QString id = "NFC; " + filter + " Any-Latin; " + filter + " Latin-ASCII";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        icu::UnicodeString(reinterpret_cast<const UChar*>(id.utf16()), int32_t(id.size())), UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return t.get();
}

// The Malayalam chillu letters, which the transliteration does not know, as the consonant and
// virama they stand for.
QString withoutChillus(QString s) {
  // For example U+0D7B becomes U+0D28 followed by the virama U+0D4D.
  static const std::pair<char16_t, char16_t> chillus[] = {{0x0D54, 0x0D2E}, {0x0D55, 0x0D2F}, {0x0D56, 0x0D34},
                                                          {0x0D7A, 0x0D23}, {0x0D7B, 0x0D28}, {0x0D7C, 0x0D30},
                                                          {0x0D7D, 0x0D32}, {0x0D7E, 0x0D33}, {0x0D7F, 0x0D15}};
  for (const auto& [chillu, consonant] : chillus)
    s.replace(QChar(chillu), QString(QChar(consonant)) + QChar(0x0D4D));
  return s;
}

// A run of characters the table lacks, in characters it has.
QString inTable(const QString& run) {
  QString latin = withoutChillus(run);
  if (icu::Transliterator* t = transliterator()) {
    icu::UnicodeString u(reinterpret_cast<const UChar*>(latin.utf16()), int32_t(latin.size()));
    t->transliterate(u);
    // The length is passed because ICU's buffer need not end in a zero.
    latin = QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
  }
  QString out;
  for (QChar c : latin) {
    if (printable(c)) out += c;
    else if (isControl(c)) out += ' ';
    else if (c.category() != QChar::Other_Format && c.category() != QChar::Mark_NonSpacing) out += '?';
  }
  return out;
}

}  // namespace

char PrnMarker::letterOf(QChar c) {
  const char16_t u = c.unicode();
  return u >= kFirstMark && u < kFirstMark + 7 ? kMarkLetters[u - kFirstMark] : 0;
}

QString operator""_prn(const char* text, std::size_t size) {
  const QString s = QString::fromUtf8(text, qsizetype(size));
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      // strchr() also finds the terminating zero when asked for a zero character, hence the test
      // of *at. A doubled backslash is no escape here: in two backslashes and an E, the first
      // stays text and the second forms the mark.
      const char* at = s[i + 1].unicode() < 0x80 ? std::strchr(kMarkLetters, s[i + 1].toLatin1()) : nullptr;
      if (at && *at) {
        out += QChar(char16_t(kFirstMark + (at - kMarkLetters)));
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// EmphasisedOn followed by the text 1\2 comes out as \E1\\2.
QString prnFileText(const QString& line) {
  QString out;
  out.reserve(line.size() + 8);
  for (QChar c : line) {
    if (const char m = PrnMarker::letterOf(c)) {
      out += QLatin1Char('\\');
      out += QLatin1Char(m);
    } else if (c == QLatin1Char('\\')) {
      out += QStringLiteral("\\\\");
    } else {
      out += c;
    }
  }
  return out;
}

QByteArray printerBytes(const QString& line) {
  // Only a combining mark can change under composition: most lines have none.
  const bool composed = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x300; });
  // An "e" followed by U+0301 becomes the single character U+00E9 and prints as byte 0x82; left
  // apart, the accent would be dropped.
  const QString text = composed ? line : line.normalized(QString::NormalizationForm_C);
  QByteArray out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    // Marks and backslashes are tested before printable(): the backslash is in the table and would
    // otherwise go out undoubled.
    if (const char m = PrnMarker::letterOf(c)) {
      out += '\\';
      out += m;
      ++i;
    } else if (c == '\\') {
      out += "\\\\";
      ++i;
    } else if (printable(c)) {
      out += char(table()[c.unicode()]);
      ++i;
    } else if (isControl(c)) {
      // Lines are counted: no control character from the data reaches the printer.
      out += ' ';
      ++i;
    } else {
      // The character at i has failed every test above, so the run holds at least one character
      // and the outer loop moves on.
      qsizetype end = i;
      while (end < text.size() && !printable(text[end]) && !isMark(text[end]) && !isControl(text[end])) ++end;
      QString latin = inTable(text.mid(i, end - i));
      const qsizetype width = end - i;
      qsizetype next = end;
      // A shorter result is padded to the width of the run, so the difference taken below is never
      // negative.
      if (latin.size() < width) latin += QString(width - latin.size(), ' ');
      // Longer Latin letters take the blanks after them, all but one.
      qsizetype blanks = 0;
      while (next + blanks < text.size() && text[next + blanks] == ' ') ++blanks;
      // A run of 2 that becomes 5 letters needs 3 more places: with 4 blanks after it, 3 are
      // skipped and one still separates the columns; with 2 blanks only 1 is skipped and the rest
      // of the line moves right by 2.
      next += std::min(latin.size() - width, std::max<qsizetype>(blanks - 1, 0));
      for (QChar l : latin) out += char(table()[l.unicode()]);
      i = next;
    }
  }
  return out;
}

}  // namespace circ
