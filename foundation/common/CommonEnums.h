#pragma once
// Small enumerations shared by the document editors, the data module and posting.

// The command with which a document editor is opened.
enum class CMD {
    cmdNONE,  // show the last document
    cmdADD,   // start a new one
    cmdEDIT,  // load one and edit it unless it is posted
    cmdVIEW,  // load one for viewing
};

// State of a document editor.
enum class TEditStatus {
    desEdit,  // editing a stored document
    desAdd,   // entering a new one
    desBrow,  // viewing
};

// Costing method of a warehouse position.
enum class TPriceMode {
    pmFIFO,  // first in, first out
    pmLIFO,  // last in, first out
    pmWA,    // weighted average
    pmMWA,   // moving weighted average
    pmPP,    // planned price
};

// Whether the warehouse, department and staff lists are limited to what the operator may see.
enum class TFilter {
    fFilter,
    fNoFilter,
};
