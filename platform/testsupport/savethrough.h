// platform/testsupport/savethrough.h — a save made as a user makes it through Qt's own file
// dialog and the replace question (TestSupport::RealDialogs in force).
#pragma once
#include <QStringList>
#include <functional>

class QWidget;

namespace TestSupport {

struct SaveRun {
    QStringList Folders;    // the file dialog's folder, each time it showed
    QStringList Questions;  // the text of each replace question, in order
};

// Clicks button; the file dialog that opens takes names[0] (typed into its name box, then its
// Save button). Each replace question gets the next of answers ("Yes" or "No", No when none is
// left); after a No the dialog shows again and takes the next name, or is cancelled when none is
// left. afterYes runs when a question is answered Yes, before the answer: it sets the waits for
// what the save shows next.
SaveRun SaveThroughDialogs(QWidget* button, const QStringList& names, const QStringList& answers,
                           const std::function<void()>& afterYes = {});

}  // namespace TestSupport
