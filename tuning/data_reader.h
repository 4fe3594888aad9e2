#pragma once
// Reads the gain table of an experiment file: the header line is skipped, the next line is
// row 0 (a gain vector, or a statistics row) and the line after it, when there is one, row 1
// (one change or spread per gain). Further lines are ignored.
#include <span>
#include <string>
#include <string_view>
#include <vector>

class dataReader {
public:
    enum class Outcome {
        Read,       ///< `rows` holds one or two rows
        Missing,    ///< no such file
        Unreadable, ///< the file is there but is not a table of numbers; `error` says where
    };
    struct Result {
        Outcome outcome = Outcome::Missing;
        /// Row 0, and row 1 when the file has a third line; both have the same length.
        std::vector<std::vector<float>> rows;
        /// The header's column names (blanks trimmed, the trailing empty field dropped).
        std::vector<std::string> columns;
        /// The file that was looked for.
        std::string path;
        /// For Unreadable: the file and the line (1-based) that could not be read.
        std::string error;

        bool found() const { return outcome == Outcome::Read; }
        bool hasChanges() const { return rows.size() >= 2; }
        /// The gain vector of row 0. A statistics file of the genetic algorithm (its first
        /// column is "fitness") holds its fitness before the genes; they are taken after it.
        std::span<const float> gains() const;
    };

    /// Reads desktop/<filename>.csv ('\' joins folder parts). The number of values is the
    /// number of fields of row 0; its trailing empty field (after the last ", ") is dropped.
    static Result readFile(const std::string& desktop, const std::string& filename);
    /// The same from the text of a file; `path` only names it in errors.
    static Result readText(const std::string& text, const std::string& path);
    /// A number as the experiment files write it ("0.61", " 1E-05", "-Infinity"); blanks
    /// around it are accepted. False for anything else. readText takes finite values only:
    /// no gain, change or spread can be infinite or not a number.
    static bool parseNumber(std::string_view field, float& out);
};
