#pragma once
// The label printer's settings ("条码打印机设置"): the printer, the label's width and offsets,
// output, paper, method, sensor, darkness, speed, the barcode's symbology, height, start point
// and bar ratio, kept in section [barcodeprint] of the workstation's stock.ini. Lengths in
// tenths of a millimetre; every number is a whole number within its range.

#include "foundation/forms/TBaseModalInputForm.h"

class QComboBox;
class QSpinBox;
class QTabWidget;
class TKeyComboBox;

class Tfrmbarprintsetup : public TBaseModalInputForm {
    Q_OBJECT
public:
    explicit Tfrmbarprintsetup(QWidget* parent = nullptr);

    QComboBox* PrintersCB;
    QTabWidget* PageControl1;
    QSpinBox *WidthE, *ColumnE, *RowE, *DarknessE, *BarcodeHeightE, *StartXE, *StartYE, *NumberE, *NumberBaseE;
    TKeyComboBox *OutModeCB, *PaperModeCB, *PrintModeCB, *SensorCB, *SpeedPrintCB, *BarcodeTypeCB;

    // Reloads the settings and shows them, the installed printers listed.
    void FormShow() override;
    // Writes every key, then reloads the settings.
    void BitBtn1Click();

    // The speed list (no key 17) and the forty symbologies, as the combo boxes hold them.
    static QStringList SpeedItems();
    static QStringList BarcodeTypeItems();
};
