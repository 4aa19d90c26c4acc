/*
 * Times a point-in-polygon test on one large generated outline, through GeoShape::contains and
 * through a local version that walks the rings directly. Each benchmark passes a fixed point to a
 * shared loop, which builds the shape before timing starts. One point lies inside the outline and
 * the other far outside it.
 */
#include "ZodezudArir/Models/GeoShape.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using velmora::Coordinate;
using velmora::GeoPolygon;
using velmora::GeoShape;

// A closed, star-like outline around Buffalo with a jagged edge, about the size of a large
// alert area, plus one hole.
GeoShape jaggedArea(int vertices) {
    const Coordinate centre{42.8864, -78.8784};
    std::vector<Coordinate> outer;
    outer.reserve(static_cast<std::size_t>(vertices) + 1);
    for (int index = 0; index < vertices; ++index) {
        const double angle = 2 * std::numbers::pi * index / vertices;
        // The radius stays between 0.65 and 0.97 degrees: 0.8 plus or minus 0.15 from 37 waves,
        // plus 0.02 on even vertices, which makes neighbouring vertices zigzag.
        const double radius = 0.8 + 0.15 * std::sin(37 * angle) + (index % 2 == 0 ? 0.02 : 0);
        outer.push_back({centre.latitude + radius * std::sin(angle),
                         centre.longitude + radius * std::cos(angle)});
    }
    outer.push_back(outer.front());
    const std::vector<Coordinate> hole = {
        {42.95, -78.95}, {42.95, -78.9}, {43.0, -78.9}, {43.0, -78.95}, {42.95, -78.95}};
    return GeoShape{{GeoPolygon{{outer, hole}}}};
}

// Every polygon's rings tested edge by edge, as before the box turned far points away. Kept here
// as the yardstick.
bool containsWithoutBox(const GeoShape& shape, const Coordinate& point) {
    for (const auto& polygon : shape.polygons) {
        const auto& rings = polygon.rings;
        // An empty polygon is skipped before front() is read, which also keeps begin() + 1 below
        // valid.
        if (rings.empty() || rings.front().size() < 3 ||
            !GeoPolygon::ringContains(rings.front(), point)) {
            continue;
        }
        const bool inHole = std::any_of(rings.begin() + 1, rings.end(), [&](const auto& hole) {
            return GeoPolygon::ringContains(hole, point);
        });
        // A point in this polygon's hole may still lie in another polygon, so the search goes on.
        if (!inHole) {
            return true;
        }
    }
    return false;
}

void containsPointWithoutBox(benchmark::State& state, Coordinate point) {
    const GeoShape shape = jaggedArea(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(containsWithoutBox(shape, point));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void containsPoint(benchmark::State& state, Coordinate point) {
    const GeoShape shape = jaggedArea(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(shape.contains(point));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GeoShapeContainsInside(benchmark::State& state) {
    // About 0.34 degrees from the centre, less than the smallest radius of 0.65, and south of the
    // hole, so the point is in the area.
    containsPoint(state, {42.7, -78.6});
}

void BM_GeoShapeContainsOutside(benchmark::State& state) {
    // About 1.61 degrees north of the centre, beyond the largest radius of 0.97, so the latitude
    // alone rules it out.
    containsPoint(state, {44.5, -78.8});
}

void BM_GeoShapeContainsInsideWithoutBox(benchmark::State& state) {
    containsPointWithoutBox(state, {42.7, -78.6});
}

void BM_GeoShapeContainsOutsideWithoutBox(benchmark::State& state) {
    containsPointWithoutBox(state, {44.5, -78.8});
}

} // namespace

BENCHMARK(BM_GeoShapeContainsInside)->Arg(1000)->Arg(5000)->Arg(20000);
BENCHMARK(BM_GeoShapeContainsOutside)->Arg(5000);
BENCHMARK(BM_GeoShapeContainsInsideWithoutBox)->Arg(5000);
BENCHMARK(BM_GeoShapeContainsOutsideWithoutBox)->Arg(5000);
