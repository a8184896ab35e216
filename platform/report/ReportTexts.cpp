/*
 * Holds one lookup for the whole engine and answers each text through it, or with the caller's
 * fallback while it is empty.
 */
#include "platform/report/ReportTexts.h"

namespace tarvik::report {

namespace {
TextLookup& CurrentLookup()
{
    static TextLookup lookup;
    return lookup;
}
} // namespace

void SetTextLookup(TextLookup lookup) { CurrentLookup() = std::move(lookup); }

QString Text(const QString& key, const QString& fallback)
{
    const TextLookup& lookup = CurrentLookup();
    return lookup ? lookup(key, fallback) : fallback;
}

} // namespace tarvik::report
