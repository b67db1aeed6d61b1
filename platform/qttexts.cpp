/*
 * Switches Qt's own texts between Chinese and the built-in English by installing or removing one
 * translator.
 */
#include "platform/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace Platform {
namespace {
// Set only while the translator is installed, so it doubles as the current language.
std::unique_ptr<QTranslator> g_chinese;
}

void UseQtDialogLanguage(bool chinese) {
    if (chinese == static_cast<bool>(g_chinese)) return;
    if (!chinese) {
        QCoreApplication::removeTranslator(g_chinese.get());
        g_chinese.reset();
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    // A failed load leaves g_chinese null, so a later call tries again.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    g_chinese = std::move(translator);
}

}  // namespace Platform
