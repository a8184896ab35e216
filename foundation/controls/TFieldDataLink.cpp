/*
 * Data set events and observer notices end in DataChange, which drops the modified flag and calls
 * OnDataChange; the control's value goes the other way through UpdateRecord, ahead of a post. The
 * wrapped handlers stay in the data set after the link lets go, so they reach it through a shared
 * cell holding its address. SetDataSet fills that cell on binding and empties it on unbinding, and
 * the destructor unbinds too.
 */
#include "foundation/controls/TFieldDataLink.h"

using tarvik::data::TDataSet;
using tarvik::data::TDataSetState;

namespace {

using TNotify = TDataSet::TDataSetNotifyEvent;
using TLinkAction = void (*)(TFieldDataLink&);

// The data set's handler, then the link's (or the link's first), for as long as the link is
// bound; afterwards only the data set's.
TNotify Chain(TNotify previous, const std::shared_ptr<TFieldDataLink*>& alive, TLinkAction action, bool linkFirst) {
    // Holds the cell weakly: once SetDataSet has reset FAlive, the lock fails and the call only
    // passes on to the previous handler.
    return [previous = std::move(previous), weak = std::weak_ptr(alive), action, linkFirst](TDataSet& ds) {
        const auto link = [&] {
            if (const auto a = weak.lock(); a && *a) action(**a);
        };
        if (linkFirst) link();
        if (previous) previous(ds);
        if (!linkFirst) link();
    };
}

} // namespace

TFieldDataLink::~TFieldDataLink() { SetDataSet(nullptr); }

void TFieldDataLink::SetDataSet(TDataSet* ADataSet) {
    // Binding the same data set again must do nothing, or the handlers would be wrapped twice and
    // the link called twice per event.
    if (FDataSet == ADataSet) return;
    if (FDataSet) {
        *FAlive = nullptr;
        FAlive.reset();
        FDataSet->RemoveObserver(FObserver);
    }
    FDataSet = ADataSet;
    FModified = false;
    if (!FDataSet) return;
    FAlive = std::make_shared<TFieldDataLink*>(this);
    FObserver = FDataSet->AddObserver([this](tarvik::data::TDataEvent, int) { DataChange(); });
    const TLinkAction change = [](TFieldDataLink& l) { l.DataChange(); };
    FDataSet->AfterInsert = Chain(std::move(FDataSet->AfterInsert), FAlive, change, false);
    FDataSet->AfterEdit = Chain(std::move(FDataSet->AfterEdit), FAlive, change, false);
    FDataSet->AfterCancel = Chain(std::move(FDataSet->AfterCancel), FAlive, change, false);
    // The control's value is in the record before the owner's checks of the record run.
    FDataSet->BeforePost = Chain(std::move(FDataSet->BeforePost), FAlive,
                                 [](TFieldDataLink& l) { l.UpdateRecord(); }, true);
    DataChange();
}

void TFieldDataLink::SetFieldName(const QString& AFieldName) {
    FFieldName = AFieldName;
    DataChange();
}

tarvik::data::TField* TFieldDataLink::Field() const {
    return FDataSet && FDataSet->Active() && !FFieldName.isEmpty() ? FDataSet->FindField(FFieldName) : nullptr;
}

bool TFieldDataLink::Editing() const {
    return FDataSet && (FDataSet->State() == TDataSetState::Edit || FDataSet->State() == TDataSetState::Insert);
}

bool TFieldDataLink::Edit() {
    if (!FDataSet || !FDataSet->Active()) return false;
    if (Editing()) return true;
    if (FDataSet->IsEmpty()) return false;
    // Edit fires AfterEdit, whose wrapper calls DataChange; the flag makes that return early, so
    // the typed value and FModified survive. It is cleared on an exception too, or later record
    // moves would not reach the control.
    FEditing = true;
    try {
        FDataSet->Edit();
    } catch (...) {
        FEditing = false;
        throw;
    }
    FEditing = false;
    return true;
}

void TFieldDataLink::UpdateRecord() {
    if (!FModified || !Field() || !Editing()) return;
    if (OnUpdateData) OnUpdateData();
    // Cleared only after OnUpdateData returns, so a value whose writing throws still counts as
    // modified.
    FModified = false;
}

// Entering edit state on the operator's change keeps the operator's value on screen.
void TFieldDataLink::DataChange() {
    if (FEditing) return;
    FModified = false;
    if (OnDataChange) OnDataChange();
}
