// rackpilot/dspmath/importresponsedialog.h — ImportResponseDialog: imports a measured response for
// the edit window's device's selected channel, previews it smoothed, and attaches it on confirm.
#pragma once
#include <QDialog>
#include <QtGlobal>
#include <array>

#include "rackpilot/dspmath/responsefileimport.h"
#include "rackpilot/link/dialogchoices.h"
#include "rackpilot/link/languagetable.h"

class QFrame;
class QLabel;
class QTimer;
class QToolButton;
class PreviewPicture;

class ImportResponseDialog : public QDialog {
    Q_OBJECT
public:
    // Loads for device (the slot the edit window shows) and channel (the one selected there):
    // shows the attached response. choices: the edit window's; the file filter and the smoothing
    // are kept there. The open dialog starts in userFolder's IR. curves: the main window's, where
    // the response is kept. table: the language shown.
    ImportResponseDialog(PlotCurves::CurveStore& curves, DialogChoices& choices,
                         const QString& userFolder, qint16 device, qint16 channel,
                         const LanguageTable::Table& table, QWidget* parent = nullptr);
    ~ImportResponseDialog() override;

    void ImageBtn_Click();        // open, read and preview a file
    void LabelSmoothing_Click();  // pops up the smoothing menu below the label
    void SmoothingMenuItemSelected(qint16 Index);
    void LabelCursor_Click();  // attaches the import and closes
    void BlinkTimer_Tick();    // blinks the confirm button while an import is ready

    QToolButton* ImageBtn = nullptr;
    QFrame* FrameSmoothing = nullptr;
    QLabel* SmoothingCaption = nullptr;
    QLabel* LabelSmoothing = nullptr;
    QLabel* LabelSmoothingFix = nullptr;
    std::array<QLabel*, 2> PreviewCaptions{};
    std::array<PreviewPicture*, 2> PreviewPictures{};
    QLabel* LabelCursor = nullptr;
    QFrame* ShapeCursor = nullptr;
    QTimer* BlinkTimer = nullptr;

    ResponseFileImport::PreviewView Preview;  // the two preview plots and their scale
    ResponseFileImport::ImportState Import;   // the file read here, its smoothing and title

signals:
    // The import was attached to (device, channel) on confirm, before the dialog closes.
    void IrAttached(qint16 device, qint16 channel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintShapeCursor(bool highlighted);

    PlotCurves::CurveStore& m_curves;
    DialogChoices& m_choices;
    QString m_userFolder;
    const LanguageTable::TextOf m_text;  // the language shown
    qint16 m_device = 0;
    qint16 m_channel = 0;
    bool m_blink = false;
};
