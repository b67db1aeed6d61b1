// platform/testsupport/dialoganswers.cpp — the user driver's dialogs, menus and lists: acts
// that wait for a modal dialog or popup to open, answers by a button's text, file names chosen
// in Qt's file dialog, items chosen from a menu or a combo box's list, and waits for a window.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/testsupport/driverparts.h"
#include "platform/testsupport/userdriver.h"

namespace UserDriver {
namespace Parts {

// Returns at once; a timer polls find every 10 ms and runs act from the event loop. That includes
// the nested loop of a modal dialog, so the wait has to be set up before the step that opens the
// dialog and blocks.
void WhenOpen(std::function<QWidget*()> find, std::function<void(QWidget*)> act, bool popup) {
    auto* timer = new QTimer(qApp);
    // CancelWaits finds the pending timers by this name and by their parent, qApp.
    timer->setObjectName(QStringLiteral("UserDriverWait"));
    timer->setProperty(kPopupWait, popup);
    timer->setInterval(10);
    // Counts timer ticks. It is shared because the callback outlives this call.
    auto deadline = std::make_shared<int>(0);
    // What is open already (the dialog whose step opens the awaited one) is not awaited,
    // until it has closed.
    auto before = std::make_shared<QPointer<QWidget>>(find());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, act, deadline, before] {
        QWidget* w = find();
        // Once the earlier window has closed it is forgotten, so the same widget shown again
        // counts as newly opened.
        if (*before && !(*before)->isVisible()) *before = nullptr;
        if (w && w == *before) w = nullptr;
        if (!w || !w->isVisible()) {
            // Gives up on tick 3001, as 3001 * 10 = 30010; that is about 30 seconds when the event
            // loop keeps up.
            if (++*deadline * 10 > 30000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "the awaited dialog or popup never opened";
            }
            return;
        }
        // Stopped before act runs, because act may enter an event loop of its own, where another
        // tick would call it a second time.
        timer->stop();
        timer->deleteLater();
        // Becomes null if act deletes the widget, so the check afterwards does not touch a dead
        // object.
        QPointer<QWidget> open(w);
        act(w);
        // A step that failed leaves its dialog open: close it, so the test ends, not hangs.
        if (open && open->isVisible() && testing::Test::HasFatalFailure()) open->close();
    });
    timer->start();
}

}  // namespace Parts

using namespace Parts;

void WhenModal(std::function<void(QWidget*)> act) {
    WhenOpen([] { return QApplication::activeModalWidget(); }, std::move(act), false);
}

void CancelWaits() {
    for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("UserDriverWait"),
                                                 Qt::FindDirectChildrenOnly)) {
        // Stopping takes effect at once, while deletion waits for the event loop, so no further
        // tick runs act in between.
        t->stop();
        t->deleteLater();
    }
}

void WhenPopup(std::function<void(QWidget*)> act) {
    WhenOpen([] { return QApplication::activePopupWidget(); }, std::move(act), true);
}

// The wait is registered before the click, since a click handler that runs its dialog modally does
// not return until the dialog closes. The two flags are shared with the callback, which can still
// be pending after this function has returned.
testing::AssertionResult ClickIntoDialog(QWidget* opener, std::function<void(QWidget*)> act) {
    auto opened = std::make_shared<bool>(false);
    auto waiting = std::make_shared<bool>(true);
    WhenModal([opened, waiting, act](QWidget* dialog) {
        // After the click has returned, a dialog that opens later belongs to another step and must
        // not be answered here.
        if (!*waiting) return;
        *opened = true;
        act(dialog);
        if (dialog->isVisible()) dialog->close();  // so that a failed act never hangs the test
    });
    auto r = Click(opener);
    *waiting = false;
    // A failed click is reported first, as it explains why no dialog opened.
    if (!r) return r;
    if (!*opened)
        return testing::AssertionFailure()
               << Describe(opener).toStdString() << ": the click opened no dialog";
    return testing::AssertionSuccess();
}

// Returns the first visible descendant whose shown text matches, ignoring case and mnemonic marks;
// root itself is not considered.
QWidget* FindByText(QWidget* root, const QString& text) {
    const QString wanted = Strip(text);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (ShownText(w).compare(wanted, Qt::CaseInsensitive) == 0) return w;
    }
    return nullptr;
}

namespace {
// A button of Qt's own button boxes by its English name, whatever language Qt's texts are in.
QWidget* StandardButtonNamed(QWidget* dialog, const QString& text) {
    static const std::pair<const char*, QDialogButtonBox::StandardButton> kNames[] = {
        {"OK", QDialogButtonBox::Ok},         {"Cancel", QDialogButtonBox::Cancel},
        {"Yes", QDialogButtonBox::Yes},       {"No", QDialogButtonBox::No},
        {"Save", QDialogButtonBox::Save},     {"Open", QDialogButtonBox::Open},
        {"Abort", QDialogButtonBox::Abort},   {"Retry", QDialogButtonBox::Retry},
        {"Ignore", QDialogButtonBox::Ignore}, {"Close", QDialogButtonBox::Close}};
    const QString wanted = Strip(text);
    for (const auto& [name, which] : kNames) {
        if (wanted.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
        // A dialog may hold several boxes, and button() gives null for a box without that button,
        // so the search goes on to the next one.
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* b = box->button(which); b && b->isVisible()) return b;
    }
    return nullptr;
}
}  // namespace

testing::AssertionResult AnswerDialog(QWidget* dialog, const QString& text) {
    if (!dialog) return testing::AssertionFailure() << "no dialog (null)";
    QWidget* w = FindByText(dialog, text);
    // The fallback comes second, so a control that really shows the text wins over a standard
    // button known by that English name.
    if (!w) w = StandardButtonNamed(dialog, text);
    if (!w) {
        // Collects the visible texts so the failure message shows what could have been chosen.
        QStringList shown;
        for (QWidget* c : dialog->findChildren<QWidget*>())
            if (c->isVisible() && !ShownText(c).isEmpty()) shown << ShownText(c);
        // Closed unanswered, so the failing test ends instead of waiting on the dialog.
        if (auto* d = qobject_cast<QDialog*>(dialog)) QTimer::singleShot(0, d, &QDialog::reject);
        return testing::AssertionFailure()
               << Describe(dialog).toStdString() << " shows no \"" << text.toStdString()
               << "\"; it shows: " << shown.join(QStringLiteral(" | ")).toStdString();
    }
    return Click(w);
}

testing::AssertionResult ChooseFileName(QWidget* fileDialog, const QString& name) {
    auto* dialog = qobject_cast<QFileDialog*>(fileDialog);
    if (!dialog)
        return testing::AssertionFailure()
               << Describe(fileDialog).toStdString() << " is not a file dialog";
    // These object names belong to the dialog Qt draws itself. A native file dialog has no such
    // children and ends in the failure below.
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!nameBox || !buttons)
        return testing::AssertionFailure() << "the file dialog has no name box or buttons";
    if (auto r = Type(nameBox, name, false); !r) return r;
    // Typing can open the list of name completions. It is closed first, because an open popup
    // would take the click meant for the button.
    if (QWidget* list = QApplication::activePopupWidget()) {
        if (auto r = Key(list, Qt::Key_Escape); !r) return r;
    }
    // Looked up by role and not by label, so the language of Qt's texts does not matter.
    QPushButton* accept =
        buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                        : QDialogButtonBox::Open);
    if (!accept) return testing::AssertionFailure() << "the file dialog has no accept button";
    return Click(accept);
}

// Lists what ChooseMenuItem can look for: a menu's visible entries without separators, or each row
// of a list. Disabled entries are included, and a null popup gives an empty list.
QStringList PopupItems(QWidget* popup) {
    QStringList items;
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) items << Strip(a->text());
    } else if (auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr) {
        QAbstractItemModel* model = view->model();
        // The popup of a combo box has the combo box as its parent, which tells the model column
        // it shows; other lists use column 0.
        const auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
        const int column = combo ? combo->modelColumn() : 0;
        for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row)
            items << Strip(model->index(row, column, view->rootIndex()).data().toString());
    }
    return items;
}

// Works on the popup that is open now and does not wait for one. Unlike FindByText, the match is
// case-sensitive, and the first entry with the text decides the result.
testing::AssertionResult ChooseMenuItem(const QString& text) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return testing::AssertionFailure()
               << "no popup is open to choose \"" << text.toStdString() << "\" from";
    const QString wanted = Strip(text);
    if (auto* menu = qobject_cast<QMenu*>(popup)) {
        QStringList items;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            items << Strip(a->text());
            if (Strip(a->text()) != wanted) continue;
            // Reported as a failure, because a click on a disabled entry would trigger nothing and
            // still look like success.
            if (!a->isEnabled())
                return testing::AssertionFailure()
                       << "the menu item \"" << text.toStdString() << "\" is disabled";
            // The click goes to the menu's window, and actionGeometry is already in the menu's own
            // coordinates, so no mapping is needed.
            QTest::mouseClick(HandleOf(menu), Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(a).center());
            // Lets events queued by the click run before the caller looks at the outcome.
            QCoreApplication::processEvents();
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the menu has no \"" << text.toStdString()
               << "\"; it has: " << items.join(QStringLiteral(" | ")).toStdString();
    }
    if (auto* view = popup->findChild<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        const auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
        const int column = combo ? combo->modelColumn() : 0;
        QStringList items;
        for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QString shown = Strip(index.data().toString());
            items << shown;
            if (shown != wanted) continue;
            // Has to come before visualRect: the rectangle of a row scrolled out of sight lies
            // outside the viewport, and the click would miss it.
            view->scrollTo(index);
            const QRect r = view->visualRect(index);
            QWidget* vp = view->viewport();
            if (!(index.flags() & Qt::ItemIsEnabled))
                return testing::AssertionFailure()
                       << "the list item \"" << text.toStdString() << "\" is disabled";
            // The row's rectangle is in viewport coordinates, while the click is sent to the
            // popup's window, hence the mapping.
            QTest::mouseClick(HandleOf(popup), Qt::LeftButton, Qt::NoModifier,
                              vp->mapTo(popup, r.center()));
            QCoreApplication::processEvents();
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the list has no \"" << text.toStdString()
               << "\"; it has: " << items.join(QStringLiteral(" | ")).toStdString();
    }
    return testing::AssertionFailure()
           << "the open popup " << Describe(popup).toStdString() << " is neither a menu nor a list";
}

testing::AssertionResult Choose(QComboBox* combo, const QString& text) {
    if (auto r = Click(combo); !r) return r;
    // Runs the event loop while waiting, so a list that opens after the click has returned is
    // still found.
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWaitMs))
        return testing::AssertionFailure()
               << Describe(combo).toStdString() << ": the click opened no list";
    return ChooseMenuItem(text);
}

testing::AssertionResult WaitShown(QWidget* topLevel) {
    if (!topLevel) return testing::AssertionFailure() << "no window (null)";
    // Visible only means that show() has taken effect; the second wait is for the window system to
    // expose the window. Each wait has its own limit of kWaitMs, so together they can take 10
    // seconds.
    if (!QTest::qWaitFor([topLevel] { return topLevel->isVisible(); }, kWaitMs))
        return testing::AssertionFailure()
               << Describe(topLevel).toStdString() << ": the window was never shown";
    if (!QTest::qWaitForWindowExposed(topLevel, kWaitMs))
        return testing::AssertionFailure()
               << Describe(topLevel).toStdString() << ": the window was never exposed";
    return testing::AssertionSuccess();
}

}  // namespace UserDriver
