// The table of log formats: its rows as the save dialog offers them, and the file names
// that choose each row.
#include "logging/log_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(LogFormatTest, OneRowPerFormatInTheDialogsOrder) {
    struct Row {
        LogFormat format;
        const char* extension;
        const char* description;
        const char* pattern;
    };
    const Row rows[] = {
        {LogFormat::Csv, "csv", "CSV Format", "*.csv"},
        {LogFormat::Kml, "kml", "Google Earth Format", "*.kml"},
        {LogFormat::Gpx, "gpx", "GPX Format", "*.gpx"},
    };
    ASSERT_EQ(logFormatTable().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.description);
        const LogFormatRow& entry = logFormatTable()[i];
        EXPECT_EQ(entry.format, row.format);
        EXPECT_EQ(entry.extension, row.extension);
        EXPECT_EQ(entry.filterDescription, row.description);
        EXPECT_EQ(entry.filterPattern, row.pattern);
    }
}

// Every row's extension, in any case, chooses that row: a name the save dialog gives
// comes back to the format the user picked.
TEST(LogFormatTest, EveryExtensionChoosesItsOwnRow) {
    for (const LogFormatRow& row : logFormatTable()) {
        const std::string extension(row.extension);
        std::string upperCase = extension;
        for (char& c : upperCase) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        std::string mixedCase = extension;
        mixedCase[1] = upperCase[1];
        for (const std::string& name :
             {"/home/u/Documents/ONDIV 20081231 235959." + extension, "drive." + upperCase,
              "drive." + mixedCase, "/home/u/drive" + extension, extension}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(classifyLogFormat(name), row.format);
        }
    }
}

TEST(LogFormatTest, AnyOtherNameIsCsv) {
    struct Row {
        const char* legend;
        const char* path;
    };
    const Row rows[] = {
        {"a text file", "/home/u/drive.txt"},
        {"no extension", "/home/u/ONDIV 20081231 235959"},
        {"the last three characters decide", "/home/u/drive.kmlx"},
        {"kmz is not kml", "/home/u/drive.kmz"},
        {"shorter than an extension", "ml"},
        {"empty", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(classifyLogFormat(row.path), LogFormat::Csv);
    }
}

}  // namespace
