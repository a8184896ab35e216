#pragma once
// Help of the interface language: HELP/<language>/index.html in the program folder, opened
// with the system's browser. Forms carry their help context in the property "HelpContext".

#include <QString>

class QWidget;

QString HelpFileName();
// Opens the help page (at the context's anchor when the form has one); false when the page
// is missing or the desktop could not open it.
bool ShowHelp(const QWidget* AForm);
