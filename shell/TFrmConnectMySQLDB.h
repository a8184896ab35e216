#pragma once
// The database connection form: shown at start-up while the stored account set cannot be
// opened or is not one of this system, and by the chooser to enter or change a set.

#include "foundation/forms/TBaseModalInputForm.h"

class QLabel;
class QStatusBar;
class TFrameConnect;

class TFrmConnectMySQLDB : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit TFrmConnectMySQLDB(QWidget* parent = nullptr);

    TFrameConnect* FrameConnect1;
    QStatusBar* StatusBar1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;

    void FormShow() override;
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn5Click();

protected:
    bool FormKeyDown(QWidget* AControl, QKeyEvent* e) override;
};
