#pragma once
// The writers of the three log formats, one file each; the format table points at them.
#include "logging/log_writer.h"

extern const LogWriter kCsvWriter;
extern const LogWriter kKmlTrackWriter;
extern const LogWriter kGpxWaypointWriter;

// The namespaces that the KML 2.0 and GPX 1.1 standards define.
constexpr const char* kKmlNamespace = "http://earth.google.com/kml/2.0";
constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/1";
constexpr const char* kGpxSchemaLocation = "http://www.topografix.com/GPX/1/1/gpx.xsd";
constexpr const char* kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
