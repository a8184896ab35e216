#pragma once
// The about box: the program's title and file version, and where to reach the maker.

#include "foundation/forms/TBaseModalForm.h"

class QLabel;

class TFrmAbout : public TBaseModalForm {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);

    QLabel* lbTitle;
    QLabel* lbVer;
    QLabel* lbWeb;
    QLabel* lbMail;

    void FormShow() override;
};
