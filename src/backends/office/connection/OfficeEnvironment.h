#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <functional>

// The environment Vorvel's office starts in. The office turns file URLs into
// paths with the character set of its locale: under LANG=C, without LANG, or
// with a locale that is not installed, it can open no file whose path holds
// Chinese. So it always gets a UTF-8 locale that exists, whatever the
// program's own environment.
namespace vorvel::office {

// Whether the C library has this locale (LOCPATH honoured).
bool localeExists(const QString& name);

// The locale the office runs with: the language and territory of the
// environment's character locale (LC_ALL, else LC_CTYPE, else LANG) with
// UTF-8 where that is installed, otherwise C.UTF-8.
QString officeLocale(const QProcessEnvironment& environment, const std::function<bool(const QString&)>& exists = localeExists);

// The program's environment with the office's locale in force for every
// category, the typeface map of fontsConfiguration (when given) read by
// fontconfig, and unmarked text taken as simplified Chinese for the choice of
// fonts.
QProcessEnvironment officeEnvironment(const QProcessEnvironment& environment, const QString& fontsConfiguration);

}  // namespace vorvel::office
