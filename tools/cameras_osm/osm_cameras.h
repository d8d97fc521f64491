#pragma once
// Reads an OpenStreetMap extract (.osm.pbf, .osm, .osm.bz2, .osm.gz) and writes the
// speed and red-light cameras it holds as a camera file. The extract is streamed twice,
// relations first, then nodes, so memory grows with the number of cameras, not with the
// size of the extract.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "cameras_osm/maxspeed.h"

struct ConversionReport {
    std::int64_t speedCameraNodes = 0;      // highway=speed_camera
    std::int64_t enforcementRelations = 0;  // speed, red-light and average-speed ones
    std::int64_t devicesNamed = 0;          // device nodes those relations name
    std::int64_t written = 0;
    std::int64_t droppedDeviceMissing = 0;  // a device node that is not in the extract
    std::int64_t droppedNoLocation = 0;     // a node without a valid position
    std::int64_t relationsWithoutDevice = 0;
    std::int64_t writtenByType[3] = {0, 0, 0};  // GATSO, REDLIGHT, SPECS
    std::map<MaxspeedKind, std::int64_t> limitReadings;
    std::map<std::string, std::int64_t> unusualValues;  // maxspeed texts kept as 0, counted
};

// Writes the camera file to `out`. False with `error` set when the extract cannot be read
// (missing, truncated, not OSM data).
bool convertExtract(const std::string& inputPath, bool outputInMph, std::ostream& out,
                    ConversionReport& report, std::string& error);

void printReport(const ConversionReport& report, std::ostream& out);
