/*
 * Writes the state of a scene as one JSON line per call, to a file or standard output. The
 * constructor picks the stream, Write appends to it piece by piece, and Close reports what
 * buffering may have hidden until then. Failures of all three go through Fail, which throws. Close
 * gives up the stream, so no Write may follow it.
 */
#include "app/session/TraceWriter.h"

#include "app/scene/GameScene.h"
#include "data/Data.h"
#include "engine/core/EchoedValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"
#include "ui/localization/Localizing.h"
#include "services/AdMob.h"
#include "platform/share/desktop/DesktopShare.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {

TraceWriter::TraceWriter(const std::string& target) : target_(target) {
    if (target == "-") {
        out_ = stdout;
        return;
    }
    // Mode "w" empties an existing file. The stream counts as owned only once it is open.
    out_ = std::fopen(target.c_str(), "w");
    if (!out_) Fail(errno);
    owned_ = true;
}

TraceWriter::~TraceWriter() {
    // Reached with a stream only if Close was not called; errors are dropped here, as a destructor
    // must not throw.
    if (owned_ && out_) std::fclose(out_);
    else if (out_) std::fflush(out_);
}

void TraceWriter::Fail(int error) {
    throw std::runtime_error("cannot write the trace to '" +
                             (target_ == "-" ? "standard output" : engine::EchoedValue(target_)) +
                             "': " + (error ? std::strerror(error) : "write failed"));
}

void TraceWriter::Close() {
    if (!out_) return;
    errno = 0;
    // The flush comes first so that ferror also sees its failure. An error left from an earlier
    // write may have no errno now, and Fail then says "write failed".
    const bool bad = std::fflush(out_) != 0 || std::ferror(out_);
    const int error = errno;
    // Standard output is flushed but left open, since the rest of the program may still use it.
    const bool closeFailed = owned_ && std::fclose(out_) != 0;
    out_ = nullptr;
    if (bad || closeFailed) Fail(error ? error : errno);
}

namespace {
void WriteCar(std::FILE* f, const GameCar* car, bool right, int model) {
    if (!car) {
        std::fputs("null", f);
        return;
    }
    const engine::Transform& t = car->gameObject().transform();
    const glm::vec3 p = t.position();
    std::fprintf(f, "{\"x\":%.4f,\"y\":%.4f,\"z\":%.4f,\"yaw\":%.3f,\"right\":%s,\"model\":%d}", p.x, p.y, p.z,
                 engine::YawDegrees(t.rotation()), right ? "true" : "false", model);
}

void WriteString(std::FILE* f, const std::string& s) {
    std::fputc('"', f);
    for (const char c : s) {
        if (c == '"' || c == '\\') std::fprintf(f, "\\%c", c);
        else if (static_cast<unsigned char>(c) < 0x20) std::fprintf(f, "\\u%04x", c);
        else std::fputc(c, f);
    }
    std::fputc('"', f);
}
}  // namespace

void TraceWriter::Write(std::int64_t frame, const GameScene& scene) {
    // The main camera, fish object and camera must exist; cars, road pieces, screens, adverts and
    // share sheet may be null.
    const MainCamera& m = *scene.mainCamera;
    const FishObject& fish = *scene.fishObject;
    const engine::Camera& cam = *scene.camera;
    std::FILE* f = out_;
    errno = 0;
    int traffic[2] = {0, 0};
    // Active cars with checks true, true, false give "00":2 and "01":1.
    for (size_t i = 0; i < fish.RunningCar_Active_Array.size(); ++i)
        if (fish.RunningCar_Active_Array[i]) ++traffic[fish.RunningCar_00_Check_Array[i] ? 0 : 1];
    std::fprintf(f, "{\"frame\":%lld,\"level\":%d,\"wait\":%s,\"crash\":%s,\"success\":%s,\"distance\":%d,\"goal\":%d,",
                 static_cast<long long>(frame), MainCamera::game_Level, MainCamera::GameStartWait_Bool ? "true" : "false",
                 m.GameCarCrash_Bool ? "true" : "false", MainCamera::GameCarSuccess_Bool ? "true" : "false",
                 MainCamera::running_Distance, MainCamera::goal_Target_Z_Distance);
    std::fputs("\"cars\":[", f);
    WriteCar(f, m.GameCar_00, m.GameCarRight_00, m.drivingCar_Level);
    std::fputc(',', f);
    WriteCar(f, m.GameCar_01, m.GameCarRight_01, m.drivingCar_Level_Sub);
    const engine::Transform& ct = cam.gameObject().transform();
    const glm::vec3 cp = ct.position();
    std::fprintf(f, "],\"camera\":{\"x\":%.4f,\"y\":%.4f,\"z\":%.4f,\"pitch\":%.3f,\"yaw\":%.3f},", cp.x, cp.y, cp.z,
                 engine::PitchDegrees(ct.rotation()), engine::YawDegrees(ct.rotation()));
    std::fprintf(f, "\"traffic\":{\"00\":%d,\"01\":%d},\"speeds\":[%.3f,%.3f],\"road\":[", traffic[0], traffic[1],
                 m.GameCarSpeed_00, m.GameCarSpeed_01);
    // An empty slot is written as null so that later pieces keep their index.
    for (size_t i = 0; i < std::size(m.LoadActive_List); ++i) {
        if (i) std::fputc(',', f);
        if (const engine::GameObject* piece = m.LoadActive_List[i])
            std::fprintf(f, "%.2f", piece->transform().position().z);
        else
            std::fputs("null", f);
    }
    std::fputs("],\"screen\":[", f);
    // A flag rather than the index decides the comma, because hidden panels are skipped.
    bool first = true;
    for (const engine::GameObject* panel : scene.screens) {
        if (!panel || !panel->activeInHierarchy()) continue;
        if (!first) std::fputc(',', f);
        first = false;
        WriteString(f, panel->name);
    }
    std::fprintf(f, "],\"fishLevel\":%d,\"best\":%d", Data::fishLevel, Data::ChampionCar_Distance);
    std::fputs(",\"lang\":", f);
    WriteString(f, std::string(Localizing::TextSetInUse().code));
    // Without adverts the whole "ads" key is absent, so readers must treat it as optional.
    if (const AdMob* ads = scene.adMob)
        std::fprintf(f, ",\"ads\":{\"banner\":%s,\"overlay\":%s,\"interstitials\":%d,\"videos\":%d,\"rewards\":%d}",
                     ads->BannerShowing() ? "true" : "false", ads->AdShowing() ? "true" : "false",
                     ads->interstitialsShown(), ads->videosShown(), ads->rewardsDelivered());
    // The desktop share sheet's outbox; other share sheets keep none.
    const auto* desk = dynamic_cast<const platform::share::DesktopShare*>(scene.share.get());
    std::fprintf(f, ",\"outbox\":%zu", desk ? desk->outbox().count() : std::size_t{0});
    std::fputs("}\n", f);
    if (!wroteFirst_) {
        wroteFirst_ = true;
        std::fflush(f);
    }
    // Later lines may sit in the stream's buffer, so an error seen here can belong to an earlier
    // frame.
    if (std::ferror(f)) Fail(errno);
}

}  // namespace app
