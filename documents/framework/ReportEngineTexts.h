#pragma once
// The report engine's own texts (messages, preview and designer captions, function
// descriptions) come from the language files: the shell calls this once at start-up.
// A key the language file lacks shows the engine's built-in text.

void InitReportEngineTexts();
