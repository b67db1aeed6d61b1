// eqwizard/app/wizardaskagaindialog.h — AskAgainDialog, the modal Yes/No question before a designed
// FIR replaces an output's FIR crossover, with its "Don't ask me again" switch for the rest of the
// run.
#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;

namespace eqwizard {

class AskAgainDialog : public QDialog {
    Q_OBJECT
public:
    // Texts from the language table at the current language index.
    explicit AskAgainDialog(QWidget* parent = nullptr);

    // 0 YES: the answer is 6; any other index: 7. Closes the dialog.
    void LabelBtn_Click(int Index);
    // 6 yes, 7 no: the button clicked, no while none was (a dialog closed by its window).
    int Answer() const { return m_answer; }
    // Only index 2 reacts: toggles AskAgainChoice::NoShow and mirrors it.
    void TextLine_Click(int Index);
    void NoShowCheck_Click();

    std::array<QLabel*, 4> TextLines{};
    std::array<QLabel*, 2> LabelBtnFix{};
    QCheckBox* NoShowCheck = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNoShowState();

    int m_answer = 7;
};

}  // namespace eqwizard
