// The main window's image lists, from which the actions, the navigation page and the document
// editors' tool bar take their pictures by position, and the pictures of the actions.

#include "shell/TFrmMain.h"

#include "documents/framework/TBaseVoucherForm.h"
#include "foundation/forms/ThemeIcons.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

// The action (or tool button) and its picture in ImageListMain.
const std::pair<const char*, int> kActionImages[] = {
    {"exitsystem", 0},  {"Navigation", 1},    {"nav_jczl", 2}, {"nav_cgfx", 3},   {"nav_djlr", 4},
    {"AdjustDateTime", 5}, {"PeriodInfo", 5}, {"nav_kcfx", 6}, {"LocalHelp", 7},  {"About", 8},
    {"exp", 9},         {"qqsuport", 10},     {"homepage", 11}, {"nav_xsfx", 12}, {"skypesupport", 13},
    {"sskc", 14},       {"nav_xttx", 15},     {"kcmx", 16},    {"nav_ympd", 17},  {"email", 18},
    {"nav_scfx", 19},
};
// The position of "lock", the last name loaded into ImageListMain. The lock button is a plain tool
// button without an action, so it cannot stand in kActionImages.
constexpr int kLockImage = 20;

} // namespace

// Runs after CreateActions and CreateToolBars: actions and the TBLOCK button that do not exist yet
// are skipped without a message and would stay without pictures.
void TFrmMain::LoadImages() {
    // The order is a contract with kActionImages: "timer" at position 5 serves AdjustDateTime and
    // PeriodInfo. New names belong at the end, since one put in the middle shifts every later
    // picture.
    LoadImageList(ImageListMain, {"Close", "jczl", "jczl", "cg", "djlr", "timer", "kc", "help", "star", "calc", "qq",
                                  "home", "Dollor", "Skype", "wuliu", "xttx", "kcmx", "ympd", "message", "prod",
                                  "lock"});
    LoadImageList(ImageListVoucher, {"New", "Edit", "Delete", "Save", "Undo", "Copy", "Print", "Preview",
                                     "ReportDesign", "Top", "Back", "Find", "Next", "Bottom", "Close", "Help",
                                     "Dollor", "Red", "OrderClose"});
    // Stores the address of this window's member, not a copy, so it is valid only while the main
    // window exists.
    TBaseVoucherForm::ToolBarImages() = &ImageListVoucher;
    // The navigation page's shortcuts refer to these positions by number: picture 39 is "pr" and
    // 43, the last, is "scdhmx".
    LoadImageList(ImageListNavBas, {"gfkh",  "bmyg", "kfwf", "jczl", "xtkz", "right", "xtsz", "po",     "pi",
                                    "in",    "out",  "move", "quotation", "so", "s",   "pomx", "pohz",  "kcmxz",
                                    "szdj",  "sskc", "klfx", "rkhz", "ckhz", "dhhz",  "rkmx", "ckmx",   "dhmx",
                                    "bzwz",  "jywz", "somx", "sohz", "smx",  "shz",   "xsyj", "genpdb", "pdblr",
                                    "yqmx",  "yqjz", "jzxy", "pr",   "prmx", "prhz",  "scdhdlr", "scdhmx"});
    for (const auto& [name, index] : kActionImages)
        if (QAction* a = FActions.value(QLatin1String(name)); a && index < ImageListMain.Count())
            a->setIcon(ImageListMain.Icon(index));
    if (auto* lock = findChild<QToolButton*>(QStringLiteral("TBLOCK")); lock && kLockImage < ImageListMain.Count())
        lock->setIcon(ImageListMain.Icon(kLockImage));
    btnMessageAlarm->setIcon(ThemeIcon(QStringLiteral("sendmail")));
}
