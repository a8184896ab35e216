/*
 * Supplies ready-made forms whose controls have fixed object names, so that tests can find them
 * and drive them. Each constructor builds its content first and calls FormCreate as its last step,
 * when the controls, names and captions are in place. Control members are plain pointers to
 * widgets owned through Qt's parent chain, while the data set is a direct member of its form. That
 * difference decides the order of destruction.
 */
#pragma once
// Small forms for the base-form tests: a dialog with a line grid, a data grid and two
// actions, and an MDI child.

#include "foundation/controls/ComponentTag.h"
#include "foundation/controls/TDBGridH.h"
#include "foundation/controls/TFlowPanel.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/controls/TListView.h"
#include "foundation/forms/TBaseForm.h"
#include "foundation/forms/TBaseMDIChildForm.h"
#include "platform/data/DataSet.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

// Combines the line grid, the data grid, an editable combo box and an action with a shortcut in
// one dialog.
class TFrmLayoutProbe : public TBaseForm {
    Q_OBJECT
public:
    // The flag gives actSave the tag 1 instead of 0, so a test can compare a tagged with an
    // untagged action.
    explicit TFrmLayoutProbe(bool tagOneAction) {
        resize(400, 300);
        auto* layout = new QVBoxLayout(this);
        sgDetail = new TImpStringgrid(this);
        sgDetail->setObjectName("sgDetail");
        layout->addWidget(sgDetail);
        ds.SetFieldDefs({{"Code", tarvik::data::TFieldType::String}, {"Name", tarvik::data::TFieldType::String},
                         {"Qty", tarvik::data::TFieldType::Float}});
        // Values follow the order of the field definitions, so those are set first. Tests rely on
        // there being three rows.
        ds.LoadRows({{QString("A01"), QString("Alpha"), 1.0}, {QString("A02"), QString("Beta"), 2.0},
                     {QString("A03"), QString("Gamma"), 3.0}});
        DBGrid1 = new TDBGridH(this);
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->SetDataSet(&ds);
        layout->addWidget(DBGrid1);
        cboAddress = new QComboBox(this);
        cboAddress->setObjectName("cboAddress");
        // Typing an address, as the history test does, needs an editable box.
        cboAddress->setEditable(true);
        layout->addWidget(cboAddress);
        actSave = new QAction(this);
        actSave->setObjectName("actSave");
        actSave->setShortcut(QKeySequence("F2"));
        SetTag(actSave, tagOneAction ? 1 : 0);
        FormCreate();
    }
    // Members are destroyed before the base class deletes the child widgets, so without this the
    // grid would outlive ds while still pointing at it.
    ~TFrmLayoutProbe() override { DBGrid1->SetDataSet(nullptr); } // the data set goes first
    tarvik::data::TDataSet ds;
    TImpStringgrid* sgDetail;
    TDBGridH* DBGrid1;
    QComboBox* cboAddress;
    QAction* actSave;
};

// A dialog with a report-style list and a flow panel of three filter panels, each holding
// one edit.
class TFrmPanelsProbe : public TBaseForm {
    Q_OBJECT
public:
    TFrmPanelsProbe() {
        resize(500, 300);
        auto* layout = new QVBoxLayout(this);
        PanelTop = new TFlowPanel(this);
        PanelTop->setObjectName("PanelTop");
        layout->addWidget(PanelTop);
        for (const char* name : {"PanelA", "PanelB", "PanelC"}) {
            // Created without a parent and handed to the flow panel. Panel() finds it later only
            // as a descendant of PanelTop.
            auto* panel = new QFrame;
            panel->setObjectName(name);
            auto* edit = new QLineEdit(panel);
            edit->setObjectName(QString(name) + "Edit");
            edit->setFixedWidth(120);
            // A layout constructed with a widget installs itself there, so the next line reaches
            // it through panel->layout().
            new QVBoxLayout(panel);
            panel->layout()->addWidget(edit);
            PanelTop->AddControl(panel);
        }
        lvItems = new TListView(this);
        lvItems->setObjectName("lvItems");
        lvItems->setHeaderLabels({"Code", "Name", "Memo"});
        for (int i = 0; i < 3; ++i) lvItems->setColumnWidth(i, 80);
        // The item adds itself to the list given as its parent.
        new QTreeWidgetItem(lvItems, {"A01", "Alpha", "first"});
        layout->addWidget(lvItems);
        FormCreate();
    }
    // Searches all descendants of PanelTop by object name and returns null when there is no match.
    QWidget* Panel(const char* name) const { return PanelTop->findChild<QWidget*>(name); }
    TFlowPanel* PanelTop;
    TListView* lvItems;
};

// The smallest MDI child: its caption is set before FormCreate runs, and it has no controls of its
// own.
class TFrmChildProbe : public TBaseMDIChildForm {
    Q_OBJECT
public:
    explicit TFrmChildProbe(const QString& caption) {
        setWindowTitle(caption);
        FormCreate();
    }
};
