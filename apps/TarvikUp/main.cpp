// TarvikUp: the update program. Fetches, checks and installs a release into its own folder,
// upgrades the database of every account set of its stock.ini, and ends; it never starts the
// main program.

#include "foundation/common/LocalTimeZone.h"
#include "foundation/forms/LanguageLocale.h"
#include "foundation/language/Language.h"
#include "platform/ui/MessageBox.h"
#include "updater/forms/TFrmUpdate.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    PinLocalTimeZone();
    QApplication app(argc, argv);
    tarvik::ui::SetCaptionLookup([](const QString& key) { return GetLangString(key); });
    InstallToolkitTranslations();
    TFrmUpdate form;
    form.show();
    return app.exec();
}
