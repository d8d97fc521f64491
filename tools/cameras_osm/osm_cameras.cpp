#include "cameras_osm/osm_cameras.h"

#include <cstdio>
#include <exception>
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/relation.hpp>
#include <osmium/visitor.hpp>
#include <string_view>
#include <unordered_map>

#include "cameras_osm/camera_kinds.h"

namespace {

// Fewer unusual texts than this are listed one by one in the report.
constexpr std::size_t kMostUnusualValuesListed = 20;

struct Device {
    CameraKind kind = CameraKind::NotACamera;
    Maxspeed maxspeed;
    bool seen = false;
};

using Devices = std::unordered_map<std::int64_t, Device>;

std::string_view tagOf(const osmium::TagList& tags, const char* key) {
    const char* value = tags.get_value_by_key(key);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

void noteReading(ConversionReport& report, const Maxspeed& maxspeed, std::string_view text) {
    ++report.limitReadings[maxspeed.kind];
    if (maxspeed.kind == MaxspeedKind::Unreadable || maxspeed.kind == MaxspeedKind::Several) {
        if (report.unusualValues.size() < kMostUnusualValuesListed ||
            report.unusualValues.count(std::string(text)) != 0) {
            ++report.unusualValues[std::string(text)];
        }
    }
}

class RelationPass : public osmium::handler::Handler {
  public:
    RelationPass(Devices& devices, ConversionReport& report) : devices_(devices), report_(report) {}

    void relation(const osmium::Relation& relation) {
        const osmium::TagList& tags = relation.tags();
        if (tagOf(tags, "type") != "enforcement") {
            return;
        }
        const CameraKind kind = kindOfEnforcement(tagOf(tags, "enforcement"));
        if (kind == CameraKind::NotACamera) {
            return;
        }
        ++report_.enforcementRelations;
        const Maxspeed maxspeed = parseMaxspeed(tagOf(tags, "maxspeed"));
        bool anyDevice = false;
        for (const osmium::RelationMember& member : relation.members()) {
            if (member.type() != osmium::item_type::node ||
                std::string_view(member.role()) != "device") {
                continue;
            }
            anyDevice = true;
            // A node named by two relations keeps the first one's kind and limit.
            if (devices_.emplace(member.ref(), Device{kind, maxspeed, false}).second) {
                ++report_.devicesNamed;
            }
        }
        if (!anyDevice) {
            ++report_.relationsWithoutDevice;
        }
    }

  private:
    Devices& devices_;
    ConversionReport& report_;
};

class NodePass : public osmium::handler::Handler {
  public:
    NodePass(Devices& devices, bool outputInMph, std::ostream& out, ConversionReport& report)
        : devices_(devices), outputInMph_(outputInMph), out_(out), report_(report) {}

    void node(const osmium::Node& node) {
        const osmium::TagList& tags = node.tags();
        CameraKind kind = kindOfNode(tagOf(tags, "highway"));
        const std::string_view ownText = tagOf(tags, "maxspeed");
        Maxspeed maxspeed = parseMaxspeed(ownText);
        std::string_view readingText = ownText;
        if (kind == CameraKind::Speed) {
            ++report_.speedCameraNodes;
        }
        const auto device = devices_.find(node.id());
        if (device != devices_.end()) {
            device->second.seen = true;
            // The relation says what the camera enforces; the node's own limit, when it
            // has a readable one, is the more precise.
            kind = device->second.kind;
            if (maxspeed.kind != MaxspeedKind::Limit) {
                maxspeed = device->second.maxspeed;
                readingText = "(the relation's)";
            }
        }
        if (kind == CameraKind::NotACamera) {
            return;
        }
        if (!node.location().valid()) {
            ++report_.droppedNoLocation;
            return;
        }
        noteReading(report_, maxspeed, readingText);
        writeCamera(node, kind, limitInUnits(maxspeed, outputInMph_));
    }

  private:
    void writeCamera(const osmium::Node& node, CameraKind kind, int limit) {
        char line[128];
        std::snprintf(line, sizeof line, "%.7f,%.7f,\"%s:%lld@%d\"\r\n", node.location().lon(),
                      node.location().lat(), cameraTypeText(kind),
                      static_cast<long long>(node.id()), limit);
        out_ << line;
        ++report_.written;
        ++report_.writtenByType[static_cast<int>(kind) - 1];
    }

    Devices& devices_;
    bool outputInMph_;
    std::ostream& out_;
    ConversionReport& report_;
};

}  // namespace

bool convertExtract(const std::string& inputPath, bool outputInMph, std::ostream& out,
                    ConversionReport& report, std::string& error) {
    try {
        Devices devices;
        {
            RelationPass relations(devices, report);
            osmium::io::Reader reader(inputPath, osmium::osm_entity_bits::relation);
            osmium::apply(reader, relations);
            reader.close();
        }
        out << "longitude,latitude,name\r\n";
        {
            NodePass nodes(devices, outputInMph, out, report);
            osmium::io::Reader reader(inputPath, osmium::osm_entity_bits::node);
            osmium::apply(reader, nodes);
            reader.close();
        }
        for (const auto& [id, device] : devices) {
            report.droppedDeviceMissing += device.seen ? 0 : 1;
        }
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

void printReport(const ConversionReport& report, std::ostream& out) {
    out << "Found: " << report.speedCameraNodes << " speed camera nodes, "
        << report.enforcementRelations << " enforcement relations naming " << report.devicesNamed
        << " device nodes\n";
    out << "Written: " << report.written << " (GATSO " << report.writtenByType[0] << ", REDLIGHT "
        << report.writtenByType[1] << ", SPECS " << report.writtenByType[2] << ")\n";
    out << "Dropped: " << report.droppedDeviceMissing << " device nodes not in the extract, "
        << report.droppedNoLocation << " nodes without a position, "
        << report.relationsWithoutDevice << " enforcement relations without a device\n";
    out << "Limits:";
    for (const auto& [kind, count] : report.limitReadings) {
        out << " " << count << " " << maxspeedKindName(kind) << ";";
    }
    out << "\n";
    for (const auto& [text, count] : report.unusualValues) {
        out << "  maxspeed=" << text << ": " << count << "\n";
    }
}
