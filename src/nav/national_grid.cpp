#include "nav/national_grid.h"

#include <cmath>
#include <string>

#include "nav/fix_state.h"
#include "nav/text_format.h"
#include "nav/units.h"

// The Ordnance Survey's method: a seven-parameter Helmert shift from WGS84 to OSGB36,
// Cartesian to geodetic on the Airy 1830 ellipsoid, then the National Grid's Transverse
// Mercator. Every constant and every grouping of terms below is kept as it stands so
// that references agree to the metre with those the program has always shown.

namespace {

// pi/180 with pi taken as 3.1415926535, unlike the distance formula's factor.
constexpr double kGridDegreesToRadians = 0.017453292519444445;

// WGS84
constexpr double kWgs84SemiMajorAxis = 6378137.0;                   // metres
constexpr double kWgs84EccentricitySquared = 0.006694380035512839;  // e squared
constexpr double kWgs84OneMinusEccentricitySquared = 0.9933056199644872;

// WGS84 to OSGB36; the rotations are magnitudes in radians, their signs are in the terms.
constexpr double kShiftX = 446.448;  // metres, subtracted
constexpr double kShiftY = 125.157;  // metres, added
constexpr double kShiftZ = 542.06;   // metres, subtracted
constexpr double kScale = 1.0000204894;
constexpr double kRotationX = 7.281901490122e-07;   // 0.1502 arc seconds
constexpr double kRotationY = 1.197489792317e-06;   // 0.2470 arc seconds
constexpr double kRotationZ = 4.0826160085431e-06;  // 0.8421 arc seconds

// Airy 1830 and the National Grid projection (F0 = 0.9996012717)
constexpr double kAirySemiMajorAxis = 6377563.396;                 // metres
constexpr double kAiryEccentricitySquared = 0.006670539761597337;  // e squared
constexpr double kAiryOneMinusEccentricitySquared = 0.9933294602384026;
constexpr double kAF0 = 6375020.480988971;                 // a F0, metres
constexpr double kAF0OneMinusE2 = 6332495.653389537;       // a F0 (1 - e squared), metres
constexpr double kBF0 = 6353722.490487913;                 // b F0, metres
constexpr double kOriginLatitude = 0.8552113334527779;     // 49 degrees north, radians
constexpr double kOriginLongitude = -0.03490658503888889;  // 2 degrees west, radians
constexpr double kArc0 = 1.001676725688405;                // meridional arc terms in n
constexpr double kArc1 = 0.005028072045695325;
constexpr double kArc2 = 5.258157119912595e-06;
constexpr double kArc3 = 6.8315010393431106e-09;
constexpr double kFalseEasting = 400000.0;   // metres
constexpr double kFalseNorthing = 100000.0;  // metres, subtracted (N0 is -100 km)

constexpr double kOneHalf = 0.5;
constexpr double kOneTwentyFourth = 0.041666666666666664;
constexpr double kOneSevenHundredTwentieth = 0.001388888888888889;
constexpr double kOneSixth = 0.16666666666666666;
constexpr double kOneHundredTwentieth = 0.008333333333333333;

constexpr double kMaxNorthing = 1300000.0;  // metres
constexpr double kMaxEasting = 700000.0;    // metres

constexpr int32_t kSquareMetres = 100000;
constexpr int32_t kMajorSquareMetres = 500000;

}  // namespace

bool nationalGridOf(double latitudeDegrees, double longitudeDegrees, double& easting,
                    double& northing) {
    // Written as "inside" tests so that NaN falls outside too.
    if (!(latitudeDegrees >= 30.0 && latitudeDegrees <= 70.0 && longitudeDegrees >= -10.0 &&
          longitudeDegrees <= 3.0)) {
        return false;
    }
    double phi = latitudeDegrees * kGridDegreesToRadians;
    double lambda = longitudeDegrees * kGridDegreesToRadians;

    // WGS84 Cartesian, at height 0.
    double nu = kWgs84SemiMajorAxis /
                std::sqrt(1.0 - std::pow(std::sin(phi), 2.0) * kWgs84EccentricitySquared);
    const double x = (std::cos(lambda) * nu) * std::cos(phi);
    const double y = (std::sin(lambda) * nu) * std::cos(phi);
    const double z = std::sin(phi) * (nu * kWgs84OneMinusEccentricitySquared);

    // Helmert shift to OSGB36.
    const double x2 = ((y * kRotationZ + x * kScale) - z * kRotationY) - kShiftX;
    const double y2 = ((z * kRotationX - x * kRotationZ) + y * kScale) + kShiftY;
    const double z2 = ((z * kScale - y * kRotationX) + x * kRotationY) - kShiftZ;

    // Geodetic on Airy 1830; two refinement rounds are plenty for a reference to the metre.
    const double p = std::sqrt(y2 * y2 + x2 * x2);
    phi = std::atan2(z2, p * kAiryOneMinusEccentricitySquared);
    for (int round = 0; round < 2; ++round) {
        nu = kAirySemiMajorAxis /
             std::sqrt(1.0 - std::pow(std::sin(phi), 2.0) * kAiryEccentricitySquared);
        phi = std::atan2((nu * std::sin(phi)) * kAiryEccentricitySquared + z2, p);
    }
    lambda = std::atan2(y2, x2);

    // Transverse Mercator.
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double cos3 = cosPhi * cosPhi * cosPhi;
    const double cos5 = cos3 * cosPhi * cosPhi;
    const double tanPhi = std::tan(phi);
    const double t2 = tanPhi * tanPhi;
    const double t4 = t2 * t2;
    const double w = 1.0 - sinPhi * sinPhi * kAiryEccentricitySquared;
    nu = kAF0 / std::sqrt(w);
    const double rho = std::pow(w, -1.5) * kAF0OneMinusE2;
    const double eta2 = nu / rho - 1.0;

    const double d = phi - kOriginLatitude;
    const double u = phi + kOriginLatitude;
    const double arc = (((d * kArc0 - (std::cos(u) * std::sin(d)) * kArc1) +
                         (std::cos(2.0 * u) * std::sin(2.0 * d)) * kArc2) -
                        (std::cos(3.0 * u) * std::sin(3.0 * d)) * kArc3) *
                       kBF0;

    const double termI = arc - kFalseNorthing;
    const double termII = ((nu * kOneHalf) * cosPhi) * sinPhi;
    const double termIII = ((((5.0 - t2) + eta2 * 9.0) * (nu * kOneTwentyFourth)) * cos3) * sinPhi;
    const double termIIIA =
        ((((61.0 - t2 * 58.0) + t4) * (nu * kOneSevenHundredTwentieth)) * cos5) * sinPhi;
    const double termIV = nu * cosPhi;
    const double termV = ((nu / rho - t2) * (nu * kOneSixth)) * cos3;
    const double termVI = (((((5.0 - t2 * 18.0) + eta2 * 14.0) + t4) - (eta2 * t2) * 58.0) *
                           (nu * kOneHundredTwentieth)) *
                          cos5;

    const double dl = lambda - kOriginLongitude;
    const double dl2 = dl * dl;
    const double dl4 = dl2 * dl2;
    const double north = (termI + (termIIIA * dl2 + termIII) * dl4) + termII * dl2;
    const double east = ((termVI * dl4 + termV * dl2) + termIV) * dl + kFalseEasting;

    if (!(north >= 0.0 && north <= kMaxNorthing && east >= 0.0 && east <= kMaxEasting)) {
        return false;
    }
    easting = east;
    northing = north;
    return true;
}

bool updateNationalGrid(FixState& fix) {
    double easting = 0.0;
    double northing = 0.0;
    if (!nationalGridOf(fix.latitude.decimalDegrees, fix.longitude.decimalDegrees, easting,
                        northing)) {
        return false;
    }
    formatNationalGrid(fix, easting, northing);
    return true;
}

void formatNationalGrid(FixState& fix, double eastingMetres, double northingMetres) {
    const int32_t e = truncateToInt(eastingMetres + 0.5);
    const int32_t n = truncateToInt(northingMetres + 0.5);
    const int32_t i = e / kSquareMetres;  // 0 to 7 across the grid
    const int32_t j = n / kSquareMetres;  // 0 to 13 up the grid
    const int32_t q = (14 - j) * 5;

    // The 500 km letters run S T / N O / H J from the south; the 100 km letters A to Z
    // within each. I is left out of both alphabets.
    int32_t first = 'H' + 5 * (q / 25);
    if (i > 4) {
        first += 1;
    }
    if (first >= 'I') {
        first += 1;
    }
    int32_t second = 'A' + (q % 25) + (i % 5);
    if (second >= 'I') {
        second += 1;
    }

    fix.osgbLetters.assign({static_cast<char>(first), static_cast<char>(second)});
    formatInt(fix.osgbEastingText, (e % kMajorSquareMetres) % kSquareMetres, 5, true);
    formatInt(fix.osgbNorthingText, (n % kMajorSquareMetres) % kSquareMetres, 5, true);
    fix.osgbText = fix.osgbLetters;
    fix.osgbText += ' ';
    fix.osgbText += fix.osgbEastingText;
    fix.osgbText += ' ';
    fix.osgbText += fix.osgbNorthingText;
}
