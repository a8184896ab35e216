#pragma once
// A data module on a fresh account set in a temporary program folder, for the master-data
// list bases: messages of the data module are recorded, modal message boxes answered.

#include "datamodule/DM.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/language/Language.h"
#include "foundation/language/ProgramFolder.h"
#include "tests/support/StockIni.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace mdtest {

class TRecordingUi : public TDMUi {
public:
    QStringList Messages;
    void ShowMessage(const QString&, const QString& Text, TDMMsgIcon) override { Messages << Text; }
    bool AskYesNo(const QString&, const QString& Text, bool) override {
        Messages << Text;
        return false;
    }
};

// One fresh account set per suite (the creation script takes seconds); the tests of a suite
// use rows of their own.
class MasterDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { suiteDb = new tarvik::test::TestDatabase; }
    static void TearDownTestSuite() {
        delete suiteDb;
        suiteDb = nullptr;
    }
    static inline tarvik::test::TestDatabase* suiteDb = nullptr;

    tarvik::test::TestDatabase& db = *suiteDb;
    tarvik::test::TempProgramDir dir{tarvik::test::StockIniFor(db.name())};
    std::unique_ptr<TDM> dm;
    TRecordingUi ui;
    QStringList boxes;  // texts of the message boxes the windows showed

    void SetUp() override {
        dir.writeFile("Lang/Lang.ini", "[Default]\nLanguage=ENGLISH\n");
        SetExePath(dir.path());
        InvalidateLanguageStrings();
        LoadLocalSettings();
        dm = std::make_unique<TDM>();
        dm->Ui = &ui;
        DM = dm.get();
        ASSERT_TRUE(dm->ConnectDB());
    }
    void TearDown() override {
        DM = nullptr;
        dm.reset();
        SetExePath(QString());
    }
    QString Scalar(const QString& sql) const { return db.scalar(sql).value_or(QStringLiteral("<null>")); }

    // Answers the next message box with the button, recording its text.
    void AnswerNextBox(QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [this, button] {
            for (int i = 0; i < 200; ++i) {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    boxes << box->text();
                    QTest::mouseClick(box->button(button), Qt::LeftButton);
                    return;
                }
                QTest::qWait(10);
            }
        });
    }
};

} // namespace mdtest
