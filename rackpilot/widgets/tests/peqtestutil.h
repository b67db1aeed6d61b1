// Helpers of the PEQ editor tests.
#pragma once
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "common/widgets/flatpushbutton.h"
#include "rackpilot/widgets/peqband.h"

namespace PeqTest {

// Holds the default locale at the given one (English unless told) while it lives.
class LocaleScope {
public:
    explicit LocaleScope(QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates))
        : m_old(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// n equal bands as the hosts start with: Bell, 479 Hz (1, 223), Q index 21, 0 dB, active.
inline std::vector<quint8> DefaultBands(int n) {
    std::vector<quint8> bytes;
    for (int b = 0; b < n; ++b) bytes.insert(bytes.end(), {0, 1, 223, 21, 30});
    return bytes;
}

// Replaces the entry's text by typing it, key by key, then presses Enter.
inline void TypeAndEnter(QLineEdit* entry, const QString& text) {
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}

inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// The band of the last PEQValueChanged in spy.
inline PeqBand LastBand(const QSignalSpy& spy) {
    const QList<QVariant>& a = spy.last();
    return {quint8(a.at(1).toInt()), quint8(a.at(2).toInt()), quint8(a.at(3).toInt()),
            quint8(a.at(4).toInt()), quint8(a.at(5).toInt())};
}

}  // namespace PeqTest
