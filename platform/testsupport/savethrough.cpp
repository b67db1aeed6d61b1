#include "platform/testsupport/savethrough.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <memory>

#include "platform/testsupport/userdriver.h"

namespace TestSupport {

SaveRun SaveThroughDialogs(QWidget* button, const QStringList& names, const QStringList& answers,
                           const std::function<void()>& afterYes) {
    auto run = std::make_shared<SaveRun>();
    auto left = std::make_shared<QStringList>(names);
    auto dialogStep = std::make_shared<std::function<void(QWidget*)>>();
    // Each wait is set while the window before it is open, so it acts on the next one only.
    *dialogStep = [=](QWidget* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr) << UserDriver::Describe(d).toStdString();
        run->Folders << QDir::cleanPath(dialog->directory().path());
        if (left->isEmpty()) {
            EXPECT_TRUE(UserDriver::AnswerDialog(dialog, QStringLiteral("Cancel")));
            return;
        }
        const QString name = left->takeFirst();
        UserDriver::WhenModal([=](QWidget* b) {
            auto* box = qobject_cast<QMessageBox*>(b);
            ASSERT_NE(box, nullptr) << UserDriver::Describe(b).toStdString();
            run->Questions << box->text();
            const QString answer = answers.value(run->Questions.size() - 1, QStringLiteral("No"));
            if (answer == QLatin1String("No"))
                UserDriver::WhenModal(*dialogStep);  // the file dialog again
            else if (afterYes)
                afterYes();
            EXPECT_TRUE(UserDriver::AnswerDialog(box, answer));
        });
        EXPECT_TRUE(UserDriver::ChooseFileName(dialog, name));
    };
    UserDriver::WhenModal(*dialogStep);
    EXPECT_TRUE(UserDriver::Click(button));
    UserDriver::CancelWaits();  // a wait for a question that never came
    *dialogStep = nullptr;      // it holds itself
    return *run;
}

}  // namespace TestSupport
