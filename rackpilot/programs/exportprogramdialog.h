// rackpilot/programs/exportprogramdialog.h — ExportProgramDialog: the locks and program password an
// administrator gives the copy of the current device's program that is saved to a file. It
// changes nothing in the device; its choice is handed to the file writer.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/programs/lockpanel.h"

class QPushButton;

class ExportProgramDialog : public QDialog {
    Q_OBJECT
public:
    // texts: the language shown (the main window's).
    ExportProgramDialog(qint16 device, const LanguageTexts& texts, QWidget* parent = nullptr);

    void Form_Load();
    void ButtonAction(qint16 index);  // 0 OK, 1 cancel, 2 change password

    // The password and locks OK confirmed; nothing after CANCEL or before OK.
    const std::optional<MainWindowState::ExportChoice>& Choice() const { return m_choice; }

    Programs::LockPanel* Panel = nullptr;
    std::array<QPushButton*, 3> LabelButton{};

private:
    qint16 m_dev = 0;
    const LanguageTexts& m_texts;
    std::optional<MainWindowState::ExportChoice> m_choice;
};
