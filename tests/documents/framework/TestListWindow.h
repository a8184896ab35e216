#pragma once
// A list window whose print routine is the list printing of the documents framework; its
// "Price" column is one the operator may not see.

#include "documents/framework/ListPrinting.h"
#include "foundation/lists/TBaseDataForm.h"
#include "platform/data/Field.h"

#include <functional>

class TFrmTestList : public TBaseDataForm {
    Q_OBJECT
public:
    using TBaseDataForm::TBaseDataForm;
    using TBaseDataForm::HookFieldEvents;  // what a search does to the rows it shows
    void FormatStringText(TField& Sender, QString& Text, bool) override {
        Text = RowHidden && RowHidden(Sender) ? QStringLiteral("***") : Sender.AsString();
    }
    // Whether the field's text is hidden in its row (as an encrypted item's name is).
    std::function<bool(TField&)> RowHidden;
    bool IsMaskedField(TField& AField) override { return AField.FieldName() == QLatin1String("Price"); }
    void PrintReport(int AMode, const QString& ATemplateFile) override { PrintListReport(*this, AMode, ATemplateFile); }
    // The window's own report variables, as a report window answers its range and state.
    std::function<bool(const QString&, const QStringList&, QVariant&)> Variables;
    bool frxReport1GetValue(const QString& VarName, const QStringList& AAliases, QVariant& Value) override {
        return Variables && Variables(VarName, AAliases, Value);
    }
};
