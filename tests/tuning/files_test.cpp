// The experiment files: the table writer, the gain-table reader and where the files go.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tuning/data_reader.h"
#include "tuning/data_saver.h"
#include "tuning/experiment_path.h"
#include "tuning_test_support.h"

using tuningtest::readText;
using tuningtest::ScratchFolder;
using tuningtest::writeText;

namespace {

// The two-row table shared by several tests. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value.
dataSaver lifeTable() {
    dataSaver ds("geneticData", {"lifetime", "fitness"});
    const float a[] = {3.5f, 0.52f};
    const float b[] = {20.0f, 0.61f};
    EXPECT_TRUE(ds.addLine(a));
    EXPECT_TRUE(ds.addLine(b));
    return ds;
}

} // namespace

TEST(DataSaver, TwoRowsGiveAHeaderAndTwoLinesEachFieldFollowedByTheSeparator) {
    ScratchFolder dir;
    const dataSaver ds = lifeTable();
    std::string written;
    // The last argument receives the full path of the file, with the extension added; the null
    // before it declines the error text.
    ASSERT_TRUE(ds.saveOnFile(dir.str(), nullptr, &written));
    EXPECT_EQ(written, (dir.path() / "geneticData.csv").string());
    // Whole numbers are written without a decimal point, so 20.0 becomes "20", and the separator
    // also follows the last field of each line.
    EXPECT_EQ(readText(written), "lifetime, fitness, \n3.5, 0.52, \n20, 0.61, \n");
}

TEST(DataSaver, SavingAgainReplacesTheFileWithEveryRowSoFar) {
    ScratchFolder dir;
    dataSaver ds = lifeTable();
    ASSERT_TRUE(ds.saveOnFile(dir.str()));
    const float c[] = {40.0f, 0.7f};
    ds.addLine(c);
    // The second save rewrites the file from the table in memory. Appending would have repeated
    // the header and the first two rows.
    ASSERT_TRUE(ds.saveOnFile(dir.str()));
    EXPECT_EQ(readText(dir.path() / "geneticData.csv"),
              "lifetime, fitness, \n3.5, 0.52, \n20, 0.61, \n40, 0.7, \n");
    EXPECT_EQ(ds.counter, 3);
}

// The two wrong lengths are treated differently: a short row is filled up, a long one is rejected
// whole and not cut, so the counter stays at 1.
TEST(DataSaver, ShortRowsArePaddedWithZerosLongRowsAndAFullTableAreRefused) {
    dataSaver ds("t", {"a", "b", "c"});
    const float one[] = {1.5f};
    const float four[] = {1, 2, 3, 4};
    EXPECT_TRUE(ds.addLine(one));
    EXPECT_FALSE(ds.addLine(four));
    EXPECT_EQ(ds.counter, 1);
    EXPECT_EQ(ds.text(), "a, b, c, \n1.5, 0, 0, \n");

    dataSaver big("big", {"x"});
    // Fills the table to its limit; each row holds its own index, so the check at the end can tell
    // which row is last.
    for (int k = 0; k < dataSaver::maxRows; ++k) {
        const float v[] = {static_cast<float>(k)};
        ASSERT_TRUE(big.addLine(v));
    }
    const float more[] = {1.0f};
    EXPECT_FALSE(big.addLine(more));
    EXPECT_EQ(big.counter, dataSaver::maxRows);
    // The refused row must not have overwritten the last one, which still holds its own index and
    // not 1.
    EXPECT_EQ(big.value(dataSaver::maxRows - 1, 0), static_cast<float>(dataSaver::maxRows - 1));
}

TEST(DataSaver, FolderPartsJoinedByBackslashBecomeFoldersBelowTheDesktop) {
    ScratchFolder dir;
    dataSaver ds("GA\\Stat3.gen 2.fit #0.61#", {"fitness"});
    const float row[] = {0.61f};
    ds.addLine(row);
    ASSERT_TRUE(ds.saveOnFile(dir.str()));
    // The extension is added to the name, not swapped in: replacing it would drop everything after
    // the last dot, here the "61#" of the fitness.
    EXPECT_EQ(readText(dir.path() / "GA" / "Stat3.gen 2.fit #0.61#.csv"), "fitness, \n0.61, \n");
}

TEST(DataSaver, NamesThatLeaveTheDesktopFolderAreRefused) {
    ScratchFolder dir;
    using namespace std::string_literals;
    // A NUL byte ends the name where the system reads it: "..\0/x" passes as a part "..\0"
    // but opens "..".
    for (const std::string& name :
         {""s, "..\\outside"s, "a/../../outside"s, "folder\\"s, "..\0/outside"s, "GA\\..\0"s}) {
        // The names carry the `s` suffix so that their length includes an embedded NUL; a plain C
        // string would end there and test another name. The cases cover an empty name, a climb at
        // the start or in the middle, and a name that ends in a separator.
        dataSaver ds(name, {"x"});
        std::string error;
        EXPECT_FALSE(ds.saveOnFile(dir.str(), &error)) << name;
        EXPECT_NE(error.find("below the desktop folder"), std::string::npos) << name;
        EXPECT_EQ(error.find('\0'), std::string::npos) << "the NUL byte is shown escaped";
    }
    // A refused save must leave nothing behind, not even a folder made on the way.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // A leading separator (an empty folder joined in front) still names a file below it.
    EXPECT_EQ(experimentFilePath("/d", "\\x"), std::filesystem::path("/d/x.csv"));
}

TEST(DataReader, ATwoRowFileFromTheWriterReadsBackItsRows) {
    ScratchFolder dir;
    const dataSaver ds = lifeTable();
    ASSERT_TRUE(ds.saveOnFile(dir.str()));
    // The reader takes the same extensionless name as the writer, so the two agree on where the
    // file is.
    const dataReader::Result r = dataReader::readFile(dir.str(), "geneticData");
    ASSERT_TRUE(r.found()) << r.error;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0], (std::vector<float>{3.5f, 0.52f}));
    EXPECT_EQ(r.rows[1], (std::vector<float>{20.0f, 0.61f}));
}

TEST(DataReader, EveryFiniteWrittenFloatReadsBackToTheSameValue) {
    ScratchFolder dir;
    // Picks the ends of the range: both zeros, the largest finite values of either sign and the
    // smallest denormal, along with ordinary gains that need many digits.
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       1e-7f,
                                       6.129676e-5f,
                                       0.7635331f,
                                       1234567.9f,
                                       3e30f,
                                       -2.5e-12f,
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min()};
    std::vector<std::string> names(values.size(), "v");
    dataSaver ds("all", names);
    ds.addLine(values);
    // The same row again fills the place of the row of changes; only the first row is checked.
    ds.addLine(values);
    ASSERT_TRUE(ds.saveOnFile(dir.str()));
    const dataReader::Result r = dataReader::readFile(dir.str(), "all");
    ASSERT_TRUE(r.found()) << r.error;
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(r.rows[0][i], values[i]) << i;
        // Needed besides the equality because -0.0 == 0.0 is true: a lost sign would go unnoticed.
        EXPECT_EQ(std::signbit(r.rows[0][i]), std::signbit(values[i])) << i;
    }
}

TEST(DataReader, NonFiniteValuesAreWrittenButNoGainCanBeReadFromThem) {
    const float values[] = {1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // Starts at 1 because values[0] is the good number for the first field, so the error has to
    // name field 2.
    for (std::size_t i = 1; i < std::size(values); ++i) {
        dataSaver ds("f", {"a", "b"});
        const float row[] = {values[0], values[i]};
        ds.addLine(row);
        const char* written[] = {"", "NaN", "Infinity", "-Infinity"};
        // Writing does not reject these values, so the table still shows what happened; the
        // refusal comes on reading.
        EXPECT_EQ(ds.text(), std::string("a, b, \n1, ") + written[i] + ", \n");
        const auto back = dataReader::readText(ds.text(), "f");
        EXPECT_FALSE(back.found()) << written[i];
        EXPECT_EQ(back.error,
                  std::string("\"f\", line 2: field 2 (\"") + written[i] + "\") is not a finite number");
    }
    // Nor from a row of changes, nor in any of the spellings a hand might use.
    for (const char* text :
         {"h\n1, 2, \n1, nan, \n", "h\n1, inf, \n", "h\n1, -INF, \n", "h\n1, +Infinity, \n"})
        EXPECT_FALSE(dataReader::readText(text, "f").found()) << text;
}

TEST(DataReader, OnlyTheFirstTwoRowsCountAndAHeaderAndOneRowGiveOneRow) {
    const auto three = dataReader::readText("a, b, \n1, 2, \n3, 4, \n5, 6, \n", "f");
    ASSERT_TRUE(three.found());
    EXPECT_EQ(three.rows.size(), 2u);
    EXPECT_EQ(three.rows[1], (std::vector<float>{3, 4}));

    // A statistics file of the genetic algorithm: the header and one row.
    const auto one = dataReader::readText("fitness, Attr2, \n0.61, 0.25, \n", "f");
    ASSERT_TRUE(one.found());
    ASSERT_EQ(one.rows.size(), 1u);
    // One row is a valid table. Callers that need the changes have to ask for them with
    // hasChanges().
    EXPECT_FALSE(one.hasChanges());
    EXPECT_EQ(one.rows[0], (std::vector<float>{0.61f, 0.25f}));
}

TEST(DataReader, HandWrittenVariantsAreAccepted) {
    struct Case {
        const char* text;
        std::vector<float> row0;
        std::vector<float> row1;
    };
    // An empty row1 means that no second row is expected, so the loop checks the row count instead
    // of reading rows[1].
    const Case cases[] = {
        {"h\r\n1, 2, \r\n3, 4, \r\n", {1, 2}, {3, 4}}, // written on another host
        {"h\n  1,\t2,\n+3 , 4 ,\n", {1, 2}, {3, 4}},   // blanks around the numbers
        {"h\n1, 2\n3, 4\n", {1, 2}, {3, 4}},           // no trailing separator: the last value counts
        {"h\n1, 2, \n3, 4, 5, 6, \n", {1, 2}, {3, 4}}, // a longer second row is cut to the first
        {"h\n1E-05, -3.4028235E+38, \n0, 0, \n\n", {1e-5f, -std::numeric_limits<float>::max()}, {0, 0}},
        {"h\n1, 2, \n", {1, 2}, {}},      // no row of changes
        {"h\n1, 2, \n   \n", {1, 2}, {}}, // a blank third line is none either
    };
    for (const Case& c : cases) {
        const auto r = dataReader::readText(c.text, "f");
        ASSERT_TRUE(r.found()) << c.text << r.error;
        EXPECT_EQ(r.rows[0], c.row0) << c.text;
        if (c.row1.empty())
            EXPECT_EQ(r.rows.size(), 1u) << c.text;
        else
            EXPECT_EQ(r.rows[1], c.row1) << c.text;
    }
}

TEST(DataReader, DamagedFilesNameTheFileAndTheLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Only an empty piece after the last separator of the first row is dropped, so "1, , 3, "
    // fails at field 2. The second row must fill the first one's 3 fields: "4, 5, " splits into 4,
    // 5 and an empty third, reported as field 3, while "4, " splits into only two pieces, reported
    // as too few fields.
    const Case cases[] = {
        {"", "line 1"},
        {"only a header, \n", "line 2"},
        {"h\n, \n", "line 2"},
        {"h\n1, x, \n3, 4, \n", "line 2: field 2 (\"x\")"},
        {"h\n1, 2, \n3, 4e, \n", "line 3: field 2"},
        {"h\n1, 2, 3, \n4, 5, \n", "line 3: field 3 (\"\")"},
        {"h\n1, 2, 3, \n4, \n", "line 3: the row has 2 fields, 3 are needed"},
        {"h\n\n1, 2, \n", "line 2: the row holds no values"},
        {"h\n1, , 3, \n4, 5, 6, \n", "line 2: field 2 (\"\")"},
        {"h\n1; 2; \n", "line 2: field 1"},
    };
    for (const Case& c : cases) {
        const auto r = dataReader::readText(c.text, "/d/gains.csv");
        EXPECT_EQ(r.outcome, dataReader::Outcome::Unreadable) << c.text;
        EXPECT_TRUE(r.rows.empty()) << c.text;
        EXPECT_NE(r.error.find("\"/d/gains.csv\", " + std::string(c.where)), std::string::npos)
            << c.text << " -> " << r.error;
    }
}

TEST(DataReader, AMissingFileIsNoTableAndNoError) {
    ScratchFolder dir;
    const auto r = dataReader::readFile(dir.str(), "GA\\nothing");
    EXPECT_EQ(r.outcome, dataReader::Outcome::Missing);
    EXPECT_TRUE(r.rows.empty());
    // The path is filled in even though nothing was found, so that a message can say where the
    // reader looked.
    EXPECT_EQ(r.path, (dir.path() / "GA" / "nothing.csv").string());

    // Writing a file inside it makes "folder.csv" a directory. A directory of the right name
    // counts as missing, not as damaged.
    writeText(dir.path() / "folder.csv" / "x", "");
    EXPECT_EQ(dataReader::readFile(dir.str(), "folder").outcome, dataReader::Outcome::Missing);
    // A name that leaves the desktop folder is an error, unlike a file that is simply absent.
    EXPECT_EQ(dataReader::readFile(dir.str(), "..\\up").outcome, dataReader::Outcome::Unreadable);
}
