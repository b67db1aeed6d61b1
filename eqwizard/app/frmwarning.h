// eqwizard/app/frmwarning.h — FrmWarning, the modal Yes/No question before a designed FIR replaces
// an output's FIR crossover, with its "Don't ask me again" switch for the rest of the run.
#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;

namespace eqwizard {

class FrmWarning : public QDialog {
    Q_OBJECT
public:
    // Texts from the language table at the current language index.
    explicit FrmWarning(QWidget* parent = nullptr);

    // 0 YES: ModCommon::WarningAnswer = 6; any other index: 7. Closes the dialog.
    void LabelBtn_Click(int Index);
    // Only index 2 reacts: toggles ModCommon::WarningNoShow and mirrors it.
    void Label1_Click(int Index);
    void Check1_Click();

    std::array<QLabel*, 4> Label1{};
    std::array<QLabel*, 2> LabelBtnFix{};
    QCheckBox* Check1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNoShowState();
};

}  // namespace eqwizard
