// TRoadRock: the walls that line the road, four per road piece, placed by a fixed table per
// piece kind. Every frame a wall finds the cars touching it, pushes them away, turns them off
// the wall, slows them, and damages the player's car.
#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "world/WorldSprite.h"
#include "world/Geometry.h"
#include "world/RaceRecord.h"

class TCar;
class TEnemyCar;

class TRoadRock : public TWorldSprite {
public:
    TRoadRock(TKerbSprite* engine, double centreX, double centreY, int32_t kind, double angle);
    void Move(float moveCount) override;
    // Works out the corners' offsets again if the angle or the size has changed.
    void UpdateCorners();
    // The corners at the wall's place now.
    TQuad4 Quad() const;
    // QuadBox(Quad()), from the corners' offsets when they are numbers: the same numbers.
    TQuadBox Box() const;

    std::array<uint8_t, kMaxOpponents> OpponentContact{};
    uint8_t PlayerContact = 0;
    std::array<double, 4> CornerAngles{};
    int32_t WallKind = 0;
    double WallAngle = 0;

private:
    void SetSeenBy(TEnemyCar& o, const TQuad4& quad, const TQuadBox& box) const;
    struct TOffsetsKey {
        float Angle;
        int32_t Width, Height;
    };
    void TakeOffsets();
    // The corners' offsets from the centre, and the angle and size they were worked out for;
    // their smallest and largest each way, when all are numbers.
    std::array<TVec2, 4> Offsets{};
    std::optional<TOffsetsKey> OffsetsFor;
    bool OffsetsFinite = false;
    double OffsetMinX = 0, OffsetMaxX = 0, OffsetMinY = 0, OffsetMaxY = 0;
};

// Corner directions of a width x height rectangle seen from its centre.
std::array<double, 4> RectCornerAngles(double width, double height);
// The rotated corners of a rectangle sprite from its angles: the centre plus each corner's
// offset, so a sprite that keeps its angle may keep the offsets.
std::array<TVec2, 4> RotatedCorners(const TSprite& s, const std::array<double, 4>& angles);
std::array<TVec2, 4> CornerOffsets(const TSprite& s, const std::array<double, 4>& angles);
inline std::array<TVec2, 4> CornersAt(const TSprite& s, const std::array<TVec2, 4>& offsets) {
    const double cx = s.X + s.Width / 2.0, cy = s.Y + s.Height / 2.0;
    std::array<TVec2, 4> out{};
    for (size_t k = 0; k < 4; ++k) out[k] = {cx + offsets[k].X, cy + offsets[k].Y};
    return out;
}

// A wall never turns, so its corners keep their offsets from its centre: the sines and
// cosines are worked out again only if its angle or size has changed. Inline, with Box: fifty
// walls move every frame.
inline void TRoadRock::UpdateCorners() {
    if (!OffsetsFor || OffsetsFor->Angle != Angle || OffsetsFor->Width != Width ||
        OffsetsFor->Height != Height)
        TakeOffsets();
}

// Each corner is the centre plus its offset, rounded; rounding never reverses an order, so the
// smallest of the rounded sums is the centre plus the smallest offset, rounded (and so on for
// each side), and QuadBox's margin follows from the same sides.
inline TQuadBox TRoadRock::Box() const {
    if (!OffsetsFinite) return QuadBox(Quad());
    const double cx = X + Width / 2.0, cy = Y + Height / 2.0;
    TQuadBox b{cx + OffsetMinX, cx + OffsetMaxX, cy + OffsetMinY, cy + OffsetMaxY, 0};
    b.Margin = 1 + 0.1 * std::max(b.MaxX - b.MinX, b.MaxY - b.MinY);
    return b;
}

void PlaceWalls(int32_t kind, double x, double y);

// The bounce of one car off a wall (exposed for tests). player: the world moves instead of
// the car, and the player takes damage.
void Bounce(TCar& car, const TRoadRock& wall, bool player);
