// rackpilot/editwin/signalgeneratorpanel.h — SignalGeneratorPanel: the device's signal generator
// panel: on/off switch, white or pink noise, and a level fader of 41 steps (-40..0 dB) with a typed
// entry. Upload only shows; the user's switch, type choice, fader and typed level raise events 3,
// 2, 1.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "rackpilot/link/localefacts.h"

class QLabel;
class QLineEdit;
class QSlider;

class SignalGeneratorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qint16 kThumbTop = 400;      // twips: highest top of the thumb (0 dB)
    static constexpr qint16 kThumbBottom = 2370;  // twips: lowest top of the thumb (-40 dB)

    // locale: the program's (it outlives the panel), read by the level box.
    explicit SignalGeneratorPanel(const LocaleFacts::Facts& locale, QWidget* parent = nullptr);
    // tDecimalComma: the locale writes "," as decimal separator; idlang 0 English, else
    // Chinese. The generator starts off, white, at level index 0.
    void Initialize(qint16 tDecimalComma, qint16 idlang);
    // enabled 1 on; level index 0..40 (dB = index - 40); type 0 white, 1 pink. No event.
    void Upload(quint8 enabled, quint8 level, quint8 type);
    void ChangeLanguage(qint16 idlang);
    void Locked(qint16 unused, bool enabled);

    qint16 Level() const { return m_level; }
    qint16 Enabled() const { return m_enabled; }
    qint16 NoiseType() const { return m_type; }
    // Top of the thumb in twips for a slider position 1..41.
    static double ThumbTopFor(int position);
    QLineEdit* ValueBox() const { return m_text; }
    QSlider* Fader() const { return m_slider; }
    QLabel* ThumbSl() const { return m_thumb; }
    QLabel* LabelNoiseGenEnable() const { return m_enable; }
    QLabel* LabelOptionNoiseGenType(int k) const { return m_types[k]; }
    QLabel* TitleLabel() const { return m_title; }
    QLabel* LabelCmpPar() const { return m_levelCaption; }

signals:
    void LevelChanged(quint8 level);   // event 1
    void TypeChanged(quint8 type);     // event 2
    void EnableChanged(quint8 state);  // event 3

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshCaptions();
    void ShowEnableAndType();
    void ShowLevel();
    void RaiseLevelChanged();
    void TypedLevel();
    static qint16 FindLevelIndex(double levelDb);
    void SetPosition(int position);  // the slider, without its own notification
    void PlaceThumb(int position);

    qint16 m_level = 0, m_enabled = 0, m_type = 0;
    qint16 m_language = 0, m_decimalComma = 0;
    bool m_dragging = false;
    double m_grab = 0;  // twips inside the thumb where it was grabbed
    qint16 m_lastLevel = 0;
    QString m_wrongValue;
    std::array<QString, 2> m_onOff, m_typeNames;
    QLabel* m_title = nullptr;
    QLabel* m_levelCaption = nullptr;
    QLabel* m_enable = nullptr;
    std::array<QLabel*, 2> m_types{};
    QLineEdit* m_text = nullptr;
    QWidget* m_fader = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_thumb = nullptr;
    QWidget* m_enableFace = nullptr;  // switch and thumb faces behind their labels
    std::array<QWidget*, 2> m_typeFaces{};
    QWidget* m_thumbFace = nullptr;
};
