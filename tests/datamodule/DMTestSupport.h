#pragma once
// A data module on a fresh account set made by the creation script, in a temporary program
// folder whose stock.ini names that database with its password enciphered.

#include "datamodule/DM.h"
#include "tests/support/ServerConnection.h"
#include "tests/support/StockIni.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "platform/mysql/MyConnection.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace dmtest {

inline QString StockIniFor(const QString& database, const QString& password) {
    return tarvik::test::StockIniFor(database, password);
}

inline tarvik::mysql::TMyConnectionParams ParamsFor(const QString& database) {
    return tarvik::test::connectionParams(database);
}

// Records what the data module would show or ask.
class TRecordingUi : public TDMUi {
public:
    QStringList Messages;
    bool Answer = false;
    void ShowMessage(const QString& Caption, const QString& Text, TDMMsgIcon) override {
        Messages << Caption + "|" + Text;
    }
    bool AskYesNo(const QString&, const QString& Text, bool) override {
        Messages << Text;
        return Answer;
    }
};

class DMTest : public ::testing::Test {
protected:
    tarvik::test::TestDatabase db;
    tarvik::test::TempProgramDir dir{StockIniFor(db.name(), tarvik::test::serverParams().password)};
    std::unique_ptr<TDM> dm;
    TRecordingUi ui;

    void SetUp() override {
        SetLanguage("CHINESE_SIMPLIFIED");
        dm = std::make_unique<TDM>();
        dm->Ui = &ui;
        DM = dm.get();
        ASSERT_TRUE(dm->ConnectDB());
        CurrentUser = RecUSER{};
    }
    void TearDown() override {
        DM = nullptr;
        dm.reset();
        SetExePath(QString());
    }
    void SetLanguage(const QString& name) {
        dir.writeFile("Lang/Lang.ini", QString("[Default]\nLanguage=%1\n").arg(name).toUtf8());
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        LoadLocalSettings();
    }
    // Appends lines to the temporary copy of a language file.
    void AddLangLines(const QString& language, const QString& lines) {
        const QString file = "Lang/" + language + ".ini";
        dir.writeFile(file, dir.readFile(file) + "\n" + lines.toUtf8() + "\n");
        InvalidateLanguageStrings();
    }
};

} // namespace dmtest
