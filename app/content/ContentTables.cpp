/*
 * Reads the game's content from four JSON files into one ContentTables and refuses bad data at
 * load time, with an error that names the file and the entry. Each Load function parses its file
 * into a local document and walks it through Node, whose accessors check what they read and throw
 * on the first bad value. The Parse functions turn a Node into one car, box, piece or effect, or a
 * list of them. LoadContent runs the loaders one after another, and DefaultContentDir finds a
 * folder that can be passed to it.
 */
#include "app/content/ContentTables.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace app {

namespace {

using Json = nlohmann::json;

// Pairs a style with its word in cars.json. ParseStyle and CarStyleName search the same table in
// opposite directions.
struct StyleEntry {
    CarStyle style;
    const char* name;
};

// The count has to match the rows: one too many would add an entry with a null name, which
// ParseStyle would then compare with a string. A new style needs a row here before cars.json can
// use it.
constexpr std::array<StyleEntry, 19> kStyles{{
    {CarStyle::Micro, "micro"},   {CarStyle::Hatch, "hatch"},   {CarStyle::Sedan, "sedan"},
    {CarStyle::Coupe, "coupe"},   {CarStyle::Wagon, "wagon"},   {CarStyle::Suv, "suv"},
    {CarStyle::Jeep, "jeep"},     {CarStyle::Van, "van"},       {CarStyle::Minivan, "minivan"},
    {CarStyle::Sport, "sport"},   {CarStyle::Pickup, "pickup"}, {CarStyle::Truck, "truck"},
    {CarStyle::Tanker, "tanker"}, {CarStyle::Bus, "bus"},       {CarStyle::Buggy, "buggy"},
    {CarStyle::Taxi, "taxi"},     {CarStyle::Police, "police"}, {CarStyle::Ambulance, "ambulance"},
    {CarStyle::Limo, "limo"},
}};

// A JSON value together with the file and the path that led to it, so every error can say
// exactly which entry is wrong ("cars.json: cars[12].speedRating: ...").
class Node {
public:
    // Holds the value by reference, so the parsed document must outlive the Nodes made from it;
    // the loaders keep it in a local variable for that. File and path are the Node's own copies.
    Node(const Json& value, std::string file, std::string path)
        : value_(value), file_(std::move(file)), path_(std::move(path)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(file_ + ": " + (path_.empty() ? std::string("<root>") : path_) + ": " + what);
    }

    // Also false when the value is not an object, so optional fields can be asked about without an
    // exception.
    bool has(const char* key) const { return value_.is_object() && value_.contains(key); }

    Node operator[](const char* key) const {
        if (!value_.is_object()) fail("expected an object");
        auto it = value_.find(key);
        std::string childPath = path_.empty() ? std::string(key) : path_ + "." + key;
        // This short-lived Node wraps the parent's value but carries the child's path, so the
        // error names the missing field itself, such as cars[3].cabin.length.
        if (it == value_.end()) Node(value_, file_, childPath).fail("missing field");
        return Node(*it, file_, childPath);
    }

    // The index must be below the array's size. Callers get there by looping up to the count from
    // arraySize or, in asVec3, by testing the size first.
    Node item(size_t index) const {
        return Node(value_.at(index), file_, path_ + "[" + std::to_string(index) + "]");
    }

    size_t arraySize(size_t minCount) const {
        if (!value_.is_array()) fail("expected an array");
        if (value_.size() < minCount) {
            fail("expected at least " + std::to_string(minCount) + " entries, got " + std::to_string(value_.size()));
        }
        return value_.size();
    }

    float asFloat() const {
        if (!value_.is_number()) fail("expected a number");
        float v = value_.get<float>();
        // JSON has no way to write infinity, but 1e39 is a valid JSON number that is too large for
        // a float and becomes one.
        if (!std::isfinite(v)) fail("expected a finite number");
        return v;
    }

    float asFloat(float lo, float hi) const {
        float v = asFloat();
        if (v < lo || v > hi) fail("expected " + Num(lo) + " to " + Num(hi) + ", got " + Num(v));
        return v;
    }

    int asInt() const {
        // A number written with a point, such as 3.0, is stored as floating point and refused here
        // even though it is whole.
        if (!value_.is_number_integer()) fail("expected an integer");
        return value_.get<int>();
    }

    int asInt(int lo, int hi) const {
        int v = asInt();
        if (v < lo || v > hi) fail("expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + std::to_string(v));
        return v;
    }

    bool asBool() const {
        if (!value_.is_boolean()) fail("expected true or false");
        return value_.get<bool>();
    }

    std::string asString() const {
        if (!value_.is_string()) fail("expected a string");
        std::string s = value_.get<std::string>();
        // Refusing empty text here covers all string fields at once, so the loaders need no test
        // of their own.
        if (s.empty()) fail("expected a non-empty string");
        return s;
    }

    glm::vec3 asVec3() const {
        if (!value_.is_array() || value_.size() != 3) fail("expected an array of 3 numbers");
        return {item(0).asFloat(), item(1).asFloat(), item(2).asFloat()};
    }

    glm::vec3 asColor() const {
        glm::vec3 c = asVec3();
        for (int i = 0; i < 3; ++i) {
            // Components are fractions, not bytes: 0.5 is half strength, and 128 is refused.
            if (c[i] < 0.0f || c[i] > 1.0f) fail("colour components must lie in 0..1");
        }
        return c;
    }

    const Json& json() const { return value_; }

private:
    // Stream output drops trailing zeros, so a limit reads "3.6" where std::to_string would print
    // "3.600000".
    static std::string Num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    const Json& value_;
    std::string file_;
    std::string path_;
};

Json ReadJsonFile(const std::filesystem::path& dir, const std::string& fileName) {
    std::filesystem::path path = dir / fileName;
    std::ifstream in(path);
    if (!in) throw std::runtime_error(fileName + ": cannot open " + path.string());
    try {
        // Syntax errors are rethrown with the file name in front, since the parser sees a stream
        // and cannot name the file.
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(fileName + ": malformed JSON: " + e.what());
    }
}

// The spelling must match exactly, capitals included.
CarStyle ParseStyle(const Node& node) {
    std::string name = node.asString();
    for (const StyleEntry& entry : kStyles) {
        if (name == entry.name) return entry.style;
    }
    node.fail("unknown style \"" + name + "\"");
}

// The order of reading matters where a limit rests on an earlier field: the cabin's length is
// bounded by the car's, and its offset by both.
CarModel ParseCar(const Node& n) {
    CarModel car;
    car.name = n["name"].asString();
    car.style = ParseStyle(n["style"]);
    car.length = n["length"].asFloat(3.6f, 7.5f);
    // Half a lane each side: wider than 2.6 leaves no room for the wheels and mirrors.
    car.width = n["width"].asFloat(1.8f, 2.6f);
    car.height = n["height"].asFloat(0.2f, 2.6f);
    Node cabin = n["cabin"];
    car.cabin.length = cabin["length"].asFloat(0.0f, car.length);
    car.cabin.height = cabin["height"].asFloat(0.0f, 2.6f);
    // The cabin may slide until its end meets the car's end. A car 4.5 long with a cabin of 2.1
    // allows (4.5 - 2.1) / 2 = 1.2 either way. The added 1e-4 keeps rounding from refusing a cabin
    // placed exactly at the end.
    float maxOffset = (car.length - car.cabin.length) * 0.5f + 1e-4f;
    car.cabin.offset = cabin["offset"].asFloat(-maxOffset, maxOffset);
    car.wheelRadius = n["wheelRadius"].asFloat(0.2f, 0.7f);
    car.bodyColor = n["bodyColor"].asColor();
    car.cabinColor = n["cabinColor"].asColor();
    car.speedRating = n["speedRating"].asInt(rules::kMinSpeedRating, rules::kMaxSpeedRating);
    car.coinValue = n["coinValue"].asInt(1, 1000000000);
    // Needs the heights filled in above. Each part can be within its own range while the sum is
    // not: a body of 2.0 under a cabin of 2.0 passes both field checks and fails here.
    float total = car.overallHeight();
    if (total < 1.0f || total > 2.6f) {
        n["height"].fail("clearance + body + cabin height must be 1.0 to 2.6, got " + std::to_string(total));
    }
    return car;
}

void LoadCars(const std::filesystem::path& dir, ContentTables& out) {
    const std::string file = "cars.json";
    Json doc = ReadJsonFile(dir, file);
    Node root(doc, file, "");
    Node cars = root["cars"];
    size_t count = cars.arraySize(kMinCars);
    out.cars.reserve(count);
    // One more than the cars: entry i belongs to car i, and the entry after the last car is the
    // championship's.
    out.coinValues.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        out.cars.push_back(ParseCar(cars.item(i)));
        out.coinValues.push_back(out.cars.back().coinValue);
    }
    // Must be added after the loop, since its place at the end is what tells it apart from the
    // cars' values.
    out.coinValues.push_back(root["championshipCoinValue"].asInt(1, 1000000000));
}

// With pieces 40 long, halfLength is 20: a box centred at z 15 with a length of 10 ends at exactly
// 20 and passes, while one at z 16 ends at 21 and is refused. Taking abs of the centre makes one
// test serve both ends, and 1e-3 absorbs rounding.
RoadBox ParseBox(const Node& n, bool isBlock, float halfLength) {
    RoadBox box;
    box.center = n["center"].asVec3();
    box.size = n["size"].asVec3();
    if (box.size.x <= 0.0f || box.size.z <= 0.0f || box.size.y < 0.0f) {
        n["size"].fail("sizes must be positive (y may be 0 for a flat quad)");
    }
    // A piece must not reach into its neighbours' slots.
    if (std::abs(box.center.z) + box.size.z * 0.5f > halfLength + 1e-3f) {
        n["center"].fail("box reaches beyond the piece along z");
    }
    // Blocks take the shared block material unless they carry a colour of their own.
    box.usesBlockMaterial = isBlock && !n.has("color");
    // White is filled in where no colour is given, also for blocks that use the shared material.
    box.color = n.has("color") ? n["color"].asColor() : glm::vec3(1.0f);
    return box;
}

// minCount lets one function serve both the lists that may be empty and those that may not. The
// boxes keep the order of the file.
std::vector<RoadBox> ParseBoxes(const Node& n, bool isBlock, float halfLength, size_t minCount) {
    size_t count = n.arraySize(minCount);
    std::vector<RoadBox> boxes;
    boxes.reserve(count);
    for (size_t i = 0; i < count; ++i) boxes.push_back(ParseBox(n.item(i), isBlock, halfLength));
    return boxes;
}

std::vector<RoadPieceDesc> ParsePieces(const Node& n, size_t minCount, float pieceLength) {
    size_t count = n.arraySize(minCount);
    std::vector<RoadPieceDesc> pieces;
    pieces.reserve(count);
    // Box positions are measured from the middle of the piece, so half its length is the furthest
    // a box may reach either way.
    float half = pieceLength * 0.5f;
    for (size_t i = 0; i < count; ++i) {
        Node p = n.item(i);
        RoadPieceDesc piece;
        piece.name = p["name"].asString();
        // A piece needs at least one surface box. Markings and blocks may be empty lists, but the
        // fields themselves must be there, as a missing one throws.
        piece.surface = ParseBoxes(p["surface"], false, half, 1);
        piece.markings = ParseBoxes(p["markings"], false, half, 0);
        piece.blocks = ParseBoxes(p["blocks"], true, half, 0);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

void LoadRoad(const std::filesystem::path& dir, ContentTables& out) {
    const std::string file = "road.json";
    Json doc = ReadJsonFile(dir, file);
    Node root(doc, file, "");
    // Read before the pieces, because ParsePieces checks their boxes against it.
    out.pieceLength = root["pieceLength"].asFloat(1.0f, 1000.0f);
    out.roadHalfWidth = root["roadHalfWidth"].asFloat(1.0f, 100.0f);
    out.linePieces = ParsePieces(root["linePieces"], kMinLinePieces, out.pieceLength);
    out.crossPieces = ParsePieces(root["crossPieces"], kMinCrossPieces, out.pieceLength);
    Node colors = root["blockColors"];
    size_t count = colors.arraySize(1);
    for (size_t i = 0; i < count; ++i) out.blockColors.push_back(colors.item(i).asColor());
}

// Lifetime, duration and size have lower limits above zero, while speed and spread may be 0 and
// gravity may point either way.
EffectDesc ParseEffect(const Node& n) {
    EffectDesc e;
    e.name = n["name"].asString();
    Node colors = n["colors"];
    size_t count = colors.arraySize(1);
    for (size_t i = 0; i < count; ++i) e.colors.push_back(colors.item(i).asColor());
    e.count = n["count"].asInt(1, 10000);
    e.speed = n["speed"].asFloat(0.0f, 1000.0f);
    e.lifetime = n["lifetime"].asFloat(0.01f, 60.0f);
    e.duration = n["duration"].asFloat(0.01f, 60.0f);
    e.size = n["size"].asFloat(0.001f, 100.0f);
    e.gravity = n["gravity"].asFloat(-1000.0f, 1000.0f);
    e.spread = n["spread"].asFloat(0.0f, 180.0f);
    e.burst = n["burst"].asBool();
    return e;
}

void LoadEffects(const std::filesystem::path& dir, ContentTables& out) {
    const std::string file = "effects.json";
    Json doc = ReadJsonFile(dir, file);
    Node root(doc, file, "");
    Node celebrations = root["celebrations"];
    size_t count = celebrations.arraySize(3);
    // arraySize has already refused fewer than 3, so what is left to catch here is a surplus.
    if (count != 3) celebrations.fail("expected exactly 3 celebration kinds, got " + std::to_string(count));
    for (size_t i = 0; i < count; ++i) out.effects.celebrations.push_back(ParseEffect(celebrations.item(i)));
    out.effects.smoke = ParseEffect(root["smoke"]);
    out.effects.explosion = ParseEffect(root["explosion"]);
}

void LoadSettings(const std::filesystem::path& dir, ContentTables& out) {
    const std::string file = "settings.json";
    Json doc = ReadJsonFile(dir, file);
    Node root(doc, file, "");
    BuildSettings& s = out.settings;
    // The store links and the authority are compared with this below. For a package id of a.b.c
    // the authority must read exactly a.b.c.fileprovider.
    s.packageId = root["packageId"].asString();
    Node ads = root["ads"];
    s.adAppId = ads["appId"].asString();
    s.adBannerUnitId = ads["bannerUnitId"].asString();
    s.adInterstitialUnitId = ads["interstitialUnitId"].asString();
    s.adRewardedUnitId = ads["rewardedUnitId"].asString();
    s.leaderboardId = root["leaderboardId"].asString();
    s.storeWebLink = root["storeWebLink"].asString();
    s.storeMarketLink = root["storeMarketLink"].asString();
    s.couponEndpoint = root["couponEndpoint"].asString();
    s.fileProviderAuthority = root["fileProviderAuthority"].asString();

    // The links and the authority all carry the package id; a mismatch would send players to
    // another app's page or break sharing, so it is refused here.
    if (s.storeWebLink != "https://play.google.com/store/apps/details?id=" + s.packageId) {
        root["storeWebLink"].fail("must be the store web page of packageId " + s.packageId);
    }
    if (s.storeMarketLink != "market://details?id=" + s.packageId) {
        root["storeMarketLink"].fail("must be the market link of packageId " + s.packageId);
    }
    if (s.fileProviderAuthority != s.packageId + ".fileprovider") {
        root["fileProviderAuthority"].fail("must be packageId followed by .fileprovider");
    }
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test.
    if (s.couponEndpoint.rfind("http://", 0) != 0 && s.couponEndpoint.rfind("https://", 0) != 0) {
        root["couponEndpoint"].fail("must be an http or https address");
    }

    // The field must be present, but an empty object is accepted and gives no links. These links
    // may name other packages; they are not compared with packageId.
    Node links = root["recommendStoreLinks"];
    if (!links.json().is_object()) links.fail("expected an object keyed by button index");
    for (const auto& [key, value] : links.json().items()) {
        Node link = links[key.c_str()];
        int index = 0;
        // stoi reads "12" from "12a" and sets used to 2 while the key has 3 characters. The throw
        // sends that case to the same error as a key with no number or one too large for an int.
        try {
            size_t used = 0;
            index = std::stoi(key, &used);
            if (used != key.size()) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            link.fail("key must be a button index");
        }
        std::string url = link.asString();
        if (url.rfind("market://details?id=", 0) != 0) link.fail("expected a market://details?id= link");
        s.recommendStoreLinks[index] = url;
    }
}

}  // namespace

// The text returned is a string literal, so it stays valid for the whole run and must not be
// freed.
const char* CarStyleName(CarStyle style) {
    for (const StyleEntry& entry : kStyles) {
        if (entry.style == style) return entry.name;
    }
    return "sedan";
}

// Gives back complete tables or throws: the loaders fill a local value, so an error in one of them
// leaves the caller with nothing half loaded.
ContentTables LoadContent(const std::string& contentDir) {
    std::filesystem::path dir(contentDir);
    ContentTables tables;
    LoadCars(dir, tables);
    LoadRoad(dir, tables);
    LoadEffects(dir, tables);
    LoadSettings(dir, tables);
    return tables;
}

// cars.json stands for the whole folder here; the other three files are not looked for until
// LoadContent reads them.
std::string DefaultContentDir() {
    namespace fs = std::filesystem;
    // An empty variable counts as unset. One that is set but holds no cars.json is an error and
    // not a reason to search on, so a mistyped folder is not quietly replaced by another.
    if (const char* chosen = std::getenv("QUILLMERE_CONTENT_DIR"); chosen && *chosen) {
        if (!fs::is_regular_file(fs::path(chosen) / "cars.json"))
            throw std::runtime_error(std::string("QUILLMERE_CONTENT_DIR=") + chosen + " holds no cars.json");
        return chosen;
    }
    std::error_code error;
    // On Linux this link leads to the running program, so the search does not depend on the
    // current directory.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find the game's content: where the executable is is unknown (" +
                                        error.message() + "); set QUILLMERE_CONTENT_DIR");
    // bin/ of an install tree, or a build tree's app/, bench/ (one up) and tests/x/ (two up).
    std::string looked;
    fs::path base = exe.parent_path();
    for (int up = 0; up < 2; ++up) {
        // Climbs before looking, so the executable's own folder is not tried. For
        // /opt/q/bin/quillmere the candidates are /opt/q/share/quillmere/content and then
        // /opt/share/quillmere/content.
        base = base.parent_path();
        const fs::path candidate = base / "share" / "quillmere" / "content";
        // With an error code passed in, a folder that cannot be examined counts as not found
        // instead of throwing, and the search goes on.
        if (fs::is_regular_file(candidate / "cars.json", error)) return candidate.string();
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    throw std::runtime_error("cannot find the game's content in " + looked + "; set QUILLMERE_CONTENT_DIR");
}

}  // namespace app
