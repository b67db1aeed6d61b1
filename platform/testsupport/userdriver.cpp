// platform/testsupport/userdriver.cpp — the user driver's mouse and keyboard: clicks, presses,
// keys, typing, drags and wheel steps delivered through the top-level window.
#include "platform/testsupport/userdriver.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>

#include "platform/testsupport/driverparts.h"

namespace UserDriver {
namespace Parts {

// A user's click brings the window to the front and gives it the keyboard.
void Activate(QWidget* top) {
    if (QApplication::activeWindow() == top) return;
    top->raise();
    top->activateWindow();
    (void)QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }, 200);
}

enum class Press { Click, Double, Right };
// A menu opened with popup() lets the click return at once, while one opened with exec() runs
// the awaiting act inside the click: a popup wait set before the click acts before it returns
// either way.
void RunPopupWaits() {
    if (!QApplication::activePopupWidget()) return;
    for (QTimer* t : qApp->findChildren<QTimer*>(QStringLiteral("UserDriverWait"),
                                                 Qt::FindDirectChildrenOnly)) {
        if (!t->property(kPopupWait).toBool() || !t->isActive()) continue;
        QPointer<QTimer> wait(t);
        (void)QTest::qWaitFor([wait] { return !wait || !wait->isActive(); }, kWaitMs);
    }
}

testing::AssertionResult Send(QWidget* control, QPoint at, Press how) {
    if (auto r = Reachable(control, at); !r) return r;
    QWidget* top = control->window();
    Activate(top);
    QWindow* handle = HandleOf(top);
    const QPoint p = control == top ? at : control->mapTo(top, at);
    switch (how) {
        case Press::Click:
            QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, p);
            break;
        case Press::Double:
            QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, p);
            break;
        case Press::Right:
            QTest::mouseClick(handle, Qt::RightButton, Qt::NoModifier, p);
            break;
    }
    QCoreApplication::processEvents();
    RunPopupWaits();
    return testing::AssertionSuccess();
}

}  // namespace Parts

using namespace Parts;

testing::AssertionResult Click(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Send(control, control->rect().center(), Press::Click);
}
testing::AssertionResult Click(QWidget* control, QPoint at) {
    return Send(control, at, Press::Click);
}
testing::AssertionResult DoubleClick(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Send(control, control->rect().center(), Press::Double);
}
testing::AssertionResult DoubleClick(QWidget* control, QPoint at) {
    return Send(control, at, Press::Double);
}
testing::AssertionResult RightClick(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Send(control, control->rect().center(), Press::Right);
}
testing::AssertionResult RightClick(QWidget* control, QPoint at) {
    return Send(control, at, Press::Right);
}

namespace {
// Reachable, then fn(window, point in the window) on the control's top-level window.
testing::AssertionResult AtControl(QWidget* control, QPoint at,
                                   const std::function<void(QWindow*, QPoint)>& fn) {
    if (auto r = Reachable(control, at); !r) return r;
    QWidget* top = control->window();
    Activate(top);
    fn(HandleOf(top), control == top ? at : control->mapTo(top, at));
    QCoreApplication::processEvents();
    RunPopupWaits();
    return testing::AssertionSuccess();
}
}  // namespace

testing::AssertionResult Press(QWidget* control, QPoint at) {
    return AtControl(control, at, [](QWindow* w, QPoint p) {
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Release(QWidget* control, QPoint at) {
    return AtControl(control, at, [](QWindow* w, QPoint p) {
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Press(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return AtControl(control, control->rect().center(), [](QWindow* w, QPoint p) {
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Release(QWidget* control) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return AtControl(control, control->rect().center(), [](QWindow* w, QPoint p) {
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    });
}

testing::AssertionResult Hover(QWidget* control, QPoint at) {
    return AtControl(control, at, [control](QWindow* w, QPoint p) {
        QCursor::setPos(control->window()->mapToGlobal(p));
        QTest::mouseMove(w, p);
    });
}

testing::AssertionResult Key(QWidget* control, int key, Qt::KeyboardModifiers modifiers) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    // A key goes to the active window: one just opened takes it once it is active and its
    // focus is placed, as a user waits to see it before typing.
    QWidget* top = control->window();
    if (!top->windowFlags().testFlag(Qt::Popup)) Activate(top);
    QWindow* handle = HandleOf(top);
    QTest::keyClick(handle, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult Type(QWidget* field, const QString& text, bool enter) {
    if (auto r = Click(field); !r) return r;
    QWidget* top = field->window();
    QWidget* focus = top->focusWidget();
    if (!focus ||
        !(IsAncestorOf(field, focus) || IsAncestorOf(focus, field) || field->focusProxy() == focus))
        return testing::AssertionFailure()
               << Describe(field).toStdString() << ": the click left the keyboard focus on "
               << Describe(focus).toStdString();
    QWindow* handle = HandleOf(top);
    // Ctrl+A as a keyboard sends it: the key with the control character U+0001 as its text.
    const QString selectAll(QChar(0x01));
    QTest::sendKeyEvent(QTest::Press, handle, Qt::Key_A, selectAll, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, handle, Qt::Key_A, selectAll, Qt::ControlModifier);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(handle, char(ch.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, handle, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, handle, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        }
    }
    if (enter) QTest::keyClick(handle, Qt::Key_Return);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult Drag(QWidget* control, QPoint from, QPoint to) {
    if (auto r = Reachable(control, from); !r) return r;
    QWidget* top = control->window();
    Activate(top);
    QWindow* handle = HandleOf(top);
    const QPoint a = control->mapTo(top, from), b = control->mapTo(top, to);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, a);
    // A hand moves the pointer over time: the event loop runs between the steps, so a control
    // that follows the pointer on a timer takes each step before the button is let go.
    constexpr int kSteps = 8, kStepMs = 15;
    for (int i = 1; i <= kSteps; ++i) {
        QTest::mouseMove(handle, a + (b - a) * i / kSteps);
        QTest::qWait(kStepMs);
        QCoreApplication::processEvents();  // timers fallen due at the wait's end
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, b);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

testing::AssertionResult Wheel(QWidget* control, int steps) {
    if (!control) return testing::AssertionFailure() << "no control (null)";
    return Wheel(control, steps, control->rect().center());
}

testing::AssertionResult Wheel(QWidget* control, int steps, QPoint at) {
    if (auto r = Reachable(control, at); !r) return r;
    // Delivered to the window as the system delivers it, so the window's own filters see the
    // wheel before the control under the pointer does.
    QWidget* top = control->window();
    QWindow* handle = HandleOf(top);
    if (!handle)
        return testing::AssertionFailure() << "no window for " << Describe(control).toStdString();
    const QPointF inTop = control->mapTo(top, at);
    QWheelEvent e(inTop, control->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * steps),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &e);
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

}  // namespace UserDriver
