#include "app/session/TraceWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/MainCamera.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {

TraceWriter::TraceWriter(const std::string& target) {
    if (target == "-") {
        out_ = stdout;
        return;
    }
    out_ = std::fopen(target.c_str(), "w");
    if (!out_) throw std::runtime_error("cannot write the trace to '" + target + "': " + std::strerror(errno));
    owned_ = true;
}

TraceWriter::~TraceWriter() {
    if (owned_ && out_) std::fclose(out_);
    else if (out_) std::fflush(out_);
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
}  // namespace

void TraceWriter::Write(std::int64_t frame, const MainCamera& m, const FishObject& fish, const engine::Camera& cam) {
    std::FILE* f = out_;
    int traffic[2] = {0, 0};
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
    for (size_t i = 0; i < std::size(m.LoadActive_List); ++i) {
        if (i) std::fputc(',', f);
        if (const engine::GameObject* piece = m.LoadActive_List[i])
            std::fprintf(f, "%.2f", piece->transform().position().z);
        else
            std::fputs("null", f);
    }
    std::fputs("]}\n", f);
}

}  // namespace app
