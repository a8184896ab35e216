/*
 * Turns the language name into a local file URL and hands it to the desktop.
 */
#include "shell/HelpRouter.h"

#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/os/DesktopOpen.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

QString HelpFileName() { return GetExePath() + "HELP/" + GetLanguageName() + "/index.html"; }

bool ShowHelp(const QWidget* AForm) {
    const QString file = HelpFileName();
    if (!QFileInfo::exists(file)) return false;
    QUrl url = QUrl::fromLocalFile(file);
    // A null form or missing property gives 0 and no fragment; context 12 opens "#context12".
    const int context = AForm ? AForm->property("HelpContext").toInt() : 0;
    if (context > 0) url.setFragment(QStringLiteral("context%1").arg(context));
    return ShellOpen(url.toString());
}
