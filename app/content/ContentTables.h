#pragma once
// The game's data tables, read once at start-up from the JSON files in content/.
#include "run/GameRules.h"

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace app {

// Shapes the procedural builder knows; each gets its own extras so models read apart.
enum class CarStyle {
    Micro, Hatch, Sedan, Coupe, Wagon, Suv, Jeep, Van, Minivan, Sport,
    Pickup, Truck, Tanker, Bus, Buggy, Taxi, Police, Ambulance, Limo
};

const char* CarStyleName(CarStyle style);

struct CarCabin {
    float length = 0.0f;
    float height = 0.0f;
    float offset = 0.0f;  // cabin centre along z from the car centre; negative is toward the rear
};

struct CarModel {
    std::string name;
    CarStyle style = CarStyle::Sedan;
    float length = 4.0f;   // along z
    float width = 2.0f;    // along x
    float height = 0.6f;   // body box only; the body sits on a clearance of groundClearance()
    CarCabin cabin;
    float wheelRadius = 0.35f;
    glm::vec3 bodyColor{1.0f};
    glm::vec3 cabinColor{1.0f};
    int speedRating = rules::kMinSpeedRating;
    int coinValue = 0;

    float groundClearance() const { return 0.55f * wheelRadius; }
    // Ground to roof: clearance, body and cabin stacked.
    float overallHeight() const { return groundClearance() + height + cabin.height; }
};

// One box of a road piece. A box with size.y == 0 is a flat, upward-facing quad (asphalt, markings).
struct RoadBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 color{1.0f};
    bool usesBlockMaterial = false;  // drawn white so the shared block material tints it
};

// A road piece centred on its origin: it spans z in [-pieceLength/2, +pieceLength/2], so the
// half-turn the road gives some pieces keeps them in their slot.
struct RoadPieceDesc {
    std::string name;
    std::vector<RoadBox> surface;   // asphalt, kerbs, ground, patches
    std::vector<RoadBox> markings;  // lane lines, zebra stripes
    std::vector<RoadBox> blocks;    // roadside blocks, all with usesBlockMaterial
};

struct EffectDesc {
    std::string name;
    std::vector<glm::vec3> colors;
    int count = 0;          // particles per play
    float speed = 0.0f;     // initial speed, units per second
    float lifetime = 0.0f;  // seconds a particle lives
    float duration = 0.0f;  // seconds the system plays before it counts as stopped
    float size = 0.0f;
    float gravity = 0.0f;   // vertical acceleration, negative pulls down
    float spread = 0.0f;    // half-angle of the emission cone around +y, degrees
    bool burst = false;     // all particles at once, else spread over the duration
};

struct EffectTables {
    std::vector<EffectDesc> celebrations;  // kinds 0, 1, 2
    EffectDesc smoke;
    EffectDesc explosion;
};

struct BuildSettings {
    std::string packageId;
    std::string adAppId;
    std::string adBannerUnitId;
    std::string adInterstitialUnitId;
    std::string adRewardedUnitId;
    std::string leaderboardId;
    std::string storeWebLink;     // https://play.google.com/store/apps/details?id=<packageId>
    std::string storeMarketLink;  // market://details?id=<packageId>
    std::string couponEndpoint;
    std::string fileProviderAuthority;           // <packageId>.fileprovider
    std::map<int, std::string> recommendStoreLinks;  // quit dialog buttons by index
};

struct ContentTables {
    std::vector<CarModel> cars;   // index = level
    std::vector<int> coinValues;  // cars' coin values plus the championship's, index = level
    std::vector<RoadPieceDesc> linePieces;
    std::vector<RoadPieceDesc> crossPieces;
    float pieceLength = 31.5f;
    float roadHalfWidth = 10.5f;
    std::vector<glm::vec3> blockColors;
    EffectTables effects;
    BuildSettings settings;
};

// Reads cars.json, road.json, effects.json and settings.json from contentDir. Coin values come
// from each car's coinValue plus the top-level championshipCoinValue of cars.json.
// Throws std::runtime_error naming the file and the field on any missing or invalid entry.
ContentTables LoadContent(const std::string& contentDir);

// The game's content folder: $QUILLMERE_CONTENT_DIR when set, else share/quillmere/content
// beside the running executable (an install tree's bin/, or one or two folders below a
// build tree, which links it to the sources). Throws std::runtime_error naming the places
// looked at when none holds it.
std::string DefaultContentDir();

// Limits the tables are checked against.
inline constexpr int kMinCars = rules::kLevelCount;
inline constexpr int kMinLinePieces = 10;
inline constexpr int kMinCrossPieces = 3;

}  // namespace app
