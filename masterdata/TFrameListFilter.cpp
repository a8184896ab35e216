/*
 * Gives small filter frames a common body: helpers that line up labels, edits and buttons in one
 * row, texts read from a language section, and a call back into the owning list window. Widgets
 * must be added before RestLanguage runs, because it finds their texts by the object names the
 * helpers set. Selectors wait for the first show event, and change handlers end in RunOwner.
 */
#include "masterdata/TFrameListFilter.h"

#include "foundation/common/SqlText.h"
#include "foundation/controls/TSelectorEdit.h"
#include "foundation/forms/LangControls.h"
#include "foundation/language/Language.h"
#include "foundation/lists/TBaseDataForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QString QuotedCode(const QString& ACode) { return QLatin1Char('"') + EscapeSQLStr(ACode) + QLatin1Char('"'); }

void NarrowSelectorSearch(QString& AKeyFields, QVariant& AKeyValues, std::vector<quint8>& AMatchTypes,
                          std::vector<quint8>& ALogic, const QString& AText, quint8 AFirstType, const QString& AField,
                          const QString& AValue, quint8 ASecondType) {
    // Fields and values are parallel lists: AField "I_CATG_ID" gives "_name;I_CATG_ID", whose
    // second name is matched with AValue.
    AKeyFields = QStringLiteral("_name;") + AField;
    AKeyValues = QVariantList{AText, AValue};
    // Written by index, so the caller's vectors must already hold at least two elements.
    AMatchTypes[0] = AFirstType;
    AMatchTypes[1] = ASecondType;
    ALogic[0] = slAnd;
    ALogic[1] = slAnd;
}

TFrameListFilter::TFrameListFilter(const QString& AClassName, QWidget* AOwner, QWidget* parent)
    : QFrame(parent ? parent : AOwner), FSection(AClassName.mid(1)), FOwner(AOwner) {
    setObjectName(FSection);
    // The language component of the owning form visits the frame's widgets under its name.
    setProperty("langClass", QStringLiteral("Frame"));
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(2, 0, 2, 0);
    FLayout->setSpacing(2);
}

QString TFrameListFilter::Text(const QString& AKey) const { return ReadLangString(FSection, AKey, QString()); }

QLabel* TFrameListFilter::AddLabel(const QString& AName) {
    auto* l = new QLabel(this);
    l->setObjectName(AName);
    FLayout->addWidget(l);
    return l;
}

TSelectorEdit* TFrameListFilter::AddEdit(const QString& AName) {
    auto* e = new TSelectorEdit(this);
    e->setObjectName(AName);
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 18);
    FLayout->addWidget(e, 1);
    return e;
}

QToolButton* TFrameListFilter::AddButton(const QString& AName) {
    auto* b = new QToolButton(this);
    b->setObjectName(AName);
    b->setAutoRaise(true);
    FLayout->addWidget(b);
    return b;
}

TFrameSelector* TFrameListFilter::BindSelector(TSelectorMember AMember, TSelectorEdit* AEdit) {
    // FOwner turns null when the owner is destroyed; the frame's own top-level window then takes
    // its place.
    TFrameSelector* s = CreateSelector(AMember, FOwner ? FOwner.data() : window());
    s->Init(AEdit);
    return s;
}

void TFrameListFilter::RestLanguage() {
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // A child without an object name has no key in the language section; a missing text leaves
        // the old caption or hint standing.
        if (!w || w->objectName().isEmpty()) continue;
        const QString caption = Text(w->objectName() + QStringLiteral(".Caption"));
        if (!caption.isEmpty()) SetLangCaption(w, caption);
        const QString hint = Text(w->objectName() + QStringLiteral(".Hint"));
        if (!hint.isEmpty()) w->setToolTip(hint);
    }
}

void TFrameListFilter::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    if (FShown) return;
    // Set before the call, so a show event raised inside FirstShow cannot create the selectors
    // twice.
    FShown = true;
    FirstShow();
}

void TFrameListFilter::RunOwner(QObject* Sender, bool ASearch) {
    if (!Sender) return;
    auto* owner = dynamic_cast<TBaseDataForm*>(FOwner.data());
    if (!owner) return;
    if (ASearch) owner->DoSearch();
    else owner->DoFilter();
}
