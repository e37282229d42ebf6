#include "sheet/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include "calc/catalogue.h"

namespace sheet {

namespace {

QLocale::Language words_language = QLocale::English;

std::string TranslatedWithQt(std::string_view context, std::string_view text, long long count) {
    const QByteArray context_bytes(context.data(), static_cast<qsizetype>(context.size()));
    const QByteArray text_bytes(text.data(), static_cast<qsizetype>(text.size()));
    const QString found = QCoreApplication::translate(context_bytes.constData(), text_bytes.constData());
    // Qt fills "%n" even where no translation has the entry: the catalogue
    // chooses its English forms itself.
    if (found == QString::fromUtf8(text_bytes)) return std::string(text);
    if (count < 0) return found.toStdString();
    return QCoreApplication::translate(context_bytes.constData(), text_bytes.constData(), nullptr,
                                       static_cast<int>(count))
        .toStdString();
}

}  // namespace

bool InstallTranslation(const QLocale& locale) {
    // English is the words as written: nothing to look for at start-up.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("faultlevel"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Qt's own words (a dialog's buttons), where the system has them.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    words_language = QLocale(translator->language()).language();
    calc::SetTranslation(&TranslatedWithQt);
    return true;
}

QLocale WordsLocale() {
    const QLocale system;
    if (system.language() == words_language || system.language() == QLocale::C) return system;
    return QLocale(words_language);
}

}  // namespace sheet
