// Test helpers of the widget kit: a KitEnv reading the small test language file, and PNG grabs
// for review written under the build folder.
#pragma once
#include <QLocale>
#include <QString>
#include <string>

#include "eqwizard/widgets/kitenv.h"

class QWidget;

namespace KitTest {

// English texts of tests/testlang.ini; decimal point unless decimalComma is 1.
eqwizard::KitEnv Env(qint32 decimalComma = 0);

// Writes w's picture as <build>/grabs/eqwizard_widgets/<name>.png.
void Grab(QWidget& w, const QString& name);

}  // namespace KitTest

namespace KitTest {
// Switches the process to a decimal-comma locale (C library and Qt default) for its lifetime;
// Active() is false when no such locale could be made here.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    std::string m_saved;
    QLocale m_savedQt;
};
}  // namespace KitTest
