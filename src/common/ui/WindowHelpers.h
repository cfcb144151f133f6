#pragma once
// Small helpers every window uses: centring, twips, selecting a box's text on entry.
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QTableView;
class QTableWidget;

namespace circ {

// 15 twips to a pixel at 96 dpi.
constexpr int twips(int t) { return t / 15; }

void centreOnScreen(QWidget* w);
// A title bar with a close button and no minimise or maximise button; the main window gives
// its child frame these buttons too.
void noMinMaxButtons(QWidget* w);
// Centres a child window in the main window's work area.
void CentreForm(QWidget* w);
// Selects the box's whole text (the caret at its end).
void SelectAllText(QLineEdit* box);
// Centres a child window in the main window when it is first shown (a window is made before
// the main window takes it in, so its constructor cannot centre it).
void centreOnFirstShow(QWidget* w);
// Selects the whole text whenever the box gets the focus.
void selectAllOnFocus(QLineEdit* box);
// The same, and again at every click into the box while it has the focus.
void selectAllOnClick(QLineEdit* box);
// Enter in a subscriber code filter: a code typed in part is made whole from its unit's
// subscriber series (completeTypedSubscriberCode); an empty box is left alone.
void completeSubscriberBox(QLineEdit* box);
// The open window of that name (any case), or nullptr: a child window of the main window or a
// window of its own. The main window itself never counts.
QWidget* openWindowNamed(const QString& formName);
// True when a window of that name (any case) is open (openWindowNamed).
bool IsFormLoaded(const QString& formName);
// Enter on a focused push button clicks it (a disabled one does nothing); true when the key
// was Enter on a button. For windows whose own Enter moves end on a button.
bool clickFocusedButton(QKeyEvent* e, QWidget* receiver);
// An entry window's save about to write its row into a list window: the list is opened when
// it is not open, and the entry window stays in front.
void openListBehind(const QString& listName, QWidget* entryWindow);
// Lays `panel` over the right-hand part of `under` (a sibling), from its top edge to its bottom
// edge, `share` of its width or the panel's own width when wider, and keeps it there while
// `under` moves or resizes: the panel covers that part of `under` while it shows.
void layOver(QWidget* panel, QWidget* under, double share);

}  // namespace circ
