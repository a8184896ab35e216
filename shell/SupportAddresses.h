#pragma once
// Where the operator reaches the maker's support: the language texts "tempqq", "tempskype"
// and "homepage" when a translation fills them, else the built-in addresses.

#include <QString>

enum class TSupportKind { Chat, Skype, HomePage, Mail, ChangeLog };

QString SupportAddress(TSupportKind AKind);
