#pragma once
// The report engine's own texts (messages, preview and designer captions, function
// descriptions) come from the language files: the shell calls this once at start-up.
// A key the language file lacks shows the engine's built-in text. It also gives the exports
// the interface's code page and keeps the mail export's entries in stock.ini.

void InitReportEngineTexts();
