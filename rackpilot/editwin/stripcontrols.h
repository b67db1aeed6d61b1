// rackpilot/editwin/stripcontrols.h — the channel-strip controls of the routing page as far as
// the window shows device state today: link selectors (UCLink), mixing cells (UCRout), the noise
// generator (UCNoiseGen) and the latency strip (UCLatencyLink). They show what the host pushes;
// their editing comes with the handlers.
#pragma once
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

class UCLink : public QWidget {
    Q_OBJECT
public:
    explicit UCLink(QWidget* parent = nullptr);
    // Channel captions 1..4 and the captions of the two stereo pairs.
    void Inizialize(const QString& c1, const QString& c2, const QString& c3, const QString& c4,
                    const QString& pair12, const QString& pair34);
    // Link byte: two bits per channel (mode 0 none, 1 group, 2 stereo pair).
    void Upload(quint8 linkByte, quint8 pairFlags, qint16 model);
    qint16 Mode(int channel) const { return m_modes[channel]; }
    QString Text(int channel) const;

private:
    std::array<QString, 6> m_captions;
    std::array<qint16, 4> m_modes{};
    std::array<QLabel*, 4> m_labels{};
    qint16 m_model = 0;
};

class UCRout : public QWidget {
    Q_OBJECT
public:
    explicit UCRout(QWidget* parent = nullptr);
    void Inizialize(qint16 value, qint16 status);
    // Mix value 0..30 shown as value - 30 dB; status 1 on, 0 off.
    void SetValues(qint16 value, qint16 status);
    qint16 Value() const { return m_value; }
    qint16 Status() const { return m_status; }
    QString Text() const;

private:
    qint16 m_value = 30;
    qint16 m_status = 0;
    QLabel* m_label = nullptr;
};

class UCNoiseGen : public QWidget {
    Q_OBJECT
public:
    explicit UCNoiseGen(QWidget* parent = nullptr);
    void Inizialize(qint16 tIDCode, qint16 idlang);
    // enable 1 on; level index 0..40 (dB = index - 40); type 0 white, 1 pink.
    void Upload(quint8 enable, quint8 level, quint8 type);
    void ChangeLanguage(qint16 idlang);
    QString OnOffText() const;
    QString LevelText() const;
    QString TypeText() const;

private:
    void Show();
    quint8 m_enable = 0, m_level = 0, m_type = 0;
    QLabel* m_title = nullptr;
    QLabel* m_onOff = nullptr;
    QLabel* m_levelLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
};

class UCLatencyLink : public QWidget {
    Q_OBJECT
public:
    explicit UCLatencyLink(QWidget* parent = nullptr);
    void Inizialize(qint16 layout);  // 0 four outputs, 1 two outputs
    void SetLatency(qint16 index, const QString& text, qint16 linked);
    qint16 Layout() const { return m_layout; }
    QString Text(int index) const;
    qint16 Linked(int index) const { return m_linked[index]; }
    QLabel* ValueLabel(int index) const { return m_labels[index]; }

signals:
    void Click(qint16 index);  // event 1: the value label of output index was clicked

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint16 m_layout = 0;
    std::array<QLabel*, 4> m_labels{};
    std::array<qint16, 4> m_linked{};
};
