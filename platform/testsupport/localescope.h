// platform/testsupport/localescope.h — runs a block of a test under another process locale:
// the C library's (what a program gets from LANG/LC_ALL at start) and Qt's default locale.
#pragma once
#include <QLocale>
#include <clocale>
#include <string>

namespace TestSupport {

// The locales text and number tables run under; de_DE writes numbers with a decimal comma.
inline const char* const kTableLocales[] = {"C", "de_DE.UTF-8"};

class ProcessLocaleScope {
public:
    explicit ProcessLocaleScope(const char* name)
        : m_savedC(std::setlocale(LC_ALL, nullptr)), m_savedQt(QLocale()) {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0)));
    }
    ~ProcessLocaleScope() {
        std::setlocale(LC_ALL, m_savedC.c_str());
        QLocale::setDefault(m_savedQt);
    }
    ProcessLocaleScope(const ProcessLocaleScope&) = delete;
    ProcessLocaleScope& operator=(const ProcessLocaleScope&) = delete;

    // False when the system lacks the locale (scripts/install-deps.sh generates de_DE.UTF-8).
    bool Active() const { return m_active; }

private:
    std::string m_savedC;
    QLocale m_savedQt;
    bool m_active = false;
};

}  // namespace TestSupport
