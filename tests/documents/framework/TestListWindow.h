#pragma once
// A list window whose print routine is the list printing of the documents framework; its
// "Price" column is one the operator may not see.

#include "documents/framework/ListPrinting.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/Field.h"

class TFrmTestList : public TBaseDataForm {
    Q_OBJECT
public:
    using TBaseDataForm::TBaseDataForm;
    void FormatStringText(TField& Sender, QString& Text, bool) override { Text = Sender.AsString(); }
    bool IsMaskedField(TField& AField) override { return AField.FieldName() == QLatin1String("Price"); }
    void PrintReport(int AMode, const QString& ATemplateFile) override { PrintListReport(*this, AMode, ATemplateFile); }
};
