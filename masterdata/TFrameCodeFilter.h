#pragma once
// The code-table filters of list and report windows (ways of stock-in, stock-out, transfer,
// sale and transport, purchase, requisition and production types): a label, an edit with
// its drop-down list and a clear button. They keep no condition: the owner reads the
// edit's KeyText in its record filter; every change refilters the owner's rows.

#include "masterdata/SelectorMembers.h"
#include "masterdata/TFrameListFilter.h"

struct TCodeFilterDesc {
    const char* ClassName;
    const char* EditName;
    TSelectorMember Member;
};

class TFrameCodeFilter : public TFrameListFilter {
    Q_OBJECT
public:
    TFrameCodeFilter(const TCodeFilterDesc& ADesc, QWidget* AOwner, QWidget* parent = nullptr);

    QLabel* Label1;
    TSelectorEdit* edtCode;
    QToolButton* sbtnClear;
    TFrameSelector* FSelector = nullptr;

    void edtCodeSetValue(QObject* Sender) { RunOwner(Sender, false); }
    void sbtnClearClick();

protected:
    void FirstShow() override;

private:
    const TCodeFilterDesc& FDesc;
};

const std::vector<TCodeFilterDesc>& CodeFilterDescs();

template <int N>
class TFrameCodeFilterOf : public TFrameCodeFilter {
public:
    explicit TFrameCodeFilterOf(QWidget* AOwner, QWidget* parent = nullptr)
        : TFrameCodeFilter(CodeFilterDescs()[N], AOwner, parent) {}
};

using TFrameRkfsFilter = TFrameCodeFilterOf<0>;
using TFrameCkfsFilter = TFrameCodeFilterOf<1>;
using TFrameDhfsFilter = TFrameCodeFilterOf<2>;
using TFrameCglxFilter = TFrameCodeFilterOf<3>;
using TFrameXsfsFilter = TFrameCodeFilterOf<4>;
using TFrameFyfsFilter = TFrameCodeFilterOf<5>;
using TFrameSqlxFilter = TFrameCodeFilterOf<6>;
using TFrameSclxFilter = TFrameCodeFilterOf<7>;
