/*
 * Loads key=value texts into an environment for widget tests, saves widget pictures as PNG, and
 * holds a German number locale from constructor to destructor, which restores the saved C and Qt
 * locales.
 */
#include "kittestutil.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QWidget>
#include <memory>

namespace KitTest {

eqwizard::KitEnv Env(qint32 decimalComma) {
    auto texts = std::make_shared<QHash<QString, QString>>();
    QFile f(QStringLiteral(KIT_TEST_DIR "/testlang.ini"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const int eq = int(line.indexOf('='));
            // Section headers are skipped, so a key repeated in a later section replaces the
            // earlier one; "a=b=c" gives key a, value "b=c".
            if (eq > 0 && !line.startsWith('[')) texts->insert(line.left(eq), line.mid(eq + 1));
        }
    }
    eqwizard::KitEnv env;
    // The lambda shares ownership of the table, keeping it alive after this call; an unknown key
    // gives an empty string.
    env.GetLangText = [texts](const QString& key) { return texts->value(key); };
    env.DecimalComma = decimalComma;
    return env;
}

void Grab(QWidget& w, const QString& name) {
    QDir().mkpath(QStringLiteral(KIT_GRAB_DIR));
    w.grab().save(QStringLiteral(KIT_GRAB_DIR "/") + name + QStringLiteral(".png"));
}

}  // namespace KitTest

#include <QLocale>
#include <clocale>
#include <cstdlib>

namespace KitTest {

CommaLocale::CommaLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, since a later setlocale call may overwrite the returned string.
    m_saved = old ? old : "C";
    m_savedQt = QLocale();
#ifdef KIT_LOCALE_DIR
    setenv("LOCPATH", KIT_LOCALE_DIR, 1);
#endif
    m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_NUMERIC, m_saved.c_str());
    unsetenv("LOCPATH");
    QLocale::setDefault(m_savedQt);
}

}  // namespace KitTest
