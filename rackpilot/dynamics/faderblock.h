// rackpilot/dynamics/faderblock.h — what the dynamics and level editors share: fader columns
// (a drawn thumb over a track, riding on a slider that holds the value and takes the
// keyboard, an entry box that shows and takes the value), the drag, focus, keyboard and typed
// entry handling, the nearest-step search and the wrong-value message.
//
// A column's value is its slider value 1..N; the step index is N - value, so the top of the
// travel is the highest index. Geometry is in twips.
#pragma once
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class FlatPushButton;

namespace Dynamics {

// Thumb pictures.
enum ThumbPicture { kThumbNormal = 0, kThumbHighlighted = 4, kThumbDimmed = 5 };

// Thumb top (twips) of slider value 1..n on a travel from top (value 1) to bottom (value n).
double ThumbTopForValue(int value, int n, double top, double bottom);
// Slider value under a thumb top: the top is pinned to the travel first, so the result is 1..n.
int SliderValueForTop(double thumbTop, int n, double top, double bottom);

// Nearest step of x over ascending step values value(0) < .. < value(count - 1): the step
// above wins only when strictly nearer, so a tie keeps the lower step; above the top gives
// count - 1, at or below step 0 gives 0.
qint16 FindNearestStep(double x, int count, const std::function<double(int)>& value);

// Shown text of a value: up to 15 significant digits, no trailing zeros, the locale's decimal
// separator.
QString ValueText(double v);

// Pins x to lo..hi the way typed values are limited: above hi gives hi, then below lo gives lo.
double ClampTyped(double x, double lo, double hi);

class FaderThumb;

// Keys an entry box takes: the numeric filter with or without a decimal separator, or none
// (the block filters its keys itself).
enum class EntryKeys { Decimal, Whole, Own };

class FaderBlock : public QWidget {
    Q_OBJECT
public:
    ~FaderBlock() override;

    // Read-outs of column k for the host's checks and the tests.
    int ColumnCount() const { return int(m_columns.size()); }
    QSlider* Fader(int k) const { return m_columns[k].Fader; }
    QLineEdit* ValueBox(int k) const { return m_columns[k].ValueBox; }
    QWidget* ThumbSl(int k) const;
    QWidget* FrameFader(int k) const { return m_columns[k].FrameFader; }
    QLabel* LabelCmpPar(int k) const { return m_columns[k].LabelCmpPar; }
    QLabel* LabelCmpParFix(int k) const { return m_columns[k].LabelCmpParFix; }
    QLabel* TitleLabel() const { return m_title; }
    double ThumbTop(int k) const;  // twips, in the column's frame
    int ThumbPictureOf(int k) const;
    int ColumnN(int k) const { return m_columns[k].N; }
    QString TitleText() const { return m_titleText; }

protected:
    explicit FaderBlock(QWidget* parent);

    // Adds column k (the next element) with slider upper limit n: its frame at left, top of
    // width × height, the entry box at the top of the frame, the captions under the frame.
    int AddColumn(int n, double left, double top, double width, double height,
                  EntryKeys keys = EntryKeys::Decimal);
    void SetThumbLimits(double bottom, double top);
    void SetColumnN(int k, int n);  // new upper limit; the value is pinned into 1..n

    int SliderValue(int k) const;
    // Sets the slider without any notification; the value is pinned to 1..N.
    void SetSliderValue(int k, int value);
    // The column's index from its slider (N - value); places the thumb by the slider.
    int RefreshColumn(int k);
    void SetBoxText(int k, const QString& text);  // only when it differs
    void SetThumbPicture(int k, int picture);     // only when it differs
    void SetTitle(const QString& title);          // title text and TitleLabel
    // The wrong-value message: the wrong-value text followed by ".", exclamation, OK, title.
    void ShowWrongValue();

    // Hooks of the block.
    virtual void ColumnChanged(int k) = 0;  // a user drag step or keyboard step on column k
    // Index of a typed number x (clamped and searched), or nullopt when column k takes none.
    virtual std::optional<int> TypedIndex(int k, double x) = 0;
    virtual void RestoreBox(int k) = 0;  // the box text of column k's current value
    virtual void ColumnDoubleClick(int) {}
    // Enter in column k's box: reads the number, or shows the wrong-value message and
    // restores the box. Blocks with their own reading override it.
    virtual void ColumnEnter(int k);
    // Commits the number in text to column k, or shows the wrong-value message and restores
    // the box when text is no number.
    void CommitTyped(int k, const QString& text);
    // Commits index to column k as a user change.
    void CommitIndex(int k, int index);

    // The wrong-value and ON/OFF texts of the current language.
    void ApplyCommonTexts();
    // A two-state button (ON/OFF, AUTO, speed options) at left, top; clicks call onClick.
    FlatPushButton* MakeSwitch(double left, double top, double width,
                               std::function<void()> onClick);
    // ON/OFF look of a switch flag: 1 grey reading "OFF", 0 lit reading "ON".
    void ShowOnState(FlatPushButton* button, qint16 switchFlag) const;
    // Lit (status 1) or grey (0) with a caption.
    static void ShowLit(FlatPushButton* button, bool lit, const QString& caption);

    QLabel* MakeLabel(QWidget* parent, const QString& text, double left, double top, double width,
                      double height, Qt::Alignment align = Qt::AlignCenter);
    // Centres a caption under column k's frame at top.
    void CentreUnder(int k, QLabel* label, double top, double width);
    // Column k's frame at left, top 810, width × 2850, its captions centred under it.
    void PlaceColumn(int k, double left, double width, double captionWidth);
    // english when the language is 0, else chinese.
    QString Tr(const char* english, const char* chinese) const;
    // Title, then the parameter captions of columns 0, 1, ... as English and Chinese pairs.
    void SetCaptions(const char* titleEn, const char* titleZh,
                     std::initializer_list<std::pair<const char*, const char*>> columns);
    // Shows or hides the title and each column's frame and captions.
    void ShowEditing(bool visible);

    qint16 m_language = 0;
    qint16 m_decimalCode = 0;
    bool m_decimalComma = false;  // m_decimalCode != 0; read by the entry filters
    QString m_wrongValueText = QStringLiteral("Wrong Value");
    QString m_titleText;
    std::array<QString, 2> m_onOffTexts{QStringLiteral("OFF"), QStringLiteral("ON")};

private:
    struct Column {
        int N = 1;
        QWidget* FrameFader = nullptr;
        FaderThumb* ThumbSl = nullptr;
        QSlider* Fader = nullptr;
        QLineEdit* ValueBox = nullptr;
        QLabel* LabelCmpPar = nullptr;
        QLabel* LabelCmpParFix = nullptr;
        QObject* Watcher = nullptr;  // focus of Fader
    };
    void PlaceThumb(int k, double top);
    void ThumbSl_MouseDown(int k, double y);
    void ThumbSl_MouseMove(int k, double y);
    void ThumbSl_MouseUp();
    void Fader_Scroll(int k);

    std::vector<Column> m_columns;
    QLabel* m_title = nullptr;
    double m_thumbBottom = 2370;
    double m_thumbTopLimit = 400;
    bool m_dragging = false;
    double m_grabY = 0;
    int m_lastReported = 0;
};

}  // namespace Dynamics
