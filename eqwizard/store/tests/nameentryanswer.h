// eqwizard/store/tests/nameentryanswer.h — answers the modal name-entry dialog from a test.
#pragma once
#include "eqwizard/store/nameentrydialog.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace NameEntryAnswer {

// Types each name into the name-entry dialog once it is open and presses its button. The dialog
// stays open on a refusal or a No, so the next name goes into the same dialog; with no name left
// an open dialog is closed.
inline void AnswerNameEntry(QStringList names) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, names]() mutable {
        auto* dialog = qobject_cast<eqwizard::NameEntryDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        if (names.isEmpty()) {
            dialog->reject();
            timer->stop();
            timer->deleteLater();
            return;
        }
        dialog->TextName->clear();
        QTest::keyClicks(dialog->TextName, names.takeFirst());
        QTest::mouseClick(dialog->BtnSave, Qt::LeftButton);
        if (!dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

}  // namespace NameEntryAnswer
