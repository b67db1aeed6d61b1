// rackpilot/widgets/peqeditorbase.h — what the input and output PEQ editors share: the band
// rows (one column per band: type menu, gain entry, thumb and hidden slider, frequency, Q and
// bandwidth entries, Q step buttons, band bypass), their layout and display, the edits they
// report to the band state (PeqBandSet), the whole-EQ button look, FLAT and the editor texts.
#pragma once
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "common/widgets/repeattimer.h"
#include "rackpilot/widgets/peqband.h"
#include "rackpilot/widgets/peqbandset.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class FlatPushButton;
namespace PeqRow {
class FocusWatcher;
}

class PeqEditorBase : public QWidget {
    Q_OBJECT
public:
    // Controls of one band row; element b of each control array.
    struct Row {
        QWidget* Frame = nullptr;
        FlatPushButton* Type = nullptr;    // the band's filter type; a click opens the type menu
        FlatPushButton* Bypass = nullptr;  // the band's bypass switch
        QLineEdit* TextPeqFreq = nullptr;
        QLineEdit* TextPeqGain = nullptr;
        QLineEdit* TextPeqQ = nullptr;
        QLineEdit* TextPeqBw = nullptr;
        QLabel* LabelPeqGain = nullptr;  // "--"
        QLabel* LabelPeqQ = nullptr;     // "=="
        QLabel* LabelPeqBW = nullptr;    // "=="
        QLabel* LabelGrp = nullptr;
        QWidget* ImgEQGain = nullptr;   // gain thumb
        QSlider* GainSlider = nullptr;  // gain column, thumb's parent; gain index = 61 − value
        QWidget* QStep = nullptr;       // Q step down (left half), up (right half)
    };

    ~PeqEditorBase() override;

    int BandCount() const { return m_bands.Count(); }
    // Band b as the events carry it (gain byte with the band bypass in bit 7).
    PeqBand Band(int b) const { return m_bands.Band(b); }
    // The bands and the EQ bypass this editor shows.
    const PeqBandSet& Bands() const { return m_bands; }
    bool IsBandMarked(int b) const { return BandMarked[b]; }
    bool IsThumbFocused(int b) const { return ThumbFocused[b]; }
    int ThumbPictureOf(int b) const;  // PeqRow::ThumbPicture
    int StepPictureOf(int b) const;   // PeqRow::StepPicture
    double ThumbTop(int b) const;     // twips, in the row
    const Row& RowControls(int b) const { return m_rows[b]; }
    qint16 EqBypassFlag() const { return m_bands.EqBypass(); }
    FlatPushButton* EqBypassButton() const { return m_eqByp; }
    QMenu* PEQMenu() const { return m_menu; }
    QAction* PEQMenuItem(int k) const { return m_menuItems[k]; }
    qint16 LastMenuBand() const { return MenuBand; }
    RepeatTimer& TimerUpDown() { return m_repeat; }

    // Row layout in twips, inside the band frame.
    struct RowGeometry {
        double FrameWidth;
        double FrameHeight;
        double TypeTop;
        double GainTop;
        double ThumbTopMin;  // thumb top at gain index 60
        double ThumbTopMax;  // thumb top at gain index 0
        double FreqTop;
        double QTop;
        double BwTop;
        double StepTop;
        double BypassTop;
    };
    static constexpr double kButtonClickWidth = 765;  // click area of the whole-EQ buttons
    // The two editors' rows, in the order of the fields above.
    static constexpr RowGeometry kInputRows{600,  4215, 30,   345,  645, 1900,
                                            2310, 2730, 2940, 3180, 3540};
    static constexpr RowGeometry kOutputRows{600,  4345, 30,   345,  630, 1475,
                                             1950, 2370, 2580, 2850, 3690};

    // Gain-thumb drag mapping: the slider value (1 at ThumbTopMin .. 61 at ThumbTopMax) for a
    // thumb top in twips, limited to the travel, and the top a value snaps to.
    static int SliderValueForTop(double top, double topMin, double topMax);
    static double TopForSliderValue(int value, double topMin, double topMax);

    // One band from its five bytes (tPeqGain with the band bypass in bit 7); raises nothing.
    void UploadSingleFilter(qint16 nFilt, qint16 tPeqType, qint16 tPeqFreqH, qint16 tPeqFreqL,
                            qint16 tPeqQ, qint16 tPeqGain);
    // EQ bypass: 1 bypassed, 0 active; raises nothing.
    void UploadEQByp(qint16 tByp);
    void ChangeLanguage(qint16 idlang);

signals:
    void PEQValueChanged(qint16 nFilter, qint16 tPeqType, qint16 tPeqFreqH, qint16 tPeqFreqL,
                         qint16 tPeqQ, qint16 tPeqGain);  // event 1
    void PEQBypValueChanged(qint16 tEqByp);               // event 2

protected:
    PeqEditorBase(int bandCount, const RowGeometry& geometry, QWidget* parent);

    // Whether the type menu of band offers type (item 13 is never offered).
    virtual bool TypeOffered(int band, int type) const = 0;
    // Every text of the editor in m_language.
    virtual void ApplyLanguage() = 0;

    // What both editors' Initialize reset: the thumb travel of their rows, the decimal
    // separator (comma for a non-zero code), an active EQ and the language.
    void ResetEditor(qint16 tIDCode, qint16 idlang);

    // Stores one band from its five bytes and shows it; nothing is raised.
    void StoreBand(int b, quint8 type, quint8 freqHigh, quint8 freqLow, quint8 q, quint8 gain);
    // Stores whole 5-byte bands from bytes, band 0 first, at most BandCount; a trailing
    // partial band is ignored.
    void StoreBands(std::span<const quint8> bytes);
    // Flattens bands first..first+count−1 and returns their bytes, 5 per band.
    std::vector<quint8> FlattenBands(int first, int count);
    bool AskFlat() const;  // Yes/No question; true on Yes
    // FLAT on button: after a Yes, bands first..first+count−1 flattened and their bytes handed
    // to raise, the button lit meanwhile.
    void RunFlat(FlatPushButton* button, int first, int count,
                 const std::function<void(const std::vector<quint8>&)>& raise);

    void SetMark(int b, bool marked);
    // Look of a bypass button: lit "ON" while active, dark "OFF" while bypassed (flag 1).
    void ShowBypassButton(FlatPushButton* button, qint16 bypass) const;
    void ShowBand(int b);
    void ShowType(int b);
    void ShowBandBypass(int b);

    // Texts shared by both editors; Chinese type labels only for language 1, the other
    // texts Chinese for any language but 0. The title is the editor's own.
    void ApplyCommonTexts(qint16 language, const QString& title);
    QString ConfirmText() const { return m_confirmText; }
    QString FlatText() const { return m_flatText; }

    // Builders for the editors' own controls.
    FlatPushButton* MakeBoxButton(QWidget* parent, double left, double top, double width,
                                  double height);
    QLabel* MakeCaption(QWidget* parent, const QString& text, double left, double top, double width,
                        double height);
    QWidget* MakeFileIcon(QWidget* parent, bool save, std::function<void()> onClick);
    // Load icon, 150 gap, save icon, 150 gap, then the FLAT frame.
    static void PlaceFileIcons(QWidget* save, QWidget* load, const QWidget* flatFrame);
    // A button frame of frameWidth × 285 twips at left, top holding a 765-twip button.
    FlatPushButton* MakeFramedButton(QWidget** frame, double left, double top, double frameWidth);
    // The EQ bypass (ON/OFF) button in its frame; a click toggles EqBypass and raises
    // PEQBypValueChanged.
    void MakeEqBypassButton(QWidget** frame, double left, double top, double frameWidth);
    void ShowEqBypass();
    // The eight row captions "Type" .. "Enable" (elements 0..7) beside rows whose frames
    // start at frameTop; they are not translated.
    std::array<QLabel*, 8> MakeRowCaptions(double left, double frameTop);

    qint16 m_language = 0;
    bool DecimalComma = false;
    double ThumbTopMin;
    double ThumbTopMax;
    QString TitleText;  // message-box title, set by ApplyCommonTexts
    PeqBandSet& Bands() { return m_bands; }

private:
    void BuildRow(int b);
    void ShowGain(int b);
    void ShowFrequency(int b);
    void ShowQ(int b);
    void ApplyTypeControls(int b);
    void SetThumbPicture(int b, int picture);
    void RaiseBandEvent(int b);
    void SetBandType(qint16 t);
    std::optional<double> ReadEntry(int b, QLineEdit* entry);

    // Row handlers.
    void BandType_Click(int b);
    void BandBypass_Click(int b);
    void ImgEQGain_MouseDown(int b, double y);
    void ImgEQGain_MouseMove(int b, double y);
    void ImgEQGain_MouseUp(int b);
    void ImgEQGain_DblClick(int b);
    void GainSlider_GotFocus(int b);
    void GainSlider_LostFocus(int b);
    void GainSlider_Scroll(int b);
    void TextPeqGain_Enter(int b);
    void TextPeqFreq_Enter(int b);
    void TextPeqQ_Enter(int b);
    void TextPeqBw_Enter(int b);
    void QStep_MouseDown(int b, bool up);
    void QStep_MouseUp(int b);
    void TimerUpDown_Timer();
    void LabelEqByp_Click();

    RowGeometry m_geometry;
    PeqBandSet m_bands;
    std::vector<bool> BandMarked, ThumbFocused;
    std::vector<Row> m_rows;
    std::vector<PeqRow::FocusWatcher*> m_focusWatchers;
    FlatPushButton* m_eqByp = nullptr;
    QMenu* m_menu = nullptr;
    std::array<QAction*, PeqModel::kTypeCount> m_menuItems{};
    qint16 MenuBand = 0;
    bool Dragging = false;
    double DragStartY = 0;
    qint16 DragLastGain = 0;
    bool RepeatUp = false;
    qint16 RepeatBand = 0;
    RepeatTimer m_repeat;
    std::array<QString, 2> OnOffTexts;  // 0 "OFF", 1 "ON"
    QString WrongValueText;
    QString m_confirmText;
    QString m_flatText;
};
