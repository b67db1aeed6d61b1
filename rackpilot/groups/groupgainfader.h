// rackpilot/groups/groupgainfader.h — GroupGainFader: the vertical fader of a group's gain code
// 0..240 (dB = code / 10 - 12), with a draggable thumb and a typed dB entry. Upload only shows;
// every user change raises event 1 with the new code.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class TypedEntryFilter;

class GroupGainFader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMax = 241;         // slider value 1..241; code = kMax - value
    static constexpr double kTopMost = 400;  // thumb top at code 240, twips
    static constexpr double kLowest = 2210;  // thumb top at code 0, twips

    explicit GroupGainFader(QWidget* parent = nullptr);

    // decimalComma non-zero: a typed separator becomes ","; language 0 English, else Chinese.
    void Initialize(qint16 decimalComma, qint16 language);
    void Upload(quint8 code);  // no event
    void ChangeLanguage(qint16 language);

    qint16 GainCode() const { return m_code; }
    qint16 SliderValue() const { return m_value; }
    double ThumbTop() const;  // twips
    QWidget* ThumbSl() const { return m_thumb; }
    QLineEdit* ValueBox() const { return m_text; }
    // The closest code to dB (limited to -12..+12 first); an exact tie takes the lower code.
    static qint16 FindLevelIndex(double dB);
    // The entry's text of a code: the shortest decimal text of code / 10 - 12.
    static QString LevelText(qint16 code);

signals:
    void GainChanged(quint8 code);  // event 1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void RefreshCaptions();
    void ShowLevel();
    void RaiseGainChanged();
    void SetSliderValue(int value);
    void ValueBox_Enter();
    void ThumbPress(double yTwips);
    void ThumbMove(double yTwips);

    qint16 m_code = 120;
    qint16 m_value = kMax - 120;
    bool m_decimalComma = false;
    qint16 m_language = 0;
    bool m_dragging = false;
    double m_grabY = 0;
    qint16 m_lastCode = 120;
    QString m_wrongValue;
    QString m_gainTitle;
    QWidget* m_thumb = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_labelCmpPar = nullptr;
    TypedEntryFilter* m_filter = nullptr;
};
