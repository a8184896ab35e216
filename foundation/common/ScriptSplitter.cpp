#include "foundation/common/ScriptSplitter.h"

#include "foundation/language/Language.h"

#include <QStringDecoder>
#include <array>
#include <string_view>

namespace {

constexpr std::array<TWidthRule, 20> kDataManagerRules{{
    {"VoucherNO` varchar(12)", &TScriptWidths::Voucher, 0},
    {"VoucherNO varchar(12)", &TScriptWidths::Voucher, 0},
    {"CustomerNO` varchar(6)", &TScriptWidths::Customer, 0},
    {"CustomerNO varchar(6)", &TScriptWidths::Customer, 0},
    {"SupplierNo` varchar(6)", &TScriptWidths::Supplier, 0},
    {"SupplierNo varchar(6)", &TScriptWidths::Supplier, 0},
    {"PartNumber` varchar(13)", &TScriptWidths::Part, 0},
    {"PartNumber varchar(13)", &TScriptWidths::Part, 0},
    {"PartNumberList` varchar(13)", &TScriptWidths::Part, 0},
    {"PartNumberList varchar(13)", &TScriptWidths::Part, 0},
    {"ProdEE` varchar(4)", &TScriptWidths::Staff, 0},
    {"OfferNO` varchar(4)", &TScriptWidths::Staff, 0},
    {"WorkingNO` varchar(4)", &TScriptWidths::Staff, 0},
    {"Applicant` varchar(4)", &TScriptWidths::Staff, 0},
    {"OutReqEE` varchar(4)", &TScriptWidths::Staff, 0},
    {"incharge varchar(4)", &TScriptWidths::Staff, 0},
    {"PRODDept` varchar(4)", &TScriptWidths::Department, 0},
    {"Dept` varchar(2)", &TScriptWidths::Department, 0},
    {"DepartmentNO` varchar(2)", &TScriptWidths::Department, 0},
    {"DepartmentPNO` varchar(2)", &TScriptWidths::Department, 0},
}};

// Voucher columns of attachments and of other receipts and payments hold a document number
// and one character more.
constexpr std::array<TWidthRule, 7> kModifyRows{{
    {"attachments_voucher modify `VoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
    {"qtskdhz modify `VoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
    {"qtskdhz modify `OffsetedVoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
    {"qtskd modify `VoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
    {"qtfkdhz modify `VoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
    {"qtfkdhz modify `OffsetedVoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
    {"qtfkd modify `VoucherNO` varchar(12)", &TScriptWidths::Voucher, 1},
}};
constexpr TWidthRule kHandlerRow{"handler` varchar(4)", &TScriptWidths::Staff, 0};

// The update program's table: the seven rows above, then the data manager's rows with the
// handler's after the applicant's.
constexpr std::array<TWidthRule, 28> MakeUpdateRules() {
    std::array<TWidthRule, 28> rules{};
    std::size_t n = 0;
    for (const TWidthRule& rule : kModifyRows) rules[n++] = rule;
    for (const TWidthRule& rule : kDataManagerRules) {
        rules[n++] = rule;
        if (std::string_view(rule.Pattern) == "Applicant` varchar(4)") rules[n++] = kHandlerRow;
    }
    return rules;
}
constexpr std::array<TWidthRule, 28> kUpdateRules = MakeUpdateRules();

// Marks the "(" of a width a row already set, so that no later row matches that text; a
// noncharacter, which no script holds. Removed when the table is through.
constexpr QChar kDone(0xFDD0);

// The row applied: the matched text keeps its own letters, only the number in its brackets
// changes.
void ApplyRule(QString& text, const TWidthRule& rule, int width) {
    const QString pattern = QString::fromLatin1(rule.Pattern);
    const qsizetype open = pattern.indexOf(QLatin1Char('('));
    const QString replacement = kDone + QString::number(width + rule.Plus) + QLatin1Char(')');
    qsizetype at = text.indexOf(pattern, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        text.replace(at + open, pattern.size() - open, replacement);
        at = text.indexOf(pattern, at + open + replacement.size(), Qt::CaseInsensitive);
    }
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The ";" that ends the statement starting at `from`: followed only by spaces up to a CR or
// the end. -1 when there is none.
qsizetype StatementEnd(const QByteArray& s, qsizetype from) {
    for (qsizetype semi = s.indexOf(';', from); semi >= 0; semi = s.indexOf(';', semi + 1)) {
        qsizetype p = semi + 1;
        while (p < s.size() && s[p] == ' ') ++p;
        if (p == s.size() || s[p] == '\r') return semi;
    }
    return -1;
}

QString Decode(const QByteArray& bytes, const QByteArray& legacyEncoding) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder legacy(legacyEncoding.constData());
    if (legacy.isValid()) return legacy(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

std::span<const TWidthRule> DataManagerWidthRules() { return kDataManagerRules; }
std::span<const TWidthRule> UpdateWidthRules() { return kUpdateRules; }

QString AdaptWidths(const QString& statement, const TScriptWidths& widths, std::span<const TWidthRule> rules) {
    QString text = statement;
    bool changed = false;
    for (const TWidthRule& rule : rules) {
        const int width = widths.*rule.Width;
        if (width <= 0) continue;
        ApplyRule(text, rule, width);
        changed = true;
    }
    if (changed) text.replace(kDone, QLatin1Char('('));
    return text;
}

QStringList SplitScript(const QByteArray& script, const TScriptWidths& widths, std::span<const TWidthRule> rules,
                        const QByteArray& legacyEncoding) {
    QStringList statements;
    for (qsizetype pos = 0; pos < script.size(); ++pos) {
        const char c = script[pos];
        if (c == '#' || c == '-' || c == '/') {
            const qsizetype cr = script.indexOf('\r', pos);
            if (cr < 0) break;
            pos = cr;
            continue;
        }
        if (!IsAsciiLetter(c)) continue;
        const qsizetype end = StatementEnd(script, pos);
        // No later start can find an end either.
        if (end < 0) break;
        statements.append(AdaptWidths(Decode(script.mid(pos, end - pos), legacyEncoding), widths, rules));
        pos = end;
    }
    return statements;
}

QByteArray LegacyScriptEncoding() {
    return GetLanguageName().startsWith(QLatin1String("CHINESE")) ? QByteArrayLiteral("GB18030")
                                                                  : QByteArrayLiteral("windows-1252");
}
