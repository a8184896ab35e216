#pragma once
// The stored documents of a kind in entry order: by operation date (OperatDate), documents of
// one date by number, documents without a date first. A read starts at one end of the order or
// at a document's place and walks the header table's OperatDate key (which carries the number
// as the table's primary key) for the few entries it needs, so it costs the same however many
// documents are stored: nothing is counted and no place is found by skipping the ones before.
// The order holds only the documents the signed-in operator may read (VoucherReadCondition).

#include "foundation/common/VoucherType.h"

#include <QString>

#include <optional>

class TDM;

// A document's place in the entry order.
struct TVoucherPlace {
    QString VoucherNO;
    QString OperatDate;  // as the server writes it
    bool NoDate = false;  // OperatDate is NULL
};

// The way a read goes through the entry order.
enum class TPlaceDirection { Forward, Backward };

// What a read found: the document, and whether another one lies beyond it the way the read went.
struct TVoucherPlaceRead {
    std::optional<TVoucherPlace> Found;
    bool More = false;
};

// The document ASkip places on from where the read starts: the start of the order going
// forward, its end going backward, or, with AFrom, the document after (before) AFrom's place,
// AFrom's own place when AIncludeFrom. AFrom need not be stored any more: its place in the order
// stays where it was. Database errors propagate.
TVoucherPlaceRead ReadVoucherPlace(TDM& dm, TVoucherType AVoucherType, TPlaceDirection ADirection,
                                   const std::optional<TVoucherPlace>& AFrom = std::nullopt, int ASkip = 0,
                                   bool AIncludeFrom = false);
