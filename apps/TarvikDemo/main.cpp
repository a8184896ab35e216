// TarvikDemo: fills the new account set named by stock.ini next to the program with the demo
// data of a language: TarvikDemo [CHINESE_SIMPLIFIED|ENGLISH]. scripts/run calls it once, right
// after it created the demo account set.

#include "datamodule/DM.h"
#include "demo/DemoSet.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "posting/PostingText.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString language = args.size() > 1 ? args.at(1) : QStringLiteral("CHINESE_SIMPLIFIED");
    LoadLocalSettings();
    QTextStream err(stderr);
    TDM dm;
    DM = &dm;
    QString message;
    bool done = false;
    if (!dm.ConnectDB()) {
        message = FormatLang(QStringLiteral("cannotconnmysql"), {StockIniFileName()});
    } else {
        done = demo::FillDemoSet(dm, GetExePath() + "demo/" + language + "/masterdata.sql",
                                 QDateTime::currentDateTime(), message);
    }
    DM = nullptr;
    if (!done) {
        err << message << Qt::endl;
        return 1;
    }
    return 0;
}
