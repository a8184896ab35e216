#pragma once
// The cashier terminal of sales deliveries: the column xsdhz.posno that an outside point of
// sale fills (this program never writes it), the panel that chooses a terminal in the sales
// reports, and the condition a chosen terminal puts on the deliveries.

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QWidget;
class TBaseDataViewForm;

namespace tarvik::mysql {
class TMyConnection;
}

// Account sets made without xsdhz.posno get it (varchar(20), nullable) when the program
// connects; a schema change, so never inside a transaction. Two workstations connecting
// together: the second finds the column there.
void AddSalesTerminalColumn(tarvik::mysql::TMyConnection& AConn);

// PanelPOS in the window's filter line: the label lbPOS "收银终端" and the drop-down list cboPOS,
// whose items are only those the language file gives it (none shipped). Hidden unless AShown.
struct TTerminalPanel {
    QWidget* PanelPOS = nullptr;
    QLabel* lbPOS = nullptr;
    QComboBox* cboPOS = nullptr;

    TTerminalPanel(TBaseDataViewForm& AForm, bool AShown);
    // The window opens with no terminal chosen (the language file's items do not choose one);
    // shown again (the operator back from another window) it keeps the terminal chosen since.
    void ChooseNoneAtFirstShow();
    // An item of the list is chosen.
    bool Chosen() const;
    // "posno=" and the chosen terminal's whole text as an escaped string; empty while none is chosen.
    QString Condition(const QString& AColumn = QStringLiteral("posno")) const;

private:
    bool FShown = false;
};
