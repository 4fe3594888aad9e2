#pragma once

#include <ostream>
#include <string>

// The support commands "farm save to-json FILE" and "farm save from-json JSON FILE". Each
// returns the process exit status: 0 on success; otherwise non-zero with a message on `err` that
// names the file and what is wrong.
namespace save {

// Prints the save file FILE as JSON in the fixtures' shape on `out`.
int SaveToJsonCommand(const std::string& file, std::ostream& out, std::ostream& err);

// Writes the save file FILE for the record in the JSON file JSON, replacing FILE atomically (an
// error leaves an existing FILE as it was). FILE must be a regular file or not exist yet.
int SaveFromJsonCommand(const std::string& jsonFile, const std::string& saveFile, std::ostream& err);

} // namespace save
