#pragma once
// Small forms for the base-form tests: a dialog with a line grid, a data grid and two
// actions, and an MDI child.

#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/forms/TBaseMDIChildForm.h"
#include "platform/data/DataSet.h"

#include <QAction>
#include <QVBoxLayout>

class TFrmLayoutProbe : public TBaseForm {
    Q_OBJECT
public:
    explicit TFrmLayoutProbe(bool tagOneAction) {
        resize(400, 300);
        auto* layout = new QVBoxLayout(this);
        sgDetail = new TImpStringgrid(this);
        sgDetail->setObjectName("sgDetail");
        layout->addWidget(sgDetail);
        ds.SetFieldDefs({{"Code", tarvik::data::TFieldType::String}, {"Name", tarvik::data::TFieldType::String},
                         {"Qty", tarvik::data::TFieldType::Float}});
        ds.LoadRows({{QString("A01"), QString("Alpha"), 1.0}});
        DBGrid1 = new TDBGridH(this);
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->SetDataSet(&ds);
        layout->addWidget(DBGrid1);
        actSave = new QAction(this);
        actSave->setObjectName("actSave");
        actSave->setShortcut(QKeySequence("F2"));
        SetTag(actSave, tagOneAction ? 1 : 0);
        FormCreate();
    }
    ~TFrmLayoutProbe() override { DBGrid1->SetDataSet(nullptr); } // the data set goes first
    tarvik::data::TDataSet ds;
    TImpStringgrid* sgDetail;
    TDBGridH* DBGrid1;
    QAction* actSave;
};

class TFrmChildProbe : public TBaseMDIChildForm {
    Q_OBJECT
public:
    explicit TFrmChildProbe(const QString& caption) {
        setWindowTitle(caption);
        FormCreate();
    }
};
