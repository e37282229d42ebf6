#pragma once

// The program's words in the system's language, where a translation of them
// is built in (translations/faultlevel_*.ts); English otherwise.

class QLocale;

namespace sheet {

// Installs the built-in translation for `locale`'s language, if there is one,
// for the window's and the sheet's words and the catalogue's sentences; a
// language without one (English among them) loads nothing. Before the first
// window. Returns whether a translation was installed.
bool InstallTranslation(const QLocale& locale);
// The locale the sheet's words and date are written in: the system's, where
// its language is the words' language; else that language's own (an English
// sheet under a German system is dated in English). Numbers keep the system's
// separator whatever this says.
QLocale WordsLocale();

}  // namespace sheet
