/*
 * Turns a picture name into a shared icon in two steps: a fixed table gives the base name of the
 * icon file, and a cache keyed by that base name gives the icon, reading the built-in SVG on the
 * first request. ThemeIcon takes both steps, while ProgramIcon goes straight to the cache. A name
 * outside the table and a file that cannot be drawn both come out as a null icon, which a caller
 * can test with isNull() to fall back on another picture. The cache has no lock, so calls belong
 * on the GUI thread.
 */
#include "foundation/forms/ThemeIcons.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Picture name (lower case) -> icon of the theme. The navigation pages and the editors' tool bar
// address these pictures by position in the main window's image lists; here only the look of
// each name is chosen.
const QHash<QString, QString>& IconTable() {
    // Keys must be written in lower case, since ThemeIcon lowers the asked name before the lookup;
    // a key written "Save" would not be found. Values are file names without folder or extension.
    // Several keys may share a value: "close" and "winclose" both give "window-close" and so one
    // cached icon. If a key is listed twice, the later entry replaces the earlier one.
    static const QHash<QString, QString> table = {
        {"ok", "dialog-ok-apply"}, {"cancel", "dialog-cancel"}, {"help", "help-contents"},
        {"closetabbmp", "tab-close"}, {"close", "window-close"}, {"winclose", "window-close"},
        {"min", "window-minimize"}, {"info", "dialog-information"}, {"asc", "view-sort-ascending"},
        {"desc", "view-sort-descending"}, {"sum", "format-number-percent"}, {"columnproperties", "configure"},
        {"arrowdown", "arrow-down"}, {"arrowup", "arrow-up"}, {"red", "flag-red"},
        {"containchild", "view-list-tree"}, {"popupmenu", "application-menu"}, {"findgrid", "edit-find"},
        {"find", "edit-find"}, {"attachment", "mail-attachment"}, {"sort", "view-sort"}, {"addrow", "list-add"},
        {"removerow", "list-remove"}, {"up", "go-up"}, {"down", "go-down"}, {"up1", "arrow-up"},
        {"down1", "arrow-down"}, {"expand", "expand-all"}, {"collspace", "collapse-all"},
        {"font", "preferences-desktop-font"}, {"lock", "object-locked"}, {"unlock", "object-unlocked"},
        {"folderclose", "folder"}, {"folderopen", "folder-open"}, {"folderfile", "document-open-folder"},
        {"folderman", "user-group-properties"}, {"jczl", "folder-documents"}, {"new", "document-new"},
        {"edit", "document-edit"}, {"delete", "edit-delete"}, {"save", "document-save"}, {"undo", "edit-undo"},
        {"copy", "edit-copy"}, {"paste", "edit-paste"}, {"import", "document-import"}, {"export", "document-export"},
        {"print", "document-print"}, {"defprint", "document-print-direct"}, {"preview", "document-print-preview"},
        {"reportdesign", "document-edit-sign"}, {"top", "go-top"}, {"back", "go-previous"}, {"next", "go-next"},
        {"bottom", "go-bottom"}, {"orderclose", "document-close"}, {"dollor", "view-bank"}, {"star", "rating"},
        {"key", "password-show-on"}, {"user", "user-identity"}, {"moreconn", "network-server-database"},
        {"mysqllogo", "server-database"}, {"qq", "im-user"}, {"skype", "call-start"}, {"camra", "camera-photo"},
        {"list", "view-list-details"}, {"sendmail", "mail-send"}, {"inbox", "mail-folder-inbox"},
        {"outbox", "mail-folder-outbox"}, {"send", "mail-send"}, {"message", "mail-message"},
        {"unreadedmail", "mail-mark-unread"}, {"readedmail", "mail-read"}, {"unreadedmailatt", "mail-attachment"},
        {"readedmailatt", "mail-attachment"},
        {"his", "view-history"}, {"fav", "bookmarks"}, {"cg", "view-financial-account-investment"},
        {"djlr", "document-edit"}, {"timer", "view-calendar"}, {"kc", "package"}, {"calc", "accessories-calculator"},
        {"home", "go-home"}, {"wuliu", "document-swap"}, {"xttx", "view-calendar-tasks"},
        {"kcmx", "view-financial-list"}, {"ympd", "view-financial-account-closed"}, {"prod", "run-build"},
        {"gfkh", "user-group-properties"}, {"bmyg", "resource-group"}, {"kfwf", "folder"},
        {"xtkz", "document-encrypt"}, {"right", "user-properties"}, {"xtsz", "configure"},
        {"po", "view-financial-transfer-unreconciled"}, {"pi", "go-down-skip"}, {"in", "document-import"},
        {"out", "document-export"}, {"move", "document-swap"}, {"quotation", "view-financial-budget"},
        {"so", "view-financial-transfer-reconciled"}, {"s", "go-up-skip"}, {"pomx", "view-financial-list"},
        {"pohz", "view-statistics"}, {"kcmxz", "view-list-details"}, {"szdj", "format-currency"},
        {"sskc", "view-financial-category-expense"}, {"klfx", "view-calendar-day"}, {"rkhz", "view-statistics"},
        {"ckhz", "view-statistics"}, {"dhhz", "view-statistics"}, {"rkmx", "view-list-details"},
        {"ckmx", "view-list-details"}, {"dhmx", "view-list-details"}, {"bzwz", "view-list-icons"},
        {"jywz", "view-list-text"}, {"somx", "view-financial-list"}, {"sohz", "view-statistics"},
        {"smx", "view-financial-list"}, {"shz", "view-statistics"}, {"xsyj", "games-highscores"},
        {"genpdb", "document-new"}, {"pdblr", "document-edit"}, {"yqmx", "view-financial-list"},
        {"yqjz", "view-financial-account"}, {"jzxy", "go-next-skip"}, {"pr", "view-task"},
        {"prmx", "view-financial-list"}, {"prhz", "view-statistics"}, {"scdhdlr", "run-build"},
        {"scdhmx", "view-financial-list"}, {"question", "dialog-question"},
    };
    return table;
}

// Each file is read once: a window's image lists, buttons and menus ask for the same pictures
// again and again, and every new icon of a file parsed its SVG text anew. The icons are shared
// (the toolkit copies one on write) and let go with the application object.
QHash<QString, QIcon>& LoadedIcons() {
    // Keyed by the file's base name, not by the picture name, so two names for one file do not
    // load it twice.
    static QHash<QString, QIcon> loaded;
    // The initializer of this static runs on the first call, so the clean-up is registered a
    // single time. The routine fetches the hash through LoadedIcons() again; by then both statics
    // are initialised. Waiting for the destruction of statics instead would leave icon data alive
    // after the application object, which pixmaps must not outlive.
    static const bool cleared = [] {
        qAddPostRoutine([] { LoadedIcons().clear(); });
        return true;
    }();
    // Only the side effect of the initializer matters; the value itself is not read.
    Q_UNUSED(cleared);
    return loaded;
}

// AFile is the base name: "go-up" reads ":/icons/go-up.svg". Drawing a 16 x 16 pixmap is the test
// for a usable file, because a QIcon built from a file name can be non-null even when nothing can
// be drawn from it.
QIcon Load(const QString& AFile) {
    QHash<QString, QIcon>& loaded = LoadedIcons();
    const auto it = loaded.constFind(AFile);
    if (it != loaded.constEnd()) return it.value();
    QIcon icon(QStringLiteral(":/icons/%1.svg").arg(AFile));
    // Without the toolkit's SVG support the icon reads as empty.
    if (icon.pixmap(16, 16).isNull()) icon = QIcon();
    // An unusable file is stored as a null icon, so later requests end at the lookup above and do
    // not try the file again.
    loaded.insert(AFile, icon);
    return icon;
}

} // namespace

// Traced: "Save" is lowered to "save", the table gives "document-save", and Load returns the icon
// of that file.
QIcon ThemeIcon(const QString& AName) {
    const auto it = IconTable().constFind(AName.toLower());
    return it == IconTable().constEnd() ? QIcon() : Load(it.value());
}

// Passes a file's base name, not a table key: ThemeIcon finds nothing under this name.
QIcon ProgramIcon() { return Load(QStringLiteral("tarvik")); }
