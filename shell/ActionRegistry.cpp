/*
 * Finds actions by name, works out their visible and enabled state for an operator, and keeps the
 * map of registered targets. The state comes from the rule and the operator's rights; whether a
 * target exists is asked separately. Registering a name again replaces its target.
 */
#include "shell/ActionRegistry.h"

#include "datamodule/IsAdministrator.h"

#include <QHash>

namespace {

QHash<QString, TActionTarget>& Targets() {
    // Built on first use, so registration works even from another file's static initialisers.
    static QHash<QString, TActionTarget> targets;
    return targets;
}

bool AnyRight(const std::vector<quint8 RecUSER::*>& ARights, const RecUSER& AUser) {
    for (quint8 RecUSER::*r : ARights)
        if (AUser.*r) return true;
    return false;
}

} // namespace

const TActionDesc* FindActionDesc(const QString& AName) {
    for (const TActionDesc& d : MainActionTable())
        if (d.Name == AName) return &d;
    return nullptr;
}

bool TopMenuVisible(TMenuGroup AGroup, const RecUSER& AUser) {
    const auto rights = TopMenuRights(AGroup);
    // The empty list is tested first because AnyRight returns false for it.
    return rights.empty() || !AUser.HideProhibited || AnyRight(rights, AUser);
}

TActionState ActionState(const TActionDesc& ADesc, const RecUSER& AUser) {
    TActionState s;
    switch (ADesc.Rule) {
    case TRightRule::Always: break;
    case TRightRule::Right:
        s.Enabled = AnyRight(ADesc.Rights, AUser);
        s.Visible = s.Enabled || !AUser.HideProhibited;
        break;
    case TRightRule::AdminOnly:
        s.Enabled = IsAdministrator(AUser.UserName);
        s.Visible = s.Enabled || !AUser.HideProhibited;
        break;
    case TRightRule::NavGroup: s.Visible = TopMenuVisible(ADesc.NavGroup, AUser); break;
    }
    return s;
}

void RegisterActionTarget(const QString& AName, TActionTarget ATarget) { Targets().insert(AName, std::move(ATarget)); }
void UnregisterActionTarget(const QString& AName) { Targets().remove(AName); }
bool HasActionTarget(const QString& AName) { return Targets().contains(AName); }

const TActionTarget* ActionTarget(const QString& AName) {
    const auto it = Targets().constFind(AName);
    // Points into the map, so it must not be kept across a later registration or removal.
    return it == Targets().constEnd() ? nullptr : &it.value();
}
