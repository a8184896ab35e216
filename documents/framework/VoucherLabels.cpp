// Barcode labels of a document straight on the label printer: the settings dialog first, then
// one print job per line, the line's part number printed as many times as its quantity.

#include "documents/framework/TBaseVoucherForm.h"

#include "documents/framework/Tfrmbarprintsetup.h"
#include "documents/framework/VoucherKinds.h"
#include "foundation/common/FloatText.h"
#include "foundation/common/LangFormat.h"
#include "foundation/common/LocalSettings.h"
#include "foundation/controls/TImpStringgrid.h"
#include "foundation/language/Language.h"
#include "platform/label/LabelDriver.h"
#include "platform/ui/MessageBox.h"

#include <QScopeGuard>

#include <cmath>
#include <optional>

using tarvik::ui::MessageBox;
using tarvik::ui::TMsgIcon;

namespace {

// The numbers the driver takes, read from the settings; a value that is no whole number names
// its key instead.
struct TLabelNumbers {
    // Filled through the key table in ReadLabelNumbers, so the order of the fields does not matter
    // there.
    int LabelWidth, Column, Row, OutMode, PaperMode, PrintMode, Sensor, Darkness, SpeedPrint, BarcodeType,
        BarcodeHeight, StartX, StartY, Number, NumberBase;
};

// Stops at the first bad value in table order and puts its key in ABadKey; on success ABadKey is
// left as it was.
std::optional<TLabelNumbers> ReadLabelNumbers(const TBarcodePrintSettings& s, QString& ABadKey) {
    TLabelNumbers n{};
    // Ties each key to its setting text and its target field. A new number needs a row here, or it
    // stays at the 0 that n{} gives it.
    const std::pair<const char*, std::pair<const QString*, int*>> keys[] = {
        {"LabelWidth", {&s.LabelWidth, &n.LabelWidth}},     {"Column", {&s.Column, &n.Column}},
        {"Row", {&s.Row, &n.Row}},                          {"OutMode", {&s.OutMode, &n.OutMode}},
        {"PaperMode", {&s.PaperMode, &n.PaperMode}},        {"PrintMode", {&s.PrintMode, &n.PrintMode}},
        {"Sensor", {&s.Sensor, &n.Sensor}},                 {"Darkness", {&s.Darkness, &n.Darkness}},
        {"SpeedPrint", {&s.SpeedPrint, &n.SpeedPrint}},     {"BarcodeType", {&s.BarcodeType, &n.BarcodeType}},
        {"BarcodeHeight", {&s.BarcodeHeight, &n.BarcodeHeight}}, {"StartX", {&s.StartX, &n.StartX}},
        {"StartY", {&s.StartY, &n.StartY}},                 {"Number", {&s.Number, &n.Number}},
        {"NumberBase", {&s.NumberBase, &n.NumberBase}}};
    for (const auto& [key, ref] : keys) {
        bool ok = false;
        *ref.second = ref.first->trimmed().toInt(&ok);
        // An empty text, "12.5" or a number beyond the int range fails here; " 12 " passes as 12.
        if (!ok) {
            ABadKey = QString::fromLatin1(key);
            return std::nullopt;
        }
    }
    return n;
}

} // namespace

// Runs only while the document is being browsed. Every refusal or driver error shows one message
// and ends the command; rows whose job has already ended are not taken back.
void TBaseVoucherForm::btnBarcodeClick() {
    if (nowStatus != TEditStatus::desBrow) {
        MessageBox(this, LangText("xbczdy"), LangText("MTInformation"), TMsgIcon::Warning);
        return;
    }
    {
        // The block ends the dialog's life before the settings are read and the printer is opened.
        Tfrmbarprintsetup setup(nullptr);
        if (setup.exec() != QDialog::Accepted) return;
    }
    QString badKey;
    const std::optional<TLabelNumbers> n = ReadLabelNumbers(BarcodePrintSettings, badKey);
    // Checked before the driver is opened, so a bad setting leaves no printer to close.
    if (!n) {
        MessageBox(this, FormatLangText(LangText("BarcodeSettingNotInteger"), {badKey}), LangText("MTInformation"),
                   TMsgIcon::Warning);
        return;
    }
    const std::shared_ptr<tarvik::label::LabelDriver> driver = tarvik::label::CreateLabelDriver();
    // Returns void, which lets the loop below report and leave in one statement. The key tells the
    // stage: qddkcw for opening, qddysb for starting a job, dysb for the steps within it, jsdysb
    // for ending it.
    const auto failed = [this](const char* AKey, int ACode) {
        MessageBox(this, FormatLangText(LangText(AKey), {ACode}), LangText("MTInformation"), TMsgIcon::Information);
    };
    int rc = driver->OpenPrinterDriver(BarcodePrintSettings.BarCodePrinter);
    if (rc != tarvik::label::kSuccess) {
        failed("qddkcw", rc);
        return;
    }
    // Set up only after a successful open, and it closes the printer on every way out from here
    // on. It holds driver by reference, which works because driver is declared earlier and so
    // destroyed later.
    const auto close = qScopeGuard([&driver] { driver->ClosePrinterDriver(); });
    for (int r = sgVoucherDetail->FixedRows(); r < sgVoucherDetail->RowCount(); ++r) {
        if ((rc = driver->StartDoc()) != tarvik::label::kSuccess) return failed("qddysb", rc);
        if ((rc = driver->Set(n->OutMode, n->PaperMode, n->PrintMode)) != tarvik::label::kSuccess)
            return failed("dysb", rc);
        // A Sensor of 2 or more skips the call and leaves the driver's sensor setting alone.
        if (n->Sensor < 2 && (rc = driver->SetSensor(n->Sensor)) != tarvik::label::kSuccess) return failed("dysb", rc);
        if ((rc = driver->StartArea(2, n->LabelWidth, n->Column, n->Row, n->Darkness, n->SpeedPrint, 0, 0)) !=
            tarvik::label::kSuccess)
            return failed("dysb", rc);
        // A negative column index means the grid has no such column: the part number is then
        // empty, and the quantity below is 0.
        const QString part = FPartNumberColIndex >= 0 ? sgVoucherDetail->Cells(FPartNumberColIndex, r) : QString();
        if ((rc = driver->PrintBarcodeEx(part, n->StartX, n->StartY, 1, n->BarcodeType, n->BarcodeHeight, n->Number,
                                         n->NumberBase, QStringLiteral("000"), 0, 0)) != tarvik::label::kSuccess)
            return failed("dysb", rc);
        // Halves go to the even number.
        const double qty = FQtyColIndex >= 0 ? StringToFloatSkipping(sgVoucherDetail->Cells(FQtyColIndex, r)) : 0;
        // The rounded quantity is the first argument: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
        if ((rc = driver->Print(static_cast<int>(std::nearbyint(qty)), 1, 1)) != tarvik::label::kSuccess)
            return failed("dysb", rc);
        if ((rc = driver->EndDoc()) != tarvik::label::kSuccess) return failed("jsdysb", rc);
    }
}
