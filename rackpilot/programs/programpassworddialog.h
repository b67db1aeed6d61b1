// rackpilot/programs/programpassworddialog.h — ProgramPasswordDialog: an administrator types the
// password of the current device's locked program, which then counts as unlocked for this run of
// the program. Each wrong entry holds the box for a longer while before the next try.
#pragma once
#include <QDialog>
#include <QTimer>
#include <QtGlobal>

#include "rackpilot/link/languagetable.h"

class QLineEdit;

class ProgramPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // table: the language shown (the main window's).
    ProgramPasswordDialog(qint16 device, const LanguageTable::Table& table,
                          QWidget* parent = nullptr);
    ~ProgramPasswordDialog() override;

    void Form_Load();
    void PasswordBox_Enter();
    // The hold after a wrong entry has passed: the box takes input again.
    void RetryTimer_Timer();

    // Hold after the n-th wrong entry: 1 s doubled for each earlier one, at most 30 s.
    static int RetryDelayMs(int wrongEntries);

    QLineEdit* PasswordBox = nullptr;
    QTimer RetryTimer;
    int WrongEntries = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint16 m_dev = 0;
    const LanguageTable::Table& m_table;
};
