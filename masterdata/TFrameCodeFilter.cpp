/*
 * Builds the code filters from one table of class name, edit name and selector kind; the frame
 * binds its drop-down list on first show, and a choice or a clear runs the owner again.
 */
#include "masterdata/TFrameCodeFilter.h"

#include "foundation/controls/TSelectorEdit.h"

#include <QLabel>
#include <QToolButton>

const std::vector<TCodeFilterDesc>& CodeFilterDescs() {
    // The order is fixed by the TFrameCodeFilterOf indexes in the header: 0 is Rkfs, 7 is Sclx.
    // The list is static because each frame keeps a reference to its entry.
    static const std::vector<TCodeFilterDesc> descs = {
        {"TFrameRkfsFilter", "edtRkfs", TSelectorMember::Rkfs}, {"TFrameCkfsFilter", "edtCkfs", TSelectorMember::Ckfs},
        {"TFrameDhfsFilter", "edtDhfs", TSelectorMember::Dhfs}, {"TFrameCglxFilter", "edtCglx", TSelectorMember::Cglx},
        {"TFrameXsfsFilter", "edtXsfs", TSelectorMember::Xsfs}, {"TFrameFyfsFilter", "edtFyfs", TSelectorMember::Fyfs},
        {"TFrameSqlxFilter", "edtSqlx", TSelectorMember::Sqlx}, {"TFrameSclxFilter", "edtSclx", TSelectorMember::Sclx},
    };
    return descs;
}

TFrameCodeFilter::TFrameCodeFilter(const TCodeFilterDesc& ADesc, QWidget* AOwner, QWidget* parent)
    : TFrameListFilter(QLatin1String(ADesc.ClassName), AOwner, parent), FDesc(ADesc) {
    Label1 = AddLabel(QStringLiteral("Label1"));
    edtCode = AddEdit(QLatin1String(ADesc.EditName));
    sbtnClear = AddButton(QStringLiteral("sbtnClear"));
    RestLanguage();
    edtCode->OnSetValue = [this](QObject* s) { edtCodeSetValue(s); };
    connect(sbtnClear, &QToolButton::clicked, this, [this] { sbtnClearClick(); });
}

void TFrameCodeFilter::FirstShow() {
    FSelector = BindSelector(FDesc.Member, edtCode);
}

void TFrameCodeFilter::sbtnClearClick() {
    edtCode->clear();
    // Calls the edit's own handler, so clearing refilters the owner just as a choice does.
    if (edtCode->OnSetValue) edtCode->OnSetValue(edtCode);
}
