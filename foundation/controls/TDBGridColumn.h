#pragma once
// One column of the data grid: the field it shows, its title and its appearance. Width and
// position live in the grid's header (a hidden column reads width -1).

#include "foundation/controls/ImpGridTypes.h"
#include "foundation/controls/TGridFont.h"

#include <QString>

class TDBGridH;

class TDBGridColumn {
public:
    TDBGridColumn(TDBGridH* AGrid, int ALogical, const QString& AFieldName);

    QString FieldName() const { return FFieldName; }
    QString TitleCaption() const { return FTitleCaption; }
    void SetTitleCaption(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    TAlignment TitleAlignment() const { return FTitleAlignment; }
    void SetTitleAlignment(TAlignment Value) { FTitleAlignment = Value; }
    TGridFont Font() const { return FFont; }
    void SetFont(const TGridFont& Value) { FFont = Value; }
    TGridFont TitleFont() const { return FTitleFont; }
    void SetTitleFont(const TGridFont& Value) { FTitleFont = Value; }

    int Width() const;
    void SetWidth(int Value); // -1 hides the column
    bool Visible() const;
    // Position among the grid's columns, left to right.
    int Index() const;
    bool SetIndex(int Value);
    int Logical() const { return FLogical; }

private:
    TDBGridH* FGrid;
    int FLogical;
    QString FFieldName;
    QString FTitleCaption;
    TAlignment FAlignment = taLeftJustify;
    TAlignment FTitleAlignment = taLeftJustify;
    TGridFont FFont;
    TGridFont FTitleFont;
};
