#pragma once
// The formats of the interval log: one row per format with what chooses it (the end of
// the file name) and what the save dialog calls it. What a file in each format holds is
// built by the format's writer (logging/log_writer.h). The file name's classification, the
// save dialog's filters and the log session all read this table, so a new format is its
// value here, its row (log_format.cpp) and its writer.
#include <cstdint>
#include <span>
#include <string_view>

enum class LogFormat : int32_t { Csv = 0, Kml = 1, Gpx = 2 };

struct LogWriter;

struct LogFormatRow {
    LogFormat format;
    std::string_view extension;          // "kml": a file name ending in it, in any case
    std::string_view filterDescription;  // the save dialog's filter: "Google Earth Format"
    std::string_view filterPattern;      // "*.kml"
    const LogWriter* writer;             // what a record in this format is
};

// Every format, in the order of its value, as the save dialog offers them.
std::span<const LogFormatRow> logFormatTable();

// The row of `format`.
const LogFormatRow& logFormatRow(LogFormat format);

// The last three characters, without regard to case: "KML" gives Kml, "GPX" gives Gpx,
// anything else (and a name shorter than three characters) Csv.
LogFormat classifyLogFormat(std::string_view path);
