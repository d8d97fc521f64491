/*
 * Works out which satellite system a talker, system id or satellite number stands for, and gives
 * each system its display name and letter. The functions keep no state; the talker lookups share
 * one constant table. For a satellite in a GSV group, systemOfSatellite combines the group's
 * system with the number ranges, and usedListOf then tells under which system its use is listed.
 */
#include "nav/satellite_system.h"

namespace {

// One table row. Each name must have two characters, because isKnownTalker indexes both without
// checking the length.
struct Talker {
    std::string_view name;
    SatelliteSystem system;
};

// BD is the talker older BeiDou receivers use where newer ones say GB, QZ the older QZSS
// talker; one receiver family sends its BeiDou satellites as "$PQGSV", and a marine
// unit that mixes its own sensors in says IN (integrated navigation) for a combined fix.
constexpr Talker kTalkers[] = {
    {"GP", SatelliteSystem::Gps},     {"GN", SatelliteSystem::Unknown},
    {"GL", SatelliteSystem::Glonass}, {"GA", SatelliteSystem::Galileo},
    {"GB", SatelliteSystem::BeiDou},  {"BD", SatelliteSystem::BeiDou},
    {"GQ", SatelliteSystem::Qzss},    {"GI", SatelliteSystem::NavIc},
    {"QZ", SatelliteSystem::Qzss},    {"PQ", SatelliteSystem::BeiDou},
    {"IN", SatelliteSystem::Unknown},
};

}  // namespace

// Separates listed talkers from unlisted ones, which systemOfTalker cannot do: it returns Unknown
// for GN and IN as well as for a talker it does not find.
bool isKnownTalker(char first, char second) {
    for (const Talker& talker : kTalkers) {
        if (talker.name[0] == first && talker.name[1] == second) {
            return true;
        }
    }
    return false;
}

// Compares the whole text, so a longer or shorter string such as "GPS" or "G" matches no row.
SatelliteSystem systemOfTalker(std::string_view talker) {
    for (const Talker& known : kTalkers) {
        if (known.name == talker) {
            return known.system;
        }
    }
    return SatelliteSystem::Unknown;
}

SatelliteSystem systemOfSystemId(int32_t id) {
    switch (id) {
        case 1:
            return SatelliteSystem::Gps;
        case 2:
            return SatelliteSystem::Glonass;
        case 3:
            return SatelliteSystem::Galileo;
        case 4:
            return SatelliteSystem::BeiDou;
        case 5:
            return SatelliteSystem::Qzss;
        case 6:
            return SatelliteSystem::NavIc;
        default:
            return SatelliteSystem::Unknown;
    }
}

// The ranges are inclusive and do not overlap, so their order is free. Numbers in the gaps, such
// as 0 or 97 to 119, give Unknown. No range yields Galileo or NavIc; those must come from the
// talker or system id.
SatelliteSystem systemOfNumber(int32_t prn) {
    if (prn >= 1 && prn <= 32) {
        return SatelliteSystem::Gps;
    }
    if (prn >= 33 && prn <= 64) {
        return SatelliteSystem::Sbas;
    }
    if (prn >= 65 && prn <= 96) {
        return SatelliteSystem::Glonass;
    }
    if (prn >= 120 && prn <= 158) {
        return SatelliteSystem::Sbas;
    }
    if (prn >= 193 && prn <= 202) {
        return SatelliteSystem::Qzss;
    }
    if (prn >= 401 && prn <= 463) {
        return SatelliteSystem::BeiDou;
    }
    return SatelliteSystem::Unknown;
}

SatelliteSystem systemOfSatellite(SatelliteSystem group, int32_t prn) {
    // A specific group wins over the number: 5 in a Glonass group stays Glonass, although
    // systemOfNumber would call it Gps.
    if (group != SatelliteSystem::Gps && group != SatelliteSystem::Unknown) {
        return group;
    }
    const SatelliteSystem byNumber = systemOfNumber(prn);
    // In a Gps group, 40 becomes Sbas and 195 Qzss, while 300 lies in no range and stays Gps. In
    // an Unknown group 300 stays Unknown.
    return byNumber == SatelliteSystem::Unknown ? group : byNumber;
}

// No satellite is looked up under Sbas itself, so used SBAS numbers have to be stored under Gps to
// be found.
SatelliteSystem usedListOf(SatelliteSystem system) {
    return system == SatelliteSystem::Sbas ? SatelliteSystem::Gps : system;
}

std::string_view systemName(SatelliteSystem system) {
    // Without a default label, compilers can warn when a new enumerator has no case here. The
    // return after the switch serves Unknown and any value outside the enumeration.
    switch (system) {
        case SatelliteSystem::Gps:
            return "GPS";
        case SatelliteSystem::Sbas:
            return "SBAS";
        case SatelliteSystem::Glonass:
            return "GLONASS";
        case SatelliteSystem::Galileo:
            return "Galileo";
        case SatelliteSystem::BeiDou:
            return "BeiDou";
        case SatelliteSystem::Qzss:
            return "QZSS";
        case SatelliteSystem::NavIc:
            return "NavIC";
        case SatelliteSystem::Unknown:
            break;
    }
    return "unknown";
}

char systemLetter(SatelliteSystem system) {
    // Keep the cases in step with systemName when a system is added; one that is forgotten shows
    // as a blank.
    switch (system) {
        case SatelliteSystem::Gps:
            return 'G';
        case SatelliteSystem::Sbas:
            return 'S';
        case SatelliteSystem::Glonass:
            return 'R';
        case SatelliteSystem::Galileo:
            return 'E';
        case SatelliteSystem::BeiDou:
            return 'C';
        case SatelliteSystem::Qzss:
            return 'J';
        case SatelliteSystem::NavIc:
            return 'I';
        case SatelliteSystem::Unknown:
            break;
    }
    return ' ';
}
