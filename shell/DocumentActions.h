#pragma once
// The main window's document entries: a kind's menu action is offered while an editor of that
// kind is registered with the document opener; it opens (or brings forward) the editor with a
// new document when the workstation's switch bAutoNewVoucher is on, else with the newest one.
// The list of each kind's stored documents is offered always; it opens a new window each time.

void RegisterDocumentActions();
