#pragma once
// Fixed-width columns of the text reports, and the character rules of the filtered text boxes.
#include <QString>

namespace circ {

// The text cut or filled with blanks to exactly `width` characters: "L" left, "R" right,
// "C" centred (an odd fill puts the extra blank on the right). Any other alignment gives the
// empty text; a negative width counts as 0.
QString PadText(const QString& text, int width, const QString& alignment);
// The start of the template followed by the text, as long as the template ("42", "00000" gives
// "00042"). A text longer than the template is returned whole.
QString PadLeftWith(const QString& text, const QString& templ);

// Pasted text made fit for a filtered box: apostrophes become one blank, CR LF two blanks, a
// lone CR one blank (the length stays; backslashes and lone LF stay).
QString cleanPastedText(QString text);

// Key filters over the character code of a typed key: the code kept, or 0 when refused.
// Text boxes: no apostrophe (39), LF (10), CR (13) or backslash (92); Ctrl+V (22) passes.
int textKeyCode(int key);
// Number boxes: Backspace, digits and the point.
int NumericKeyFilter(int key);
// Signed number boxes: also "-" and "m".
int SignedKeyFilter(int key);

}  // namespace circ
