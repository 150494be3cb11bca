#pragma once
// The optional resource library: a translation of strings and dialog templates, loaded
// from the file "Lang.dll" in the program's own folder when it is present.
//
// Its form here is a UTF-8 JSON document (the name is kept so that the program looks for
// the same file):
//   { "format": "ombrel-resources", "version": 1,
//     "strings": { "464": "GPS nicht verbunden", ... },
//     "dialogs": { "2030": { "caption": "GNSS", "cx": 156, "cy": 177,
//                            "controls": [ { "type": "static", "id": -1, "text": "...",
//                                            "x": 5, "y": 8, "cx": 60, "cy": 10 }, ... ] } } }
// A template in the library replaces the program's template of the same number as a
// whole. A file that is not such a document is reported and not used (the program's own
// resources stay in force), as a missing library is.
#include <filesystem>
#include <string>

#include "resources/DialogTemplate.h"

namespace resources {

bool LoadResourceLibrary(const std::filesystem::path& file, std::string* error);
// "Lang.dll" in the folder of the running program; false (and no error) when absent.
bool LoadResourceLibraryBesideProgram(std::string* error);
// Loads a library from its text (what LoadResourceLibrary reads from the file).
bool LoadResourceLibraryText(const std::string& text, std::string* error);
// Checks a library's text without loading it.
bool CheckResourceLibraryText(const std::string& text, std::string* error);
void FreeResourceLibrary();
bool ResourceLibraryLoaded();
std::filesystem::path ProgramFolder();

// The JSON forms, also used by tools and tests that write a library.
std::string DialogTemplateToJson(const DialogTemplate& dialog);

}  // namespace resources
