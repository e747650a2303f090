/*
 * Turns one car model's measurements into a single mesh of coloured boxes and prisms. The
 * builder's constructor derives the shared heights, half-widths and cabin ends, and build() then
 * appends the body, cabin parts, wheels, lights and style extras, all placed from those values.
 * The car is centred on x = 0 and z = 0, its front faces +z and its tyres touch kCarGroundY.
 * Colour is stored per vertex, so the parts need no separate meshes.
 */
#include "app/procedural/CarMeshBuilder.h"

#include "app/procedural/BoxMesh.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

const glm::vec3 kTyre{0.08f, 0.08f, 0.09f};
const glm::vec3 kHub{0.72f, 0.73f, 0.76f};
const glm::vec3 kGlass{0.12f, 0.16f, 0.22f};
const glm::vec3 kHeadlight{1.0f, 0.96f, 0.78f};
const glm::vec3 kTaillight{0.86f, 0.08f, 0.08f};
const glm::vec3 kTrim{0.17f, 0.17f, 0.19f};
const glm::vec3 kChrome{0.80f, 0.81f, 0.84f};
const glm::vec3 kWhite{0.95f, 0.95f, 0.95f};
const glm::vec3 kSirenRed{0.95f, 0.10f, 0.12f};
const glm::vec3 kSirenBlue{0.10f, 0.30f, 0.95f};

constexpr float kPane = 0.03f;  // thickness of glass and decals standing proud of a face
constexpr int kWheelSides = 10;

// Measurements derived once from the model; every part is placed relative to these.
class CarBuilder {
public:
    // Heights stack up from the ground: with wheelRadius 0.35, height 0.6 and cabin height 0.5,
    // the body starts 0.1925 above it, ends at 0.7925 and the roof is at 1.2925.
    explicit CarBuilder(const CarModel& m) : m_(m) {
        halfL_ = m.length * 0.5f;
        halfW_ = m.width * 0.5f;
        bodyBottom_ = kCarGroundY + m.groundClearance();
        bodyTop_ = bodyBottom_ + m.height;
        cabinTop_ = bodyTop_ + m.cabin.height;
        // Boxy styles carry a cabin almost flush with the body sides: at width 2 its half-width is
        // 0.97, against 0.84 for the others.
        bool boxy = m.style == CarStyle::Van || m.style == CarStyle::Bus || m.style == CarStyle::Ambulance ||
                    m.style == CarStyle::Minivan || m.style == CarStyle::Truck || m.style == CarStyle::Tanker;
        cabinHalfW_ = halfW_ * (boxy ? 0.97f : 0.84f);
        cabinFront_ = m.cabin.offset + m.cabin.length * 0.5f;
        cabinRear_ = m.cabin.offset - m.cabin.length * 0.5f;
        // Width follows the wheel radius only between 0.3 and 0.525; 0.35 gives 0.28, while
        // smaller or larger wheels stop at the limits.
        tyreWidth_ = std::clamp(m.wheelRadius * 0.8f, 0.24f, 0.42f);
        // A buggy's wheels stand outside a narrow tub; its width is measured over the tyres.
        bodyHalfW_ = m.style == CarStyle::Buggy ? halfW_ - tyreWidth_ + 0.05f : halfW_;
    }

    // Call once per builder, since the mesh is moved out at the end. A buggy skips the closed
    // cabin because its extras add an open cage in the same space; a cabin with no length or
    // height also gets no glass or mirrors.
    engine::MeshData build() {
        body();
        if (m_.style != CarStyle::Buggy && m_.cabin.length > 0.0f && m_.cabin.height > 0.0f) {
            cabin();
            windows();
            mirrors();
        }
        wheels();
        lights();
        extras();
        return std::move(mesh_);
    }

private:
    void box(const glm::vec3& c, const glm::vec3& s, const glm::vec3& color) { AppendBox(mesh_, c, s, Opaque(color)); }

    // The same box on both sides of the car (x mirrored).
    void mirroredBox(const glm::vec3& c, const glm::vec3& s, const glm::vec3& color) {
        // c.x must not be zero, or both copies land in the same place.
        box(c, s, color);
        box({-c.x, c.y, c.z}, s, color);
    }

    void body() {
        box({0, (bodyBottom_ + bodyTop_) * 0.5f, 0}, {bodyHalfW_ * 2.0f, m_.height, m_.length}, m_.bodyColor);
        // Bumpers give every car a base of trim.
        glm::vec3 bumper{bodyHalfW_ * 1.96f, std::max(0.12f, m_.height * 0.2f), 0.12f};
        // The bumper shares the body's underside. Centred 0.03 inside each end and 0.12 deep, it
        // sticks out by 0.03, and it is slightly narrower than the body so that their side faces
        // do not coincide.
        float y = bodyBottom_ + bumper.y * 0.5f;
        box({0, y, halfL_ - 0.03f}, bumper, kTrim);
        box({0, y, -halfL_ + 0.03f}, bumper, kTrim);
    }

    void cabin() {
        box({0, (bodyTop_ + cabinTop_) * 0.5f, m_.cabin.offset}, {cabinHalfW_ * 2.0f, m_.cabin.height, m_.cabin.length},
            m_.cabinColor);
    }

    // Windscreen, rear window and side panes split by pillars, all dark glass on the cabin faces.
    void windows() {
        // Glass covers the cabin from 22% to 82% of its height on the front and rear. Each pane's
        // inner face touches the cabin and its outer face is kPane further out, so the two
        // surfaces do not flicker against each other.
        float h = m_.cabin.height * 0.6f;
        float y = bodyTop_ + m_.cabin.height * 0.52f;
        glm::vec3 screen{cabinHalfW_ * 1.7f, h, kPane};
        box({0, y, cabinFront_ + kPane * 0.5f}, screen, kGlass);
        box({0, y, cabinRear_ - kPane * 0.5f}, screen, kGlass);

        // One pane per full 1.3 of cabin length, but at least one, with a pillar at both ends and
        // between panes. A 2.8 cabin gets 2 panes: 2.52 usable, less one pillar, makes 1.19 each,
        // centred 0.735 and 2.065 from the rear. The cabin must be longer than two pillars, 0.28,
        // for a positive pane length.
        int panes = std::max(1, static_cast<int>(m_.cabin.length / 1.3f));
        float pillar = 0.14f;
        float usable = m_.cabin.length - 2.0f * pillar;
        float paneLen = (usable - pillar * static_cast<float>(panes - 1)) / static_cast<float>(panes);
        for (int i = 0; i < panes; ++i) {
            float z = cabinRear_ + pillar + paneLen * 0.5f + static_cast<float>(i) * (paneLen + pillar);
            mirroredBox({cabinHalfW_ + kPane * 0.5f, y, z}, {kPane, h * 0.92f, paneLen}, kGlass);
        }
    }

    void mirrors() {
        if (m_.style == CarStyle::Bus) return;
        // The housing starts 0.01 outside the cabin side and reaches 0.17 out.
        float z = cabinFront_ - 0.18f;
        mirroredBox({cabinHalfW_ + 0.09f, bodyTop_ + 0.12f, z}, {0.16f, 0.12f, 0.1f}, m_.bodyColor);
    }

    void wheels() {
        float r = m_.wheelRadius;
        // Axles sit in from the ends by a share of the length, but by at least 1.25 radii so the
        // tyres stay within the body ends. Length 4 and radius 0.35 give an inset of 0.68 and
        // axles at z = 1.32 and -1.32.
        float inset = std::max(r * 1.25f, m_.length * 0.17f);
        std::vector<float> axles{halfL_ - inset, -halfL_ + inset};
        // The extra axle goes ahead of the rear one by 2.1 radii plus 0.12, more than a wheel's
        // diameter, so the tyres do not meet: radius 0.5 spaces them 1.17 apart and leaves a gap
        // of 0.17.
        bool longRig = m_.length > 6.3f &&
                       (m_.style == CarStyle::Truck || m_.style == CarStyle::Tanker || m_.style == CarStyle::Bus);
        if (longRig) axles.push_back(-halfL_ + inset + 2.1f * r + 0.12f);  // tandem rear axle
        // Tyres stand slightly proud of the body, a buggy's beside its tub.
        float x = m_.style == CarStyle::Buggy ? halfW_ - tyreWidth_ * 0.5f : halfW_ - tyreWidth_ * 0.5f + 0.05f;
        // x is the tyre's centre. Its outer face ends 0.05 beyond halfW_, or exactly at halfW_ on
        // a buggy, whose tyres reach 0.05 into the tub so no gap shows.
        for (float z : axles) {
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 c{side * x, kCarGroundY + r, z};
                AppendCylinder(mesh_, c, {1, 0, 0}, r, tyreWidth_, kWheelSides, Opaque(kTyre));
                // The hub is longer than the tyre by 0.03, so it shows 0.015 on each side instead
                // of being buried inside.
                AppendCylinder(mesh_, c, {1, 0, 0}, r * 0.52f, tyreWidth_ + 0.03f, 8, Opaque(kHub));
            }
        }
    }

    bool roundLamps() const {
        return m_.style == CarStyle::Micro || m_.style == CarStyle::Jeep || m_.style == CarStyle::Buggy;
    }

    void lights() {
        // Lamps are placed from bodyHalfW_, which keeps a buggy's on its narrow tub. The 0.015
        // offsets are half of kPane and put the back of each flat part against the body.
        float y = bodyBottom_ + m_.height * 0.68f;
        float x = bodyHalfW_ * 0.64f;
        float w = bodyHalfW_ * 2.0f;
        if (roundLamps()) {
            // The radius is limited by body height so that lamps fit on low noses; the cylinder's
            // back end sinks 0.005 into the body.
            float radius = std::min(0.16f, m_.height * 0.22f);
            for (float side : {-1.0f, 1.0f}) {
                AppendCylinder(mesh_, {side * x, y, halfL_ + 0.02f}, {0, 0, 1}, radius, 0.05f, 8, Opaque(kHeadlight));
            }
        } else {
            mirroredBox({x, y, halfL_ + 0.015f}, {w * 0.2f, m_.height * 0.2f, kPane}, kHeadlight);
        }
        mirroredBox({x, y, -halfL_ - 0.015f}, {w * 0.16f, m_.height * 0.18f, kPane}, kTaillight);
        if (m_.style != CarStyle::Sport && m_.style != CarStyle::Coupe) {
            // The grille stops short of the flat headlights: on a body 2 wide it reaches 0.34 from
            // the middle, and they start at 0.44.
            box({0, y - m_.height * 0.08f, halfL_ + 0.015f}, {w * 0.34f, m_.height * 0.24f, kPane}, kTrim);
        }
    }

    void roofRack(int bars) {
        // Side rails stand on the roof and `bars` crossbars join them; 0 leaves the rails alone.
        float y = cabinTop_ + 0.05f;
        float len = m_.cabin.length * 0.8f;
        mirroredBox({cabinHalfW_ * 0.8f, y, m_.cabin.offset}, {0.06f, 0.1f, len}, kTrim);
        for (int i = 0; i < bars; ++i) {
            // A single bar goes in the middle, which also avoids dividing by zero. Three bars get
            // t = 0, 0.5 and 1, so with len 1.6 they sit at -0.72, 0 and 0.72 from the cabin
            // centre.
            float t = bars == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(bars - 1);
            box({0, y + 0.02f, m_.cabin.offset - len * 0.45f + t * len * 0.9f}, {cabinHalfW_ * 1.7f, 0.05f, 0.07f}, kTrim);
        }
    }

    void spareWheel() {
        // Mounted upright behind the tail, from 0.02 to 0.24 past the body's rear face.
        float r = m_.wheelRadius * 0.85f;
        AppendCylinder(mesh_, {0, bodyBottom_ + m_.height * 0.5f + r * 0.3f, -halfL_ - 0.13f}, {0, 0, 1}, r, 0.22f,
                       kWheelSides, Opaque(kTyre));
    }

    // heightFrac runs from 0 at the underside of the body to 1 at its top. The stripe is placed
    // from halfW_, so it suits styles whose body fills the full width, not a buggy.
    void sideStripe(const glm::vec3& color, float heightFrac, float thickness) {
        mirroredBox({halfW_ + 0.01f, bodyBottom_ + m_.height * heightFrac, 0}, {0.02f, thickness, m_.length * 0.86f},
                    color);
    }

    void lightBar(const glm::vec3& left, const glm::vec3& right) {
        // The lamps have fixed sizes: each spans 0.05 to 0.55 from the middle, leaving a gap of
        // 0.1, and rests on the roof.
        float y = cabinTop_ + 0.07f;
        float z = m_.cabin.offset + m_.cabin.length * 0.12f;
        box({-0.3f, y, z}, {0.5f, 0.14f, 0.26f}, left);
        box({0.3f, y, z}, {0.5f, 0.14f, 0.26f}, right);
    }

    // Contrasting accent for stripes: dark on light bodies, light on dark ones.
    glm::vec3 accent() const {
        // Weighted brightness, green counting most. A body of (0.9, 0.1, 0.1) scores 0.34 and gets
        // white; pure white scores 1 and gets the dark accent.
        float lum = glm::dot(m_.bodyColor, glm::vec3(0.3f, 0.59f, 0.11f));
        return lum > 0.5f ? glm::vec3(0.1f, 0.1f, 0.12f) : kWhite;
    }

    void extras() {
        // Each style has a case and there is no default, so a compiler with switch warnings on
        // points out a newly added style; without a case it would simply get no extras.
        switch (m_.style) {
            case CarStyle::Micro:
                box({0, bodyTop_ + 0.01f, halfL_ * 0.55f}, {m_.width * 0.5f, 0.02f, m_.length * 0.18f}, accent());
                break;
            case CarStyle::Hatch:
                // The roof spoiler overhangs the cabin's rear face by 0.03.
                box({0, cabinTop_ + 0.03f, cabinRear_ + 0.12f}, {cabinHalfW_ * 1.9f, 0.06f, 0.3f}, m_.bodyColor);
                break;
            case CarStyle::Sedan:
                box({0, bodyTop_ + 0.015f, -halfL_ + 0.3f}, {m_.width * 0.7f, 0.03f, 0.12f}, kChrome);
                break;
            case CarStyle::Coupe:
                sideStripe(accent(), 0.55f, 0.1f);
                break;
            case CarStyle::Wagon:
            case CarStyle::Minivan:
                roofRack(0);
                break;
            case CarStyle::Suv:
                roofRack(3);
                spareWheel();
                mirroredBox({halfW_ + 0.06f, bodyBottom_ + 0.04f, 0}, {0.12f, 0.06f, m_.length * 0.45f}, kChrome);
                break;
            case CarStyle::Jeep:
                spareWheel();
                // The bars stand 0.06 to 0.14 ahead of the body, in front of the round lamps,
                // which reach 0.045.
                box({0, bodyBottom_ + m_.height * 0.55f, halfL_ + 0.1f}, {m_.width * 0.8f, 0.08f, 0.08f}, kTrim);
                mirroredBox({m_.width * 0.38f, bodyBottom_ + m_.height * 0.45f, halfL_ + 0.1f}, {0.08f, m_.height * 0.7f, 0.08f},
                            kTrim);
                break;
            case CarStyle::Van:
                mirroredBox({halfW_ + 0.01f, bodyBottom_ + m_.height * 0.5f, m_.cabin.offset}, {0.02f, m_.height * 0.8f, 0.05f},
                            kTrim);
                box({0, cabinTop_ + 0.02f, m_.cabin.offset}, {cabinHalfW_ * 1.4f, 0.04f, m_.cabin.length * 0.5f}, kTrim);
                break;
            case CarStyle::Sport: sport(); break;
            case CarStyle::Pickup: pickupBed(); break;
            case CarStyle::Truck: cargoBox(); break;
            case CarStyle::Tanker: tank(); break;
            case CarStyle::Bus:
                // Set out by a whole kPane rather than half, the sign's face is 0.015 ahead of the
                // windscreen's and stays visible where they overlap.
                box({0, cabinTop_ - m_.cabin.height * 0.12f, cabinFront_ + kPane}, {cabinHalfW_ * 1.2f, 0.18f, kPane},
                    kHeadlight);
                box({halfW_ + 0.01f, (bodyBottom_ + cabinTop_) * 0.5f - 0.1f, halfL_ - 0.9f},
                    {0.02f, (cabinTop_ - bodyBottom_) * 0.8f, 0.9f}, kTrim);  // door on the kerb side
                sideStripe(accent(), 0.5f, 0.12f);
                break;
            case CarStyle::Buggy: rollCage(); break;
            case CarStyle::Taxi:
                box({0, cabinTop_ + 0.1f, m_.cabin.offset}, {0.7f, 0.2f, 0.3f}, kWhite);
                for (int i = 0; i < 8; ++i) {
                    // Checks are half as long as their spacing, so gaps equal checks. At length 4
                    // they are 0.2 long, 0.4 apart, with centres from -1.44 to 1.36.
                    float z = -m_.length * 0.36f + static_cast<float>(i) * m_.length * 0.1f;
                    mirroredBox({halfW_ + 0.01f, bodyBottom_ + m_.height * 0.6f, z}, {0.02f, 0.12f, m_.length * 0.05f},
                                kTrim);
                }
                break;
            case CarStyle::Police:
                lightBar(kSirenRed, kSirenBlue);
                mirroredBox({halfW_ + 0.01f, bodyBottom_ + m_.height * 0.5f, m_.cabin.offset},
                            {0.02f, m_.height * 0.7f, m_.cabin.length * 0.9f}, kWhite);
                break;
            case CarStyle::Ambulance:
                lightBar(kSirenRed, kSirenRed);
                sideStripe(kSirenRed, 0.55f, 0.18f);
                for (glm::vec2 arm : {glm::vec2(0.5f, 0.16f), glm::vec2(0.16f, 0.5f)}) {  // red cross
                    // arm.x is the bar's height and arm.y its length along z, so the two passes
                    // cross at one centre. The offset puts the cross 0.005 outside the side glass,
                    // which would otherwise hide it.
                    mirroredBox({cabinHalfW_ + 0.045f, bodyTop_ + m_.cabin.height * 0.45f, cabinRear_ + 0.6f},
                                {0.02f, arm.x, arm.y}, kSirenRed);
                }
                break;
            case CarStyle::Limo:
                sideStripe(kChrome, 0.85f, 0.05f);
                box({0, cabinTop_ + 0.01f, m_.cabin.offset}, {cabinHalfW_ * 0.8f, 0.02f, m_.cabin.length * 0.4f}, kGlass);
                break;
        }
    }

    void sport() {
        // Rear wing on two posts, side intakes and twin stripes over the bonnet and roof.
        float wingY = cabinTop_ + 0.02f;
        // The wing spans 0.09 to 0.51 ahead of the tail, and its posts fill the height from the
        // body top to the wing.
        float wingZ = -halfL_ + 0.35f;
        mirroredBox({halfW_ * 0.55f, (bodyTop_ + wingY) * 0.5f, wingZ}, {0.07f, wingY - bodyTop_, 0.12f}, kTrim);
        box({0, wingY, wingZ - 0.05f}, {m_.width * 0.95f, 0.05f, 0.42f}, m_.cabinColor);
        mirroredBox({halfW_ + 0.01f, bodyBottom_ + m_.height * 0.5f, -halfL_ * 0.35f}, {0.02f, m_.height * 0.4f, 0.6f}, kTrim);
        glm::vec3 stripe = accent();
        for (float x : {-0.18f, 0.18f}) {
            // This stripe runs from the cabin front to the nose, so its centre is their mean and
            // its length their difference; the cabin must end behind the nose.
            box({x, bodyTop_ + 0.01f, (cabinFront_ + halfL_) * 0.5f}, {0.16f, 0.02f, halfL_ - cabinFront_}, stripe);
            box({x, cabinTop_ + 0.01f, m_.cabin.offset}, {0.16f, 0.02f, m_.cabin.length * 0.9f}, stripe);
        }
        box({0, bodyBottom_ + 0.02f, halfL_ + 0.05f}, {m_.width * 0.9f, 0.04f, 0.2f}, kTrim);  // splitter
    }

    void pickupBed() {
        // The bed fills the space between cabin and tail. With length 5 and the cabin's rear at
        // 0.2, it runs from 0.12 back to -2.45, a length of 2.57 centred at -1.165. A cabin
        // reaching the tail would make the length negative.
        float front = cabinRear_ - 0.08f;
        float back = -halfL_ + 0.05f;
        float len = front - back;
        float wall = 0.32f;
        float y = bodyTop_ + wall * 0.5f;
        float mid = (front + back) * 0.5f;
        box({0, bodyTop_ + 0.01f, mid}, {m_.width * 0.9f, 0.02f, len}, kTrim);  // bed floor
        mirroredBox({halfW_ - 0.05f, y, mid}, {0.1f, wall, len}, m_.bodyColor);
        box({0, y, back + 0.05f}, {m_.width, wall, 0.1f}, m_.bodyColor);
        box({0, y, front - 0.05f}, {m_.width, wall, 0.1f}, m_.bodyColor);
        // roll bar behind the cab
        mirroredBox({cabinHalfW_ * 0.9f, bodyTop_ + m_.cabin.height * 0.5f, front - 0.2f}, {0.07f, m_.cabin.height, 0.07f},
                    kTrim);
        // The crossbar's top is 0.005 above the posts' ends, so it caps them.
        box({0, cabinTop_ - 0.03f, front - 0.2f}, {cabinHalfW_ * 1.9f, 0.07f, 0.07f}, kTrim);
    }

    // Top of the load for both cargo box and tank: 0.3 above the cab roof, but never over 2.6 from
    // the ground. A roof at 2.1 gives 2.4, and one at 2.5 gives 2.6.
    float rigTop() const { return std::min(cabinTop_ + 0.3f, kCarGroundY + 2.6f); }

    void cargoBox() {
        float front = cabinRear_ - 0.15f;
        float back = -halfL_ + 0.02f;
        float top = rigTop();
        // The result is 45% cabin colour and 55% white.
        glm::vec3 color = glm::mix(m_.cabinColor, kWhite, 0.55f);
        box({0, (bodyTop_ + top) * 0.5f, (front + back) * 0.5f}, {m_.width * 0.98f, top - bodyTop_, front - back}, color);
        mirroredBox({m_.width * 0.49f + 0.01f, (bodyTop_ + top) * 0.5f, (front + back) * 0.5f},
                    {0.02f, 0.25f, (front - back) * 0.9f}, m_.bodyColor);
        box({0, (bodyTop_ + top) * 0.5f, back - 0.01f}, {0.04f, top - bodyTop_ - 0.1f, 0.02f}, kTrim);  // rear door seam
    }

    void tank() {
        float front = cabinRear_ - 0.2f;
        float back = -halfL_ + 0.1f;
        // The tank takes the smaller of half the height available and the half-width less 0.05.
        // With the body top at 1.0, the load top at 2.3 and a half-width of 1.25, the radius is
        // 0.65. Its centre is one radius above the body top, so it rests there.
        float radius = std::min((rigTop() - bodyTop_) * 0.5f, halfW_ - 0.05f);
        glm::vec3 c{0, bodyTop_ + radius, (front + back) * 0.5f};
        AppendCylinder(mesh_, c, {0, 0, 1}, radius, front - back, 12, Opaque(glm::mix(kChrome, m_.cabinColor, 0.25f)));
        // saddles and a walkway along the top
        for (float t : {0.2f, 0.8f}) {
            box({0, bodyTop_ + 0.1f, back + (front - back) * t}, {m_.width * 0.9f, 0.2f, 0.18f}, kTrim);
        }
        // Twelve sides put a prism vertex at the very top as well as the bottom, so the walkway's
        // underside meets it exactly.
        box({0, bodyTop_ + radius * 2.0f + 0.02f, c.z}, {0.4f, 0.04f, (front - back) * 0.8f}, kTrim);
    }

    void rollCage() {
        // Posts, rails and crossbars follow the cabin's measurements, even though no cabin box is
        // built for this style.
        float top = cabinTop_;
        float y = (bodyTop_ + top) * 0.5f;
        float h = top - bodyTop_;
        float x = bodyHalfW_ * 0.8f;
        for (float z : {cabinFront_, cabinRear_}) mirroredBox({x, y, z}, {0.07f, h, 0.07f}, kTrim);
        mirroredBox({x, top, m_.cabin.offset}, {0.07f, 0.07f, m_.cabin.length}, kTrim);
        box({0, top, cabinFront_}, {x * 2.0f, 0.07f, 0.07f}, kTrim);
        box({0, top, cabinRear_}, {x * 2.0f, 0.07f, 0.07f}, kTrim);
        mirroredBox({bodyHalfW_ * 0.4f, bodyTop_ + 0.2f, m_.cabin.offset - 0.1f}, {0.5f, 0.4f, 0.5f}, m_.cabinColor);  // seats
        for (float side : {-0.3f, 0.3f}) {
            // Each lamp's lowest point is at the centre height of the front crossbar, so it sits
            // partly sunk into the bar.
            AppendCylinder(mesh_, {side, top + 0.1f, cabinFront_ + 0.05f}, {0, 0, 1}, 0.1f, 0.08f, 8, Opaque(kHeadlight));
        }
    }

    // Held by reference, so the model must outlive the builder.
    const CarModel& m_;
    engine::MeshData mesh_;
    float halfL_ = 0, halfW_ = 0;
    // Heights on the y axis with kCarGroundY included, not distances from the ground.
    float bodyBottom_ = 0, bodyTop_ = 0, cabinTop_ = 0;
    float bodyHalfW_ = 0;
    float cabinHalfW_ = 0, cabinFront_ = 0, cabinRear_ = 0;
    float tyreWidth_ = 0;
};

}  // namespace

// The temporary builder lasts until the end of this expression, and the mesh is moved out before
// it goes.
engine::MeshData BuildCarMesh(const CarModel& model) { return CarBuilder(model).build(); }

}  // namespace app
