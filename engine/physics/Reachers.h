#pragma once
// The dynamic bodies' spheres of one step, and the test whether another sphere comes within
// a gap of one of them. Most kinematic bodies are far from all of them: a box round the
// spheres, grown by the widest reach a test will ask for, answers for those with a few
// comparisons. The box is built so that it only ever says "out of reach" where the sphere
// test, float for float, says so too: the answers are exactly the sphere test's.
#include <glm/glm.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace engine {

class Reachers {
public:
    void Reserve(size_t n) { spheres_.reserve(n); }

    // Starts a step's set. `widest` is the largest `own` any Within of this set will ask.
    void Clear(float widest) {
        spheres_.clear();
        widest_ = widest;
        box_ = Box{};
    }

    void Add(const glm::vec3& centre, float radius) { spheres_.emplace_back(centre, radius); }

    // After the last Add, before the first Within.
    void Close() {
        if (spheres_.empty()) return;  // the empty box leaves out every point
        glm::vec3 lo = glm::vec3(spheres_[0]), hi = lo;
        float widestSphere = 0.0f;
        for (const glm::vec4& s : spheres_) {
            lo = glm::min(lo, glm::vec3(s));
            hi = glm::max(hi, glm::vec3(s));
            widestSphere = std::max(widestSphere, s.w);
        }
        // Never below the reach Within computes for any sphere of the set (rounding is monotone),
        // and a bound off the outermost centre holds for the others too.
        const float reach = widest_ + widestSphere;
        for (int i = 0; i < 3; ++i) {
            box_.lo[i] = Below(lo[i], reach);
            box_.hi[i] = Above(hi[i], reach);
        }
    }

    // Whether a sphere about `p` comes within reach of one of the set: `own` is the gap asked
    // for plus that sphere's radius. The gap between two spheres is below the gap asked for
    // exactly when the squared distance of their centres is below (own + radius)².
    bool Within(const glm::vec3& p, float own) const {
        if (0.0f <= own && own <= widest_) return WithinWidest(p, own);
        return AnySphere(p, own);
    }

    // Within for a caller that never asks for more than the widest reach given to Clear and
    // never for less than nothing (a gap plus a radius), which the box alone answers for.
    bool WithinWidest(const glm::vec3& p, float own) const { return !box_.Excludes(p) && AnySphere(p, own); }

    // The centres' box grown by the widest reach: a point outside it on one axis is, along that
    // axis alone and as floats compute it, at least that far from every centre, so its squared
    // distance is no smaller than the reach squared.
    struct Box {
        glm::vec3 lo{kInf};
        glm::vec3 hi{-kInf};
        bool Excludes(const glm::vec3& p) const {
            return p.z < lo.z || p.z > hi.z || p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y;
        }
    };

    // For a loop over many points to keep in registers: a point it leaves out is out of reach
    // for every WithinWidest of the set.
    const Box& box() const { return box_; }

private:
    static constexpr float kInf = std::numeric_limits<float>::infinity();

    bool AnySphere(const glm::vec3& p, float own) const {
        for (const glm::vec4& s : spheres_) {
            const float reach = own + s.w;
            const glm::vec3 d = p - glm::vec3(s);
            if (glm::dot(d, d) < reach * reach) return true;
        }
        return false;
    }

    // Rounded to nearest, c + reach is at most half a float step from the true sum, so any
    // float p beyond it (strictly) is more than reach from c, and p - c rounds to no less than
    // reach. The same holds below. A reach that is no length, or no centre, leaves nothing out.
    static float Above(float c, float reach) { return reach >= 0.0f && c == c ? c + reach : kInf; }
    static float Below(float c, float reach) { return reach >= 0.0f && c == c ? c - reach : -kInf; }

    std::vector<glm::vec4> spheres_;
    float widest_ = 0.0f;
    Box box_;
};

}  // namespace engine
