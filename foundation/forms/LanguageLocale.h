#pragma once
// What follows the chosen language besides the language files: the one date format of every
// date field, and the toolkit's own texts (the OK, Cancel, Yes and No of message boxes, the
// context menus of edits, the calendar).

#include <QString>

class QDateTimeEdit;

// The language file's "DateFormat" text, else the short date format of the language's locale.
QString DateDisplayFormat();
// Shows the edit's date in DateDisplayFormat.
void UseDateDisplayFormat(QDateTimeEdit* AEdit);

// Loads the toolkit's translations for the current language in place of those of the previous
// one (none for English or when the translations are not installed). Run at start-up and after
// every change of language.
void InstallToolkitTranslations();
