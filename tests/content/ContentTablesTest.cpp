/*
 * Checks the shipped content tables against the counts, ranges and links expected of them, and
 * checks that the loader refuses damaged content with a message that points at the fault. The
 * ShippedContent tests read one load shared through Shipped() and never change it. The
 * BrokenContent tests work on their own copy of the JSON files in a temporary directory: a fault
 * is written into the copy, the copy is loaded, and the exception's text is searched for the
 * expected fragments.
 */
#include "app/content/ContentTables.h"
#include "engine/app/UrlLauncher.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first call loads the tables and later calls return the same object. Should the load throw,
// the static stays uninitialised and the next caller tries again, so each test that needs the
// tables fails by itself.
const app::ContentTables& Shipped() {
    static const app::ContentTables tables = app::LoadContent(app::DefaultContentDir());
    return tables;
}

TEST(ShippedContent, LoadsWithTheCountsTheGameIndexes) {
    const app::ContentTables& t = Shipped();
    EXPECT_EQ(t.cars.size(), static_cast<size_t>(rules::kLevelCount));
    // The championship's value comes last.
    ASSERT_EQ(t.coinValues.size(), static_cast<size_t>(rules::kLevelCountWithChampionship));
    // These are lower bounds, and the first two are stricter than the loader's own: it accepts 10
    // line pieces and 3 cross pieces, as the fault table below shows, so content can load and
    // still fail here.
    EXPECT_GE(t.linePieces.size(), 12u);
    EXPECT_GE(t.crossPieces.size(), 4u);
    EXPECT_GE(t.blockColors.size(), 8u);
    EXPECT_FLOAT_EQ(t.pieceLength, 31.5f);
    EXPECT_FLOAT_EQ(t.roadHalfWidth, 10.5f);
    ASSERT_EQ(t.effects.celebrations.size(), 3u);
}

TEST(ShippedContent, CarsFitTheirLaneAndDifferFromEachOther) {
    // Repeated names collapse in the set, so its size equals the number of cars only when every
    // name is unique. Styles may repeat, as long as ten different ones occur.
    std::set<std::string> names;
    std::set<app::CarStyle> styles;
    for (const app::CarModel& car : Shipped().cars) {
        SCOPED_TRACE(car.name);
        EXPECT_GE(car.width, 1.8f);
        EXPECT_LE(car.width, 2.6f);
        EXPECT_GE(car.length, 3.6f);
        EXPECT_LE(car.length, 7.5f);
        EXPECT_GE(car.overallHeight(), 1.0f);
        EXPECT_LE(car.overallHeight(), 2.6f);
        EXPECT_GE(car.speedRating, rules::kMinSpeedRating);
        EXPECT_LE(car.speedRating, rules::kMaxSpeedRating);
        names.insert(car.name);
        styles.insert(car.style);
    }
    EXPECT_EQ(names.size(), Shipped().cars.size()) << "car names repeat";
    EXPECT_GE(styles.size(), 10u);
}

TEST(ShippedContent, SpeedRatingsClimbWithLevelAcrossTheWholeScale) {
    const auto& cars = Shipped().cars;
    // Averages the half-open range [from, to), so mean(0, 20) covers cars 0 to 19. The range must
    // not be empty, and the indices are not checked.
    auto mean = [&](size_t from, size_t to) {
        int sum = 0;
        for (size_t i = from; i < to; ++i) sum += cars[i].speedRating;
        return static_cast<double>(sum) / static_cast<double>(to - from);
    };
    EXPECT_LT(mean(0, 20), 45.0);
    EXPECT_GT(mean(69, rules::kLevelCount), 60.0);
    // Compares neighbouring groups of 22 cars: 0-21 with 22-43, 22-43 with 44-65, then 44-65 with
    // 66-87. Single cars may break the climb, since only the group averages have to rise.
    for (size_t q = 0; q + 1 < 4; ++q) EXPECT_LT(mean(q * 22, q * 22 + 22), mean(q * 22 + 22, q * 22 + 44));
    auto [lo, hi] = std::minmax_element(cars.begin(), cars.end(),
                                        [](const auto& a, const auto& b) { return a.speedRating < b.speedRating; });
    // Equality, not a bound: some car has to sit at each end of the scale.
    EXPECT_EQ(lo->speedRating, rules::kMinSpeedRating);
    EXPECT_EQ(hi->speedRating, rules::kMaxSpeedRating);
}

TEST(ShippedContent, CoinValuesGrowToTheChampionship) {
    const auto& v = Shipped().coinValues;
    EXPECT_EQ(v.front(), 10);
    // Growth is strict, so two equal neighbours fail as well.
    for (size_t i = 1; i < v.size(); ++i) EXPECT_GT(v[i], v[i - 1]) << "at level " << i;
    EXPECT_GE(v[88], 1000);
    // The last entry belongs to the championship and has no car to compare with; only the growth
    // check above holds it.
    for (size_t i = 0; i < Shipped().cars.size(); ++i) EXPECT_EQ(v[i], Shipped().cars[i].coinValue);
}

TEST(ShippedContent, EffectDurations) {
    const app::EffectTables& e = Shipped().effects;
    std::set<std::string> names;
    for (const app::EffectDesc& c : e.celebrations) {
        EXPECT_GE(c.duration, 2.0f) << c.name;
        EXPECT_LE(c.duration, 2.6f) << c.name;
        names.insert(c.name);
    }
    EXPECT_EQ(names.size(), 3u) << "the three celebration kinds must differ";
    EXPECT_NEAR(e.smoke.duration, 0.6f, 0.15f);
    EXPECT_NEAR(e.explosion.duration, 1.5f, 0.2f);
}

// The review's and the quit dialog's links are the phone's; a desktop opens each as the
// store's web page of the same package (the game's own one is the web link it shares).
TEST(ShippedContent, EveryStoreLinkOpensOnADesktopAsTheWebPageOfItsPackage) {
    const app::BuildSettings& s = Shipped().settings;
    EXPECT_EQ(engine::DesktopUrlFor(s.storeMarketLink), s.storeWebLink);
    // With an empty table the loop below would check nothing and pass.
    ASSERT_FALSE(s.recommendStoreLinks.empty());
    for (const auto& [index, link] : s.recommendStoreLinks) {
        const std::string id = link.substr(link.find('=') + 1);
        EXPECT_EQ(engine::DesktopUrlFor(link), "https://play.google.com/store/apps/details?id=" + id) << index;
    }
}

TEST(ShippedContent, SettingsCarryOnePackageId) {
    const app::BuildSettings& s = Shipped().settings;
    EXPECT_EQ(s.packageId, "com.quillmere.twincars");
    EXPECT_EQ(s.storeWebLink, "https://play.google.com/store/apps/details?id=com.quillmere.twincars");
    EXPECT_EQ(s.storeMarketLink, "market://details?id=com.quillmere.twincars");
    EXPECT_EQ(s.fileProviderAuthority, "com.quillmere.twincars.fileprovider");
    EXPECT_EQ(s.couponEndpoint, "http://127.0.0.1:8642");
    // Each of these ids has to carry the test marker, so putting in one without it fails here.
    for (const std::string& id : {s.adAppId, s.adBannerUnitId, s.adInterstitialUnitId, s.adRewardedUnitId, s.leaderboardId}) {
        EXPECT_NE(id.find("quillmere-test"), std::string::npos) << id;
    }
    std::set<int> keys;
    for (const auto& [index, link] : s.recommendStoreLinks) keys.insert(index);
    EXPECT_EQ(keys, (std::set<int>{0, 1, 2, 10, 50, 70, 71, 72}));
    // at() throws if index 72 is absent, which also fails the test.
    EXPECT_EQ(s.recommendStoreLinks.at(72), s.storeMarketLink);
}

// A private copy of the shipped content that a test may break.
class BrokenContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates fixtures within one process and the process id separates test
        // processes running side by side. A directory left under the same name is cleared before
        // use.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("quillmere_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        restore();
    }

    // Also called between faults, when the copies already exist: without overwrite_existing,
    // copy_file would report an error.
    void restore() {
        for (const char* f : {"cars.json", "road.json", "effects.json", "settings.json"}) {
            fs::copy_file(fs::path(app::DefaultContentDir()) / f, dir_ / f, fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    void edit(const std::string& file, const std::function<void(json&)>& change) {
        json doc;
        {
            // The inner scope closes the reader before the same file is opened for writing. The
            // temporary writer below closes at the end of its statement, so the file is complete
            // when the loader reads it.
            std::ifstream in(dir_ / file);
            doc = json::parse(in);
        }
        change(doc);
        std::ofstream(dir_ / file) << doc.dump();
    }

    // The load must fail with a message holding every fragment (the file, the field path).
    void expectFailure(const std::vector<std::string>& fragments) {
        // An exception of a type other than std::runtime_error is not caught here and fails the
        // test through the framework. Fragments may appear in the message in any order.
        try {
            app::LoadContent(dir_.string());
            ADD_FAILURE() << "content loaded although it is broken";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            for (const std::string& f : fragments) EXPECT_NE(what.find(f), std::string::npos) << "\"" << f << "\" not in: " << what;
        }
    }

    fs::path dir_;
};

// One fault: the edit made to one file, and the texts the error must contain.
struct BreakCase {
    const char* label;
    const char* file;
    std::function<void(json&)> change;
    std::vector<std::string> fragments;
};

TEST_F(BrokenContent, EachFaultNamesItsFileAndField) {
    // Several values lie just past a limit, such as ratings 71 and 34, and the car faults are
    // spread over different indices, so a message with a fixed index would not pass. Erasing cross
    // piece 2 twice removes the third and fourth, as the later ones move down.
    const std::vector<BreakCase> cases = {
        {"rating above the scale", "cars.json", [](json& d) { d["cars"][5]["speedRating"] = 71; }, {"cars.json", "cars[5].speedRating"}},
        {"rating below the scale", "cars.json", [](json& d) { d["cars"][6]["speedRating"] = 34; }, {"cars[6].speedRating", "35"}},
        {"car too wide for a lane", "cars.json", [](json& d) { d["cars"][3]["width"] = 2.7; }, {"cars[3].width"}},
        {"car too tall", "cars.json", [](json& d) { d["cars"][4]["height"] = 2.4; }, {"cars[4].height"}},
        {"cabin longer than the car", "cars.json", [](json& d) { d["cars"][7]["cabin"]["length"] = 9.0; }, {"cars[7].cabin.length"}},
        {"one car short", "cars.json", [](json& d) { d["cars"].erase(88); }, {"cars.json", "cars", "at least 89"}},
        {"missing field", "cars.json", [](json& d) { d["cars"][0].erase("wheelRadius"); }, {"cars[0].wheelRadius", "missing"}},
        {"text for a number", "cars.json", [](json& d) { d["cars"][2]["length"] = "long"; }, {"cars[2].length", "number"}},
        {"unknown style", "cars.json", [](json& d) { d["cars"][1]["style"] = "hovercraft"; }, {"cars[1].style", "hovercraft"}},
        {"colour out of range", "cars.json", [](json& d) { d["cars"][8]["bodyColor"][1] = 1.5; }, {"cars[8].bodyColor"}},
        {"fractional coin value", "cars.json", [](json& d) { d["cars"][0]["coinValue"] = 10.5; }, {"cars[0].coinValue", "integer"}},
        {"no championship coin value", "cars.json", [](json& d) { d.erase("championshipCoinValue"); }, {"championshipCoinValue"}},
        {"too few line pieces", "road.json", [](json& d) { d["linePieces"].erase(d["linePieces"].begin() + 9, d["linePieces"].end()); },
         {"road.json", "linePieces", "at least 10"}},
        {"too few cross pieces", "road.json", [](json& d) { d["crossPieces"].erase(2); d["crossPieces"].erase(2); },
         {"crossPieces", "at least 3"}},
        {"no block colour", "road.json", [](json& d) { d["blockColors"] = json::array(); }, {"blockColors"}},
        {"block colour not RGB", "road.json", [](json& d) { d["blockColors"][0] = {0.5, 0.5}; }, {"blockColors[0]"}},
        {"block beyond the piece", "road.json", [](json& d) { d["linePieces"][0]["blocks"][0]["center"][2] = 20.0; },
         {"linePieces[0].blocks[0].center"}},
        {"two celebrations", "effects.json", [](json& d) { d["celebrations"].erase(2); }, {"effects.json", "celebrations"}},
        {"smoke duration as text", "effects.json", [](json& d) { d["smoke"]["duration"] = "short"; }, {"smoke.duration"}},
        {"no coupon endpoint", "settings.json", [](json& d) { d.erase("couponEndpoint"); }, {"settings.json", "couponEndpoint"}},
        {"no banner unit", "settings.json", [](json& d) { d["ads"].erase("bannerUnitId"); }, {"ads.bannerUnitId"}},
        {"store link of another app", "settings.json",
         [](json& d) { d["storeMarketLink"] = "market://details?id=com.example.other"; }, {"storeMarketLink"}},
        {"authority of another app", "settings.json",
         [](json& d) { d["fileProviderAuthority"] = "com.example.other.fileprovider"; }, {"fileProviderAuthority"}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes the previous fault, so that the error can come only from this one.
        restore();
        edit(c.file, c.change);
        expectFailure(c.fragments);
    }
}

TEST_F(BrokenContent, MissingFileIsNamed) {
    fs::remove(dir_ / "road.json");
    expectFailure({"road.json", "cannot open"});
}

TEST_F(BrokenContent, MalformedJsonIsNamed) {
    // Written directly because edit() can only produce well-formed JSON. Opening the file empties
    // it first, leaving just this cut-off text.
    std::ofstream(dir_ / "effects.json") << "{ \"celebrations\": [ {";
    expectFailure({"effects.json", "malformed"});
}

// The control for the tests above: if a plain copy did not load, their failures would prove
// nothing about the faults.
TEST_F(BrokenContent, UntouchedCopyLoads) { EXPECT_NO_THROW(app::LoadContent(dir_.string())); }

}  // namespace
