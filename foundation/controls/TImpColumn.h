#pragma once
// One column description of the line grid: field name, colours, fonts, alignment,
// read-only flag, button style, pick list and password character. A value follows the
// grid's default until it is assigned.

#include "foundation/controls/ImpGridTypes.h"
#include "foundation/controls/TGridFont.h"
#include "foundation/controls/TImpColumnTitle.h"

#include <QChar>
#include <QStringList>

#include <memory>

class TImpGridColumns;
class TImpStringgrid;

class TImpColumn {
public:
    explicit TImpColumn(TImpGridColumns* ACollection);
    virtual ~TImpColumn() = default;

    TImpStringgrid* Grid() const;
    TImpColumnValues AssignedValues() const { return FAssignedValues; }
    int Index() const;

    TAlignment Alignment() const;
    virtual void SetAlignment(TAlignment Value);
    TImpColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TImpColumnButtonStyle Value) { FButtonStyle = Value; }
    QColor Color() const;
    void SetColor(const QColor& Value);
    unsigned DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(unsigned Value) { FDropDownRows = Value; }
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value) { FFieldName = Value; }
    int FormatFloat() const { return FFormatFloat; }
    void SetFormatFloat(int Value) { FFormatFloat = Value; }
    TGridFont Font() const;
    void SetFont(const TGridFont& Value);
    QStringList PickList() const { return FPickList; }
    void SetPickList(const QStringList& Value) { FPickList = Value; }
    // A masked money column is read-only whatever is assigned later.
    bool ReadOnly() const;
    virtual void SetReadOnly(bool Value);
    TImpColumnTitle* Title() { return FTitle.get(); }
    const TImpColumnTitle* Title() const { return FTitle.get(); }
    int Width() const;
    virtual void SetWidth(int Value);
    // The masked column's character whatever is assigned later.
    QChar PasswordChar() const;
    void SetPasswordChar(QChar Value) { FPasswordChar = Value; }

    // Money masking: once set it stays for the column's life (RestoreDefaults included).
    bool Masked() const { return FMasked; }
    void SetMasked() { FMasked = true; }

    TAlignment DefaultAlignment() const { return taLeftJustify; }
    QColor DefaultColor() const;
    TGridFont DefaultFont() const;
    bool DefaultReadOnly() const { return false; }
    int DefaultWidth() const;

    void Assign(const TImpColumn& Source);
    virtual void RestoreDefaults();

    // Used by the title for its flags.
    void IncludeValue(TImpColumnValue v) { FAssignedValues.include(v); }
    void ExcludeValue(TImpColumnValue v) { FAssignedValues.exclude(v); }

protected:
    virtual std::unique_ptr<TImpColumnTitle> CreateTitle();

private:
    TImpGridColumns* FCollection;
    QColor FColor;
    int FWidth = 64;
    std::unique_ptr<TImpColumnTitle> FTitle;
    TGridFont FFont;
    QStringList FPickList;
    unsigned FDropDownRows = 7;
    TImpColumnButtonStyle FButtonStyle = TImpColumnButtonStyle::cbsNone;
    TAlignment FAlignment = taLeftJustify;
    bool FReadonly = false;
    TImpColumnValues FAssignedValues;
    QChar FPasswordChar;
    QString FFieldName;
    int FFormatFloat = 0;
    bool FMasked = false;
};
