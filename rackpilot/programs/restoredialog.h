// rackpilot/programs/restoredialog.h — RestoreDialog: restores the connected device from a backup
// file: clone, system data, live program, all stored programs and network data, each chosen YES or
// NO, with the administrator and lock rules, progress and abort.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/programs/restoreprocedures.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace AutoUpdates {
class LiveViews;
}

class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    // userFolder: where the file dialog looks for backups (its Backup folder); the file is chosen
    // into choice.File.
    // curves: the main window's, kept up to date with what is written.
    RestoreDialog(const QString& userFolder, qint16 device, AutoUpdates::LiveViews& views,
                  PlotCurves::CurveStore& curves, DeviceSlots::BackupChoice& choice,
                  QWidget* parent = nullptr);

    void Form_Load();
    void ImageBtn_Click();                // chooses the backup file
    void LabelOptionFix_Click(qint16 i);  // answer i: option i / 2 := i and 1
    void RedrawOption(qint16 i);
    void LabelButton_Click(qint16 index);  // 0 OK, 1 cancel or abort
    // Lists the file's locked stored programs and asks whether to go on; false to stop.
    bool CheckLockedEntries(const std::vector<DeviceSlots::BackupEntry>& entries);

    std::array<qint16, 5> Options{};  // clone, system data, live program, all programs, network
    qint16 AbortRequested = 0;
    QString LockedLiveName;
    std::array<QString, 50> LockedNames;

    QLabel* LabelNameFileBackup = nullptr;
    QPushButton* ImageBtn = nullptr;
    std::array<QLabel*, 6> LabelBtl{};
    std::array<QPushButton*, 10> LabelOptionFix{};
    std::array<QPushButton*, 2> LabelButton{};
    QProgressBar* ProgressBar = nullptr;

    // Escape, like the close box, is refused while a restore runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void RunOk();
    bool Refused();
    void Refresh(bool tileName);
    bool AskAbort();
    QString m_userFolder;
    qint16 m_dev = 0;
    AutoUpdates::LiveViews& m_views;
    PlotCurves::CurveStore& m_curves;
    DeviceSlots::BackupChoice& m_choice;
    Programs::RestoreHost m_host;
};
