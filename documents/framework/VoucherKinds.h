#pragma once
// Small helpers of the document commands: a kind among a list of kinds, and a language text
// by key.

#include "foundation/common/VoucherType.h"
#include "foundation/language/Language.h"

#include <initializer_list>

inline bool VoucherKindIn(TVoucherType AType, std::initializer_list<TVoucherType> AKinds) {
    for (TVoucherType v : AKinds)
        if (v == AType) return true;
    return false;
}

inline QString LangText(const char* AKey) { return GetLangString(QString::fromLatin1(AKey)); }
