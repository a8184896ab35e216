/*
 * Picks the address for each kind of support: chat, call and home page can be replaced by a
 * language text, while mail and the change log are always built in.
 */
#include "shell/SupportAddresses.h"

#include "foundation/language/Language.h"

namespace {
const char* const kSite = "https://www.tarvik.example";

// A translation may name its own support addresses; an empty text keeps the built-in one.
QString TextOr(const QString& key, const QString& fallback) {
    const QString text = GetLangString(key);
    return text.isEmpty() ? fallback : text;
}
} // namespace

QString SupportAddress(TSupportKind AKind) {
    switch (AKind) {
    case TSupportKind::Chat: return TextOr(QStringLiteral("tempqq"), QString::fromLatin1(kSite) + "/support/chat");
    case TSupportKind::Skype: return TextOr(QStringLiteral("tempskype"), QString::fromLatin1(kSite) + "/support/call");
    case TSupportKind::HomePage: return TextOr(QStringLiteral("homepage"), QString::fromLatin1(kSite));
    case TSupportKind::Mail: return QStringLiteral("mailto:support@tarvik.example");
    case TSupportKind::ChangeLog: return QString::fromLatin1(kSite) + "/upd_his_tarvikqvt.html";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // still warn about a kind that has no branch.
    return QString();
}
