#pragma once
// The list of accounting periods ("库存业务期间信息"): every column of pdate, newest last.

#include "foundation/forms/TBaseModalInputForm.h"

#include "platform/mysql/MyConnection.h"

class QTableWidget;

class TFrmPeriod : public TBaseModalInputForm {
    Q_OBJECT
public:
    TFrmPeriod(tarvik::mysql::TMyConnection& Conn, QWidget* parent = nullptr);
    void FormShow() override;
    QTableWidget* DBGrid1;

private:
    void FitColumns();
    tarvik::mysql::TMyConnection& conn;
};
