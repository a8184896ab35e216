/*
 * Edits the barcode printer settings kept in the barcodeprint section of stock.ini. The
 * constructor builds the fields with their ranges and lists, FormShow fills them from the freshly
 * loaded BarcodePrintSettings, and OK writes them back and reloads. Number fields travel as
 * decimal text and combo boxes by their key text, so loading and saving must use the same form for
 * each field. A cancel writes nothing.
 */
#include "documents/framework/Tfrmbarprintsetup.h"

#include "foundation/common/IniRoutines.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TKeyComboBox.h"
#include "foundation/language/ProgramFolder.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("barcodeprint");

// The range is the only check a number gets: the spin box refuses or clamps what lies outside, so
// saving needs no validation.
QSpinBox* NumberEdit(QWidget* parent, const char* name, int AMax, int AMin = 0) {
    auto* e = new QSpinBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setRange(AMin, AMax);
    return e;
}

TKeyComboBox* KeyCombo(QWidget* parent, const char* name, const QStringList& AItems) {
    auto* c = new TKeyComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(AItems);
    return c;
}

QLabel* Caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// The number before " - " is the key and the rest is for the reader. Item 0 stands for the default
// speed and has no figure.
QStringList Tfrmbarprintsetup::SpeedItems() {
    QStringList items{QStringLiteral("0 - 默认速度")};
    const int speeds[] = {13, 25, 38, 51, 63, 76, 89, 102, 114, 127, 140, 152, 165, 178, 191, 203};
    // Keys start at 1 and the array at 0: key 5 reads speeds[4] and gives "5 - 63mm/s".
    for (int k = 1; k <= 16; ++k)
        items << QStringLiteral("%1 - %2mm/s").arg(QString::number(k), QString::number(speeds[k - 1]));
    // The keys jump from 16 to 18, so a list index is not a key beyond 16: "18 - 227mm/s" stands
    // at index 17. Key 19 reads last[1], which is 241.
    const int last[] = {227, 241, 254};
    for (int k = 18; k <= 20; ++k)
        items << QStringLiteral("%1 - %2mm/s").arg(QString::number(k), QString::number(last[k - 18]));
    return items;
}

QStringList Tfrmbarprintsetup::BarcodeTypeItems() {
    static const char* const kTypes[] = {
        "39码", "UPCA码", "UPCE", "交叉25码（无校验字符）", "128码", "EAN13", "EAN8", "HBIC(带校验符的39码)",
        "库德巴码", "交叉25码（有校验字符）", "工业25码", "储运码", "UPC2", "UPC5", "93码", "POSTNET码",
        "UCC/EAN码", "矩阵25码（欧洲标准）", "矩阵25码（日本标准）", "邮电25码（中国）"};
    QStringList items;
    // The 20 types are listed twice, first with the readable text and then without it. Keys 4 and
    // 24 both read kTypes[4], the 128 code, and differ only in the suffix. A type added to the
    // array changes the 20 and the 40 here, and with them the keys of the second half.
    for (int k = 0; k < 40; ++k)
        items << QStringLiteral("%1 - %2%3")
                     .arg(QString::number(k), QString::fromUtf8(kTypes[k % 20]),
                          k < 20 ? QStringLiteral("(有注释字符)") : QStringLiteral("(无注释字符)"));
    return items;
}

Tfrmbarprintsetup::Tfrmbarprintsetup(QWidget* parent) : TBaseModalInputForm(parent) {
    setObjectName(QStringLiteral("frmbarprintsetup"));
    setWindowTitle(QStringLiteral("条码打印机设置"));
    auto* client = new QVBoxLayout(PanelClient);
    PrintersCB = new QComboBox(PanelClient);
    PrintersCB->setObjectName(QStringLiteral("PrintersCB"));
    // Editable, so that a stored printer that is not installed at present can still be shown and
    // saved, or a name typed in.
    PrintersCB->setEditable(true);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(Caption(PanelClient, "Label0", QStringLiteral("打印机")));
    printerRow->addWidget(PrintersCB, 1);
    client->addLayout(printerRow);
    PageControl1 = new QTabWidget(PanelClient);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    client->addWidget(PageControl1, 1);
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("新北洋条码打印机"));

    WidthE = NumberEdit(page, "WidthE", 9999);
    ColumnE = NumberEdit(page, "ColumnE", 9999);
    RowE = NumberEdit(page, "RowE", 9999);
    OutModeCB = KeyCombo(page, "OutModeCB",
                         {QStringLiteral("0 - 切刀"), QStringLiteral("1 - 剥离"), QStringLiteral("2 - 撕离"),
                          QStringLiteral("3 - 回卷")});
    PaperModeCB = KeyCombo(page, "PaperModeCB", {QStringLiteral("0 - 非连续纸"), QStringLiteral("1 - 连续纸")});
    PrintModeCB = KeyCombo(page, "PrintModeCB", {QStringLiteral("0 - 热敏"), QStringLiteral("1 - 热转印")});
    SensorCB = KeyCombo(page, "SensorCB",
                        {QStringLiteral("0 - 黑标感应器(black mark sensor)"),
                         QStringLiteral("1 - 垂直间距感应器(gap sensor)"), QStringLiteral("2 - 连续纸")});
    DarknessE = NumberEdit(page, "DarknessE", 30);
    SpeedPrintCB = KeyCombo(page, "SpeedPrintCB", SpeedItems());
    BarcodeTypeCB = KeyCombo(page, "BarcodeTypeCB", BarcodeTypeItems());
    BarcodeHeightE = NumberEdit(page, "BarcodeHeightE", 999);
    StartXE = NumberEdit(page, "StartXE", 9999);
    StartYE = NumberEdit(page, "StartYE", 9999);
    // Both parts of the bar width ratio start at 1, so neither side can be zero.
    NumberE = NumberEdit(page, "NumberE", 24, 1);
    NumberBaseE = NumberEdit(page, "NumberBaseE", 24, 1);

    auto* form = new QFormLayout(page);
    form->addRow(Caption(page, "Label1", QStringLiteral("宽度")), WidthE);
    form->addRow(Caption(page, "Label2", QStringLiteral("列偏移数")), ColumnE);
    form->addRow(Caption(page, "Label3", QStringLiteral("行偏移数")), RowE);
    form->addRow(Caption(page, "Label4", QStringLiteral("出纸方式")), OutModeCB);
    form->addRow(Caption(page, "Label5", QStringLiteral("纸张类型")), PaperModeCB);
    form->addRow(Caption(page, "Label6", QStringLiteral("打印方式")), PrintModeCB);
    form->addRow(Caption(page, "Label7", QStringLiteral("感应器类别")), SensorCB);
    form->addRow(Caption(page, "Label8", QStringLiteral("打印浓度")), DarknessE);
    form->addRow(Caption(page, "Label9", QStringLiteral("打印速度")), SpeedPrintCB);
    form->addRow(Caption(page, "Label10", QStringLiteral("条码类型")), BarcodeTypeCB);
    form->addRow(Caption(page, "Label11", QStringLiteral("条码高度")), BarcodeHeightE);
    form->addRow(Caption(page, "Label12", QStringLiteral("起点横坐标")), StartXE);
    form->addRow(Caption(page, "Label13", QStringLiteral("起点纵坐标")), StartYE);
    auto* ratio = new QHBoxLayout;
    ratio->addWidget(NumberE);
    ratio->addWidget(new QLabel(QStringLiteral("："), page));
    ratio->addWidget(NumberBaseE);
    form->addRow(Caption(page, "Label14", QStringLiteral("条宽比例")), ratio);
    form->addRow(Caption(page, "Label15", QStringLiteral("*单位 1/10 毫米")));

    BitBtn1->setText(QStringLiteral("确定(&O)"));
    BitBtn2->setText(QStringLiteral("取消(ES&C)"));
    // Removes the base's connections of OK to this dialog, so that the lambda below alone decides
    // the order: the values are written first, then the dialog closes.
    disconnect(BitBtn1, &QPushButton::clicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        accept();
    });
    // Called last, when all the controls exist.
    FormCreate();
}

void Tfrmbarprintsetup::FormShow() {
    TBaseModalInputForm::FormShow();
    // Read from storage at each showing, so edits dropped by an earlier cancel do not reappear.
    // The reference taken next sees the loaded values.
    LoadLocalSettings();
    const TBarcodePrintSettings& s = BarcodePrintSettings;
    // Emptied first, or a second showing would list every printer twice.
    PrintersCB->clear();
    PrintersCB->addItems(QPrinterInfo::availablePrinterNames());
    // In an editable box this sets the text even if no item matches; it has to follow addItems,
    // which may select an item itself.
    PrintersCB->setCurrentText(s.BarCodePrinter);
    // A stored value that is no whole number shows as the least of the range.
    const auto show = [](QSpinBox* e, const QString& v) { e->setValue(v.trimmed().toInt()); };
    // toInt gives 0 for a text that is no number, and setValue clamps to the range: "abc" shows as
    // 0 in WidthE but as 1 in NumberE, and a darkness of "45" shows as 30.
    show(WidthE, s.LabelWidth);
    show(ColumnE, s.Column);
    show(RowE, s.Row);
    show(DarknessE, s.Darkness);
    show(BarcodeHeightE, s.BarcodeHeight);
    show(StartXE, s.StartX);
    show(StartYE, s.StartY);
    show(NumberE, s.Number);
    show(NumberBaseE, s.NumberBase);
    // The combo boxes are set by key, not by index, matching the KeyText that BitBtn1Click writes.
    OutModeCB->SetKeyText(s.OutMode);
    PaperModeCB->SetKeyText(s.PaperMode);
    PrintModeCB->SetKeyText(s.PrintMode);
    SensorCB->SetKeyText(s.Sensor);
    SpeedPrintCB->SetKeyText(s.SpeedPrint);
    BarcodeTypeCB->SetKeyText(s.BarcodeType);
}

void Tfrmbarprintsetup::BitBtn1Click() {
    // Joined without a separator, so GetExePath has to end with one.
    const QString ini = GetExePath() + QStringLiteral("stock.ini");
    const auto write = [&ini](const char* key, const QString& value) {
        IniWriteString(ini, kSection, QString::fromLatin1(key), value);
    };
    const auto number = [](const QSpinBox* e) { return QString::number(e->value()); };
    write("BarCodePrinter", PrintersCB->currentText());
    // The keys follow the field names of BarcodePrintSettings rather than those of the controls:
    // WidthE is stored as LabelWidth and OutModeCB as OutMode.
    write("LabelWidth", number(WidthE));
    write("Column", number(ColumnE));
    write("Row", number(RowE));
    write("OutMode", OutModeCB->KeyText());
    write("PaperMode", PaperModeCB->KeyText());
    write("PrintMode", PrintModeCB->KeyText());
    write("Sensor", SensorCB->KeyText());
    write("Darkness", number(DarknessE));
    write("SpeedPrint", SpeedPrintCB->KeyText());
    write("BarcodeType", BarcodeTypeCB->KeyText());
    write("BarcodeHeight", number(BarcodeHeightE));
    write("StartX", number(StartXE));
    write("StartY", number(StartYE));
    write("Number", number(NumberE));
    write("NumberBase", number(NumberBaseE));
    // Brings BarcodePrintSettings in memory up to date with the file, so the new values apply
    // without a restart.
    LoadLocalSettings();
}
