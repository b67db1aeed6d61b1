// platform/testsupport/userdriver.h — acts on a running program as a user does: a control is
// clicked, typed into or dragged only when a user could reach it (shown, on the window and the
// screen, not covered, with a text or a picture), and the events go to the top-level window at
// that point, so they reach whatever a real click would reach. Whole-program tests act only
// through these functions; a failure message names the control and why it cannot be reached.
#pragma once
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QWidget;

namespace UserDriver {

// The control and all its parents are shown; its rectangle is non-empty, inside every parent,
// its top-level window and the screen; nothing covers the point (the control's centre when at is
// left out); it shows a text or a picture, and no character of its text is one that neither its
// font nor a fallback font Qt draws with has (an empty box); no modal dialog of another window
// blocks it. A control outside the visible part of a scroll area, or of a view the program
// marked as scrolled by its own bar (platform/scrolledview.h), is first brought whole into view
// as a user does: by clicks on the scroll bar's arrows, one step at a time; it fails when the bar
// cannot bring it in.
testing::AssertionResult Reachable(QWidget* control);
testing::AssertionResult Reachable(QWidget* control, QPoint at);
// Only the scrolling of Reachable: brings the control whole into view by scroll-bar clicks, for
// a control that is looked at, not clicked (a read-only cell that lets the mouse through).
testing::AssertionResult ScrollIntoView(QWidget* control);

// Reachable, then press and release (at the control's centre, or at a point in its pixels)
// sent to its top-level window.
testing::AssertionResult Click(QWidget* control);
testing::AssertionResult Click(QWidget* control, QPoint at);
testing::AssertionResult DoubleClick(QWidget* control);
testing::AssertionResult DoubleClick(QWidget* control, QPoint at);
testing::AssertionResult RightClick(QWidget* control);
testing::AssertionResult RightClick(QWidget* control, QPoint at);

// Reachable, then the left button held down (Press) or let go (Release) over the control, as a
// user holding a button; between them the test checks what holding does.
testing::AssertionResult Press(QWidget* control);
testing::AssertionResult Release(QWidget* control);
// The same at a point in the control's pixels (a handle grabbed where it can be held; the button
// let go where the pointer stands after a Hover).
testing::AssertionResult Press(QWidget* control, QPoint at);
testing::AssertionResult Release(QWidget* control, QPoint at);
// Reachable, then the pointer moved over that point of the control (the screen cursor too, for
// code that reads it).
testing::AssertionResult Hover(QWidget* control, QPoint at);

// Clicks the field, selects all with Ctrl+A, types the text key by key and, when enter is set,
// presses Enter. Fails when the click leaves the keyboard focus elsewhere.
testing::AssertionResult Type(QWidget* field, const QString& text, bool enter = true);
// Presses one key (with modifiers) into the focused control of the control's window.
testing::AssertionResult Key(QWidget* control, int key,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Press at from, moves in steps, release at to; both in the control's pixels. The event loop
// runs between the steps, as time passes under a hand, so a control that follows the pointer
// on a timer takes each step. Only from must be reachable: a drag may leave the control.
testing::AssertionResult Drag(QWidget* control, QPoint from, QPoint to);
// Wheel steps (120 units each, positive away from the user) over the control, delivered to its
// window as the system does (the window's filters see it first).
testing::AssertionResult Wheel(QWidget* control, int steps);
testing::AssertionResult Wheel(QWidget* control, int steps, QPoint at);

// Runs act once the next modal dialog is open, inside its event loop. Call it before the click
// that opens the dialog: that click returns only when the dialog has closed. A dialog already
// open when it is called is not the next one; a dialog left open by a failed act is closed.
void WhenModal(std::function<void(QWidget* dialog)> act);
// The same for the next popup (a context menu or a combo list). A popup the click leaves open
// without a loop of its own (QMenu::popup) is acted on before that click returns too.
void WhenPopup(std::function<void(QWidget* popup)> act);
// Drops the waits no dialog or popup answered; the shared test main calls it after every test,
// so a wait never acts on a later test's dialog.
void CancelWaits();

// Clicks opener, then runs act on the modal dialog the click opens, inside the dialog's event
// loop; a dialog act leaves open is closed as its frame's close button would. Fails when the
// click fails or opens no dialog (act then never runs, not even later).
testing::AssertionResult ClickIntoDialog(QWidget* opener, std::function<void(QWidget* dialog)> act);

// Clicks the control of dialog that shows text (a button's or a label's text, a text or caption
// property, or the accessible name), found among the dialog's shown controls; Qt's own buttons
// also by their English names ("Yes", "Cancel") in every language. A dialog that shows no such
// control is closed unanswered.
testing::AssertionResult AnswerDialog(QWidget* dialog, const QString& text);
// The shown control of root that shows text, or null.
QWidget* FindByText(QWidget* root, const QString& text);
// What a control shows as its text, as FindByText reads it (empty when nothing is known).
QString ShownText(const QWidget* w);

// In Qt's file dialog: types name into the dialog's name box, dismisses the completion list the
// typing opens (Escape, as a user does before the click) and clicks its Save or Open button.
testing::AssertionResult ChooseFileName(QWidget* fileDialog, const QString& name);

// The texts of a popup menu's shown items or of a combo list's rows, in order.
QStringList PopupItems(QWidget* popup);
// Clicks the item showing text in the open popup menu or combo list.
testing::AssertionResult ChooseMenuItem(const QString& text);
// Opens the combo box with a click and chooses the item showing text.
testing::AssertionResult Choose(QComboBox* combo, const QString& text);

// The whole window as a user meets it: it lies on the screen and is no larger; a modal dialog
// sits centred on its owner (across or down), beside it or right under one of its controls, not
// elsewhere over its content. Every shown control a user acts on (a signal of its
// own connected, an event filter on it, an enabled input or button of Qt's own, or a control
// that looks like a button something acts on) is reachable, and no other control lies over any
// part of it. Every label's text fits, every button's caption fits its contents rectangle (a
// self-painted control's, through platform/paintedtext.h, its own space); every shown text is
// drawn by a font; no picture label shows a fully transparent picture; a control shows a look
// only by what it draws itself (what shows through a see-through one is not its look); no
// enabled control that looks like a button is dead. Looking like a button is the control's own
// type or style: a push or tool button as Qt draws it, the pointing hand over it, or a hover
// look; dead is nothing acting on its click: no signal of its own connected, no event filter on
// it, and for a Qt button no toggle, group or menu (a class without Q_OBJECT hides its handlers
// and counts as acting). The message lists each problem on its own line. With REVIEW_DIR set, a
// picture of the window is saved there for a person to look at.
testing::AssertionResult Sweep(QWidget* topLevel);
// The problems Sweep reports, one line each (empty when none).
QStringList SweepProblems(QWidget* topLevel);
// Text a user cannot read in the window, one line each: a shown label's or box's text colour
// against what shows behind it (a box's face, the colour most of a label's rectangle shows) at
// a contrast ratio below 3:1. rackpilot's whole-program sweep checks it on every window it
// visits; it is not part of Sweep while eqwizard's windows still fail it in places.
QStringList ContrastProblems(QWidget* topLevel);

// Clicks each shown, enabled control in turn as a user does (the pointer brought over it first)
// and lists those whose click changed nothing a user could notice: no dialog or menu opened, no
// message box or file dialog was asked for, no window appeared, went, moved or changed its
// picture, and state() (what the test adds, such as the frames an amplifier received) stayed the
// same. A dialog or menu a click opens is closed again (Escape, else as its frame's close button
// does); the waits set before the call are dropped. A click's effects stay: the controls are
// clicked in the state the clicks before them left.
QStringList InertControls(const QList<QWidget*>& controls,
                          const std::function<QByteArray()>& state = {});

// The shown controls of the window a user would act on that are disabled (a disabled frame
// named for all it holds), for a test to hold against the ones its state disables.
QStringList DisabledControls(QWidget* topLevel);

// Types a letter, as a user does (the box clicked, its text selected), into each shown,
// editable box of the window that shows a number, and lists the boxes that took it without a
// word: a number box refuses a letter, or says the value is wrong. What the box's filter does
// with the key (a message) stays; each box's text is put back afterwards without a signal.
QStringList NumberBoxesTakingLetters(QWidget* topLevel);

// Waits until the window is shown and exposed.
testing::AssertionResult WaitShown(QWidget* topLevel);

// The control, as a failure message names it: class, name, text and rectangle in its window.
QString Describe(const QWidget* w);

}  // namespace UserDriver
