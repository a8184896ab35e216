#pragma once
// The actions of the main window: one description per action (name, caption, shortcut, the
// menu it sits in, the right that enables it, the check before its window opens) and the
// targets that the modules owning the windows register. An action whose window is not part
// of the program has no target and is not offered at all.

#include "datamodule/RecUSER.h"
#include "shell/PeriodServices.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

// The top menus of the main menu (their object names).
enum class TMenuGroup { None, jczlsz, crkgl, cgfx, scfx, kcsjfx, xsfx, pdgl, help };

enum class TRightRule {
    Always,      // always visible and enabled
    Right,       // enabled = any of the rights; visible = that or not HideProhibited
    AdminOnly,   // the Administrator alone
    NavGroup,    // always enabled; visible with the top menu of its group
};

struct TActionDesc {
    QString Name;
    QString Caption;  // the built-in text; the language file's "<Name>.Caption" of [FrmMain] wins
    QKeySequence Shortcut;
    TMenuGroup Menu = TMenuGroup::None;
    bool SeparatorBefore = false;
    TRightRule Rule = TRightRule::Always;
    std::vector<quint8 RecUSER::*> Rights;  // any of them
    TMenuGroup NavGroup = TMenuGroup::None;
    TPeriodCheck Check = TPeriodCheck::None;
};

// Every action of the program in menu order.
const std::vector<TActionDesc>& MainActionTable();
const TActionDesc* FindActionDesc(const QString& AName);
// The rights that make a top menu visible under HideProhibited (empty: always visible).
std::vector<quint8 RecUSER::*> TopMenuRights(TMenuGroup AGroup);
QString TopMenuName(TMenuGroup AGroup);
QString TopMenuCaption(TMenuGroup AGroup);

// The update rule for an operator.
struct TActionState {
    bool Visible = true;
    bool Enabled = true;
};
bool TopMenuVisible(TMenuGroup AGroup, const RecUSER& AUser);
TActionState ActionState(const TActionDesc& ADesc, const RecUSER& AUser);

// Targets, registered by the module that owns the window before the main window is built.
using TActionTarget = std::function<void()>;
void RegisterActionTarget(const QString& AName, TActionTarget ATarget);
void UnregisterActionTarget(const QString& AName);
bool HasActionTarget(const QString& AName);
const TActionTarget* ActionTarget(const QString& AName);
