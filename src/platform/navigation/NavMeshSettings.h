#pragma once
// How a navmesh is voxelised and which agent it is eroded for. The defaults fit a stickman
// (radius 0.3 m, height 1.8 m) on a track of a few tens of metres, built in about 10 ms.

namespace tl {

// How the walkable area is cut into regions before polygons are made. Watershed gives the best
// shaped polygons; monotone skips the distance field and is the fastest, with longer, thinner
// polygons (paths stay the same, only the corridors get more polygons).
enum class NavPartition { Watershed, Monotone };

struct NavMeshSettings {
    // Voxel grid. Smaller cells follow obstacle outlines more closely and cost build time
    // quadratically (a 20 x 60 m track: 0.2 m about 10 ms, 0.15 m about 19 ms, 0.1 m about 42 ms).
    // The agent radius is rounded up to whole cells, so 0.2 m keeps agents 0.4 m from walls.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    // The agent the walkable area is eroded and filtered for.
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f; // degrees

    // Islands smaller than this (in cells) are dropped; regions smaller than the merge size are
    // merged into a neighbour.
    int regionMinSize = 8;
    int regionMergeSize = 20;
    NavPartition partition = NavPartition::Watershed;

    // Outline simplification: longest polygon edge in metres, largest deviation in cells.
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    int vertsPerPoly = 6;

    // Height detail: sample spacing in cells, largest deviation in cell heights.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

} // namespace tl
